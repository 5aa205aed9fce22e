#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mbuscontrol/engine/mb_slave_values.h"
#include "tests/peers/peer_device.h"

namespace peers {

// How a slave compares the manufacturer, version and medium of a selection with its own; an F
// digit of the identification number is a wildcard for every slave.
enum class SelectionCompare {
  kLine,              // as the line's setting says (SetWholeByteWildcards)
  kDigits,            // an F digit is the wildcard of that digit (the engine's slave emulation)
  kWholeBytes,        // each byte equal to the slave's own or FFh (EN 13757-3)
  kManufacturerWord,  // the manufacturer FFFFh or the slave's own word; version, medium by byte
};

// What the line does wrong with its coming answers; each count is used up one answer at a time.
struct MBusLineFaults {
  int silentTimes = 0;          // answer nothing
  int badChecksumTimes = 0;     // the answer's checksum byte is off by one
  int gapTimes = 0;             // a pause of `gap` in the middle of the answer
  int quietTimeBytesTimes = 0;  // an E5h `quietTimeDelay` after the answer
  int moreRecordsTimes = 0;     // RSP_UD answers end with DIF 1Fh: more records follow
  std::chrono::milliseconds gap{150};
  std::chrono::milliseconds quietTimeDelay{90};
};

// An M-Bus line with emulated slaves behind a level converter, for the master's tests over a
// pseudo-terminal. It frames what the master sends after EN 13757-2 (single character, short
// and long frames with their checksums; anything else is line noise and dropped) and asks every
// slave whether the frame addresses it: none → silence; one → its RSP_UD for a REQ_UD, E5h
// otherwise; several → their answers OR-ed byte by byte, as on a real bus. The converter can
// echo each request; answers follow after `answerDelay`.
//
// A selection by secondary address is matched as the engine's slave emulation does, an F digit
// anywhere being the wildcard of that digit, unless the line's slaves compare as EN 13757-3 has
// it (SetWholeByteWildcards): there an F digit is a wildcard only in the identification number,
// and the manufacturer, version and medium bytes each match when they equal the slave's own or
// are FFh. Each slave may also be given its own way of comparing (SelectionCompare).
class MBusLine : public PeerDevice {
 public:
  MBusLine() = default;

  void Receive(std::string_view bytes, PeerClock::time_point now, Sink& sink) override;
  void LineDropped() override;

  // Adds a slave that compares selections as `compare` says; returns its index.
  int AddSlave(const mbus::MBSlaveValues& slave,
               SelectionCompare compare = SelectionCompare::kLine);
  // Changes the state of slave i under the line's lock.
  template <typename F>
  void WithSlave(int i, F f) {
    std::lock_guard<std::mutex> lock(mutex_);
    f(*slaves_.at(static_cast<size_t>(i)));
  }
  void SetEcho(bool on);
  void SetAnswerDelay(std::chrono::milliseconds delay);
  void SetFaults(const MBusLineFaults& faults);
  // Whether the slaves compare manufacturer, version and medium of a selection byte by byte.
  void SetWholeByteWildcards(bool on);
  // The frames heard, each as its bytes.
  std::vector<std::string> FramesHeard();
  // The selections by secondary address heard (SND_UD to address 253).
  size_t SelectionsHeard();

 private:
  // Takes complete frames off the front of buffer_; drops bytes that cannot start one.
  void TakeFrames(Sink& sink);
  void Answer(const std::string& frame, Sink& sink);
  // Whether a selection frame for slave i passes its byte-wise or word-wise comparison of
  // manufacturer, version and medium (always true for a slave that compares digits).
  bool WholeBytesMatch(size_t i, const std::string& frame) const;

  std::mutex mutex_;
  std::vector<std::unique_ptr<mbus::MBSlaveValues>> slaves_;
  std::vector<SelectionCompare> compare_;  // per slave
  bool echo_ = false;
  std::chrono::milliseconds answerDelay_{50};
  MBusLineFaults faults_;
  bool wholeByteWildcards_ = false;
  std::string buffer_;
  std::vector<std::string> heard_;
};

// A slave with the identity and records of a real RSP_UD telegram with CI 72h (its bytes), at
// primary address `address`. The records become part 1 of the user data.
mbus::MBSlaveValues SlaveFromTelegram(const std::vector<unsigned char>& telegram,
                                      unsigned char address);

// Reads a telegram file of hexadecimal byte pairs.
std::vector<unsigned char> ReadHexTelegram(const std::string& path);

}  // namespace peers
