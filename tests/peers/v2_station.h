#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peers/faults.h"
#include "tests/peers/peer_device.h"
#include "tests/peers/v2_station_memory.h"

namespace peers {

// The two families that speak the V2 answer framing.
enum class V2Family {
  kKesk,   // Kesk and Brask modules: "y", address, two-digit command, parameters, "x"
  kQuelm,  // Quelm central stations: "y", node, command up to the first ";", parameters, "x"
};

struct V2StationConfig {
  V2Family family = V2Family::kKesk;
  std::string address = "0123";  // the four characters the device listens to
  std::chrono::milliseconds answer_delay{0};
  // A Quelm station's clock (seconds since 01.01.1980) and counters, which command A0 reports.
  long long station_time = 0;
  std::vector<long long> counters{};
};

// A Kesk or Brask module or a Quelm central station on one line: it answers requests for its
// address with a V2 answer frame ("y", address, ";" fields, mod-256 check, "x"). What it
// answers to a command is set by the tests of that command (SetAnswer); a command without an
// answer gets none. The Kesk modules know command 05 (set the clock to the seconds given:
// answer "OK") and command 15 (take the clock set, no answer). A Quelm station knows 05 (the
// seconds follow without ";": answer "OK"), B1 (no answer), B2 and B5 (answer "OK" unless set
// otherwise), A0 (its clock, the range of inputs it has of those asked, their counters and a
// status field "0") and the station-number query "y!!!!x" (its address as the one field); the
// answers of its other commands (G1, G7, G8, GM, ...) are set by the tests. Station 4651
// answers after 3 s unless its delay is set otherwise.
class V2Station : public PeerDevice {
 public:
  explicit V2Station(V2StationConfig config);

  void Receive(std::string_view bytes, PeerClock::time_point now, Sink& sink) override;
  void LineDropped() override;

  FaultPlan& faults() { return faults_; }
  // The fields this device answers `command` with.
  void SetAnswer(const std::string& command, std::vector<std::string> fields);
  // The last clock value command 05 set (-1 before any), and the requests heard.
  long long ClockSet();
  // The clock and counters a Quelm station reports to A0 from now on.
  void SetCounters(long long station_time, std::vector<long long> counters);
  std::vector<std::string> RequestsHeard();
  // A Quelm station's memory files, which answer "g0" and "r0".
  StationMemory& memory() { return memory_; }

 private:
  std::string CommandOf(const std::string& body) const;
  // The fields a Quelm station answers `command` with by itself; false for no answer.
  bool QuelmOwnAnswer(const std::string& command, const std::string& body,
                      std::vector<std::string>& fields);

  std::mutex mutex_;
  V2StationConfig config_;
  FaultPlan faults_;
  std::map<std::string, std::vector<std::string>> answers_;
  std::string buffer_;
  long long clock_set_ = -1;
  std::vector<std::string> heard_;
  StationMemory memory_;
};

}  // namespace peers
