// A slave search run step by step against a simulated M-Bus line in the test's own thread: no
// port, no listen thread, no sleeps, so that a search of thousands of selections takes moments.
#ifndef MBUSCONTROL_ENGINE_TESTING_SIMULATED_SEARCH_H_
#define MBUSCONTROL_ENGINE_TESTING_SIMULATED_SEARCH_H_

#include <memory>
#include <string>
#include <vector>

#include "mbuscontrol/engine/mb_channel.h"
#include "tests/peers/mbus_line.h"

namespace mbus::testing {

// After each script step the line answers the frame of the job that the step executed, and the
// answer reaches the channel as the listen thread hands it over: the receive code, the
// received-something flag and the decoded telegram. Answers of several slaves at once are
// OR-ed by the line: acknowledgements stay E5h, telegrams become a frame error.
class SimulatedSearch {
 public:
  SimulatedSearch(peers::MBusLine& line, std::vector<std::unique_ptr<MBChannelJob>> jobs);

  // Runs the search until its script ends; false when the line heard more than `maxFrames`
  // frames first, or the script took more than four steps a frame (the search is then broken
  // off).
  bool Run(size_t maxFrames);
  // The slave-list text the search published.
  std::string SlaveList();

  MBChannel channel;

 private:
  // The frame that `job` sends, or nothing for a job without a frame.
  static std::string FrameOf(const MBChannelJob& job);
  // Lets the line answer `frame` and hands the answer to the channel.
  void Exchange(const std::string& frame);

  peers::MBusLine& line_;
};

// The addresses, identification numbers, manufacturers, versions and media (the first 19
// characters) of the lines of a slave-list text.
std::vector<std::string> SlaveListHeads(const std::string& list);

// A meter of a search line: the test telegram it answers with (answers of different lengths, so
// that two at once never make a valid frame), the address fields set over it and how it
// compares a selection.
struct LineMeter {
  const char* telegram;
  unsigned char address;
  uint32_t ident;
  uint32_t manufacturer;  // 0: the telegram's own
  int32_t version;
  int32_t medium;
  peers::SelectionCompare compare = peers::SelectionCompare::kLine;
};

// What a secondary search over a line of meters listed.
struct LineSearchResult {
  std::vector<std::string> meters;  // heads of the meter lines, in the order listed
  std::vector<std::string> errors;  // heads of the error lines
  std::vector<std::string> lines;   // heads of all lines, in the order listed
  size_t selections = 0;
  bool ended = false;  // the search ended within its bound of frames
};

// Runs a secondary search with CI 52h and error lines over `meters` on a simulated line whose
// slaves compare whole bytes (`wholeBytes`) or digits unless a meter says otherwise.
LineSearchResult SearchLine(const std::vector<LineMeter>& meters, bool wholeBytes);

// Manufacturer words of makers the search lines use.
constexpr uint32_t kKAM = 0x2C2D;
constexpr uint32_t kELS = 0x1593;
constexpr uint32_t kEFE = 0x14C5;
constexpr uint32_t kLGB = 0x30E2;
constexpr uint32_t kSEN = 0x4CAE;
constexpr uint32_t kACW = 0x0477;

// The ways a slave of a search line compares a selection.
constexpr peers::SelectionCompare kDigits = peers::SelectionCompare::kDigits;
constexpr peers::SelectionCompare kBytes = peers::SelectionCompare::kWholeBytes;
constexpr peers::SelectionCompare kWord = peers::SelectionCompare::kManufacturerWord;

std::vector<std::string> Sorted(std::vector<std::string> v);

// The heads of the meters' slave-list lines, sorted.
std::vector<std::string> Heads(const std::vector<LineMeter>& meters);

// The head of the slave-list line of a meter: address, number, manufacturer letters, version
// and medium in decimal (a medium of 100 or more keeps its first two digits).
std::string Head(const LineMeter& m);

// Whether the head of an error line names the meter: its mask's number, version and medium
// are the meter's own or wildcards (the manufacturer of an error line is read from the mask the
// other way round and not compared).
bool NamedBy(const std::string& error, const LineMeter& m);

// The heads of the meters neither listed nor named by an error line.
std::vector<std::string> Lost(const std::vector<LineMeter>& meters, const LineSearchResult& r);

}  // namespace mbus::testing

#endif  // MBUSCONTROL_ENGINE_TESTING_SIMULATED_SEARCH_H_
