// A slave search against a simulated line, step by step in the test's thread.
#include "mbuscontrol/engine/testing/simulated_search.h"

#include <algorithm>
#include <cstdio>

#include "mbuscontrol/engine/channel_slots.h"
#include "mbuscontrol/engine/job_frames.h"
#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/testing/channel_lines.h"

namespace mbus::testing {

namespace {

// Keeps what the line sends, at once, whatever the delay.
class CollectingSink : public peers::Sink {
 public:
  void Send(std::chrono::milliseconds, std::string bytes) override { sent += bytes; }
  void CancelPending() override {}
  void Trickle(std::chrono::milliseconds, std::chrono::milliseconds, std::string) override {}
  void Drop() override {}
  std::string sent;
};

unsigned char Sum(const std::string& bytes, size_t from, size_t to) {
  unsigned char sum = 0;
  for (size_t i = from; i < to; ++i) sum = static_cast<unsigned char>(sum + bytes[i]);
  return sum;
}

std::string ShortFrame(unsigned char c, unsigned char a) {
  std::string f = {'\x10', static_cast<char>(c), static_cast<char>(a)};
  f += static_cast<char>(Sum(f, 1, 3));
  f += '\x16';
  return f;
}

// A whole long frame with a good checksum.
bool IsLongFrame(const std::string& f) {
  if (f.size() < 9 || f[0] != '\x68' || f[3] != '\x68' || f[1] != f[2]) return false;
  const size_t l = static_cast<unsigned char>(f[1]);
  return f.size() == l + 6 && static_cast<unsigned char>(f[l + 4]) == Sum(f, 4, l + 4) &&
         f[l + 5] == '\x16';
}

}  // namespace

SimulatedSearch::SimulatedSearch(peers::MBusLine& line,
                                 std::vector<std::unique_ptr<MBChannelJob>> jobs)
    : channel(kMBusChannelCount), line_(line) {
  MBusLockGuard lock(MBusLockJobQueue);
  channel.jobQueue = std::move(jobs);
  channel.stepNumber = 1;
}

bool SimulatedSearch::Run(size_t maxFrames) {
  // Steps that send nothing (waits) are bounded too, so that a search stuck in them ends.
  const size_t maxSteps = 4 * maxFrames + 100;
  // The step bound is four steps per frame plus 100; SearchLine's bound of 40000 frames gives
  // 160100 steps. It stops searches that loop in steps that send no frame.
  size_t steps = 0;
  for (;; ++steps) {
    std::string frame;
    {
      MBusLockGuard lock(MBusLockJobQueue);
      // Passing a bound only sets the break flag. The loop itself ends only when ExecuteScriptStep
      // returns 0, so the script still runs the step in which it sees the flag.
      if (line_.FramesHeard().size() > maxFrames || steps > maxSteps) channel.scriptBreakFlag = 1;
      if (channel.ExecuteScriptStep() == 0) break;
      // The frame is taken under the job-queue lock from the job that the step left current. The
      // exchange runs after the lock is released.
      if (channel.currentJob) frame = FrameOf(*channel.currentJob);
    }
    // Steps whose job yields no frame skip the exchange, so the channel's receive fields keep
    // their previous values.
    if (!frame.empty()) Exchange(frame);
  }
  // Both bounds are checked again on the final counts. A search that used exactly maxFrames frames
  // still counts as ended.
  return line_.FramesHeard().size() <= maxFrames && steps <= maxSteps;
}

std::string SimulatedSearch::FrameOf(const MBChannelJob& job) {
  switch (job.code) {
    // The frame is 68h L L 68h 53h FDh CI, followed by the selection bytes. L is written only
    // after the append: with 8 selection bytes the frame has 15 bytes, so L is 11. The checksum
    // covers bytes 4 to 14, and with 16h the frame is 17 bytes, which is L + 6.
    case 9006: {
      const MBJobFrame selection = SelectionFrame(job.data, job.parameter, "");
      std::string f = {
          '\x68', 0, 0, '\x68', '\x53', static_cast<char>(253), static_cast<char>(job.parameter)};
      f.append(selection.data.begin(), selection.data.end());
      f[1] = f[2] = static_cast<char>(f.size() - 4);
      f += static_cast<char>(Sum(f, 4, f.size()));
      f += '\x16';
      return f;
    }
    case 9000:
      return ShortFrame(0x5B, 253);
    case 9001:
      return ShortFrame(0x40, 253);
    // Any other job code yields an empty string, which Run treats as no frame.
    default:
      return "";
  }
}

// Only a lone E5h counts as an acknowledgement, and only a long frame that passes IsLongFrame is
// decoded. Any other non-empty answer stays kReceiveNothing with no telegram, but it still sets
// receivedSomething.
void SimulatedSearch::Exchange(const std::string& frame) {
  CollectingSink sink;
  line_.Receive(frame, peers::PeerClock::now(), sink);
  const std::string& answer = sink.sent;
  int code = kReceiveNothing;
  std::unique_ptr<MBTelegram> decoded;
  if (answer == "\xE5") {
    code = kReceiveAcknowledge;
  } else if (IsLongFrame(answer)) {
    code = kReceiveLongFrame;
    decoded = std::make_unique<MBTelegram>();
    const auto* bytes = reinterpret_cast<const unsigned char*>(answer.data());
    decoded->InterpretAnswer(code, bytes[4], bytes[5], bytes[6], bytes,
                             static_cast<int>(answer.size()));
  }
  {
    // The swap runs under the telegram lock. A null telegram replaces the previous one, so no
    // answer from an earlier step is left in the channel.
    MBusLockGuard lock(MBusLockTelegram);
    channel.telegram = std::move(decoded);
  }
  channel.receivedSomething = answer.empty() ? 0 : 1;
  channel.jobResult = code;
}

// Reads under the layer lock and returns "" while the channel has no layer.
std::string SimulatedSearch::SlaveList() {
  MBusLockGuard lock(MBusLockLayer);
  return channel.layer ? channel.layer->layer2.slaveList : std::string();
}

std::vector<std::string> SlaveListHeads(const std::string& list) {
  std::vector<std::string> heads;
  // Every complete line of kSlaveListLineLength characters gives its first 19 characters. A
  // trailing partial line is dropped, and an empty list gives no heads.
  for (size_t at = 0; at + kSlaveListLineLength <= list.size(); at += kSlaveListLineLength) {
    heads.push_back(list.substr(at, 19));
  }
  return heads;
}

LineSearchResult SearchLine(const std::vector<LineMeter>& meters, bool wholeBytes) {
  peers::MBusLine line;
  line.SetWholeByteWildcards(wholeBytes);
  for (const LineMeter& m : meters) {
    MBSlaveValues slave = TelegramSlave(m.telegram, m.address);
    slave.ident = m.ident;
    // The telegram's own manufacturer is kept when the meter gives 0; ident, version and medium
    // are always overwritten.
    if (m.manufacturer != 0) slave.manufacturer = m.manufacturer;
    slave.version = m.version;
    slave.medium = m.medium;
    line.AddSlave(slave, m.compare);
  }
  std::vector<std::unique_ptr<MBChannelJob>> jobs;
  jobs.push_back(Job(9006, 0x52, "0FFFFFFFFFFFFFFF"));
  jobs.push_back(Job(9000, 253));
  jobs.push_back(Job(9001, 0));
  SimulatedSearch search(line, std::move(jobs));
  search.channel.SCRSlaveSearchDelay = 0;
  search.channel.SCRSlaveSearchListWithErrorMessages = 1;
  LineSearchResult result;
  // Far above any bound of the tests: a walk that multiplies is broken off.
  result.ended = search.Run(40000);
  result.selections = line.SelectionsHeard();
  result.lines = SlaveListHeads(search.SlaveList());
  // Heads starting with "500" go to errors and all others to meters, both in listed order.
  for (const std::string& head : result.lines) {
    (head.compare(0, 3, "500") == 0 ? result.errors : result.meters).push_back(head);
  }
  return result;
}

// The word holds three 5-bit letters, each plus 64. For kKAM = 2C2Dh: bits 10 and up give 11 (K),
// bits 5 to 9 give 1 (A), the low bits give 13 (M). The head is address (3 digits), ident (8 hex),
// letters, version (3 digits) and medium (2 characters), which is 19 characters, as SlaveListHeads
// cuts.
std::string Head(const LineMeter& m) {
  const char letters[4] = {static_cast<char>((m.manufacturer >> 10 & 31) + 64),
                           static_cast<char>((m.manufacturer >> 5 & 31) + 64),
                           static_cast<char>((m.manufacturer & 31) + 64), 0};
  // A medium of 7 becomes "07"; a medium of 123 is cut to "12".
  std::string medium = (m.medium < 10 ? "0" : "") + std::to_string(m.medium);
  char text[32];
  std::snprintf(text, sizeof text, "%03u%08X%s%03d%s", unsigned{m.address}, m.ident, letters,
                m.version, medium.substr(0, 2).c_str());
  return text;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Sorted, so a comparison does not depend on the order the search listed meters in.
std::vector<std::string> Heads(const std::vector<LineMeter>& meters) {
  std::vector<std::string> heads;
  for (const LineMeter& m : meters) heads.push_back(Head(m));
  return Sorted(heads);
}

// The error head must hold at least 19 characters. Positions 3 to 10 are compared digit by digit
// with the ident in hex, so "1234FFFF" names 12345678h. Positions 15 and 16 are compared with the
// version in hex or "FF", and positions 17 and 18 with the medium in decimal modulo 100, or "55".
bool NamedBy(const std::string& error, const LineMeter& m) {
  char ident[9];
  std::snprintf(ident, sizeof ident, "%08X", m.ident);
  for (size_t i = 0; i < 8; ++i) {
    if (error[3 + i] != 'F' && error[3 + i] != ident[i]) return false;
  }
  char version[3];
  std::snprintf(version, sizeof version, "%02X", static_cast<unsigned>(m.version));
  if (error.compare(15, 2, "FF") != 0 && error.compare(15, 2, version) != 0) return false;
  char medium[3];
  std::snprintf(medium, sizeof medium, "%02u", static_cast<unsigned>(m.medium) % 100u);
  return error.compare(17, 2, "55") == 0 || error.compare(17, 2, medium) == 0;
}

std::vector<std::string> Lost(const std::vector<LineMeter>& meters, const LineSearchResult& r) {
  std::vector<std::string> lost;
  for (const LineMeter& m : meters) {
    // A meter counts as listed only if exactly one meter line equals its head; a head listed twice
    // falls back to the error-line check.
    const bool listed = std::count(r.meters.begin(), r.meters.end(), Head(m)) == 1;
    const bool named = std::any_of(r.errors.begin(), r.errors.end(),
                                   [&](const std::string& e) { return NamedBy(e, m); });
    if (!listed && !named) lost.push_back(Head(m));
  }
  return lost;
}

}  // namespace mbus::testing
