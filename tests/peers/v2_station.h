#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peers/faults.h"
#include "tests/peers/peer_device.h"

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
};

// A Kesk or Brask module or a Quelm central station on one line: it answers requests for its
// address with a V2 answer frame ("y", address, ";" fields, mod-256 check, "x"). What it
// answers to a command is set by the tests of that command (SetAnswer); a command without an
// answer gets none. The Kesk modules know command 05 (set the clock to the seconds given:
// answer "OK") and command 15 (take the clock set, no answer). Station 4651 answers after
// 3 s unless its delay is set otherwise.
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
  std::vector<std::string> RequestsHeard();

 private:
  std::string CommandOf(const std::string& body) const;

  std::mutex mutex_;
  V2StationConfig config_;
  FaultPlan faults_;
  std::map<std::string, std::vector<std::string>> answers_;
  std::string buffer_;
  long long clock_set_ = -1;
  std::vector<std::string> heard_;
};

}  // namespace peers
