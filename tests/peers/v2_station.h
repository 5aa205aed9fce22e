#pragma once

#include <map>
#include <mutex>
#include <optional>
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

// What a Quelm station reports to G9 about its running measuring period. Powers, energy and
// the two load values go out as German number texts (decimal comma, "'" between thousands),
// the other fields as whole numbers.
struct QuelmPeriodState {
  long long station_time = 0;  // seconds since 01.01.1980
  double max_power = 0;
  double rest_power = 0;
  double trend_power = 0;
  double momentary_power = 0;
  double energy = 0;
  long long seconds_left = 0;
  long long switched_off = 0;
  long long outputs = 0;
  long long inputs = 0;
  long long period_number = 0;
  double last_period = 0;
  double st_b = 0;
  double st_r = 0;
  // The answer's field count as the program counts it, node and check field included: 36
  // carries every field the program reads; fewer cut the answer short.
  int field_count = 36;
};

// One M-Bus channel of a Quelm station as "M0;M4;<channel>;" reports it: the station time of
// its last read (0: nothing stored; `time_text`, when set, is sent instead, e.g. "1234.5") and
// that telegram as hexadecimal text. A silent channel gets no answer.
struct QuelmMBusChannel {
  long long station_time = 0;
  std::string time_text;
  std::string telegram;
  bool silent = false;
};

// A Quelm station's M-Bus side: what "M0;M3;" reports (answer fields 1, 2, 3, 6 and 8: the
// channel count, Feld2, Feld3, Feld6 and Feld8; the other fields "0") and its channels.
struct QuelmMBusState {
  std::string channel_count = "4";
  std::string feld2 = "1";
  std::string feld3 = "0";
  std::string feld6 = "0";
  std::string feld8 = "";
  std::vector<QuelmMBusChannel> channels;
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
// answer "OK"), command 15 (take the clock set, no answer) and commands A2 and B2 (the
// operating-hours inputs of inputs 1 to 8 and 9 to 16, the byte following the letters: answer
// "OK" unless set otherwise). A Quelm station knows 05 (the
// seconds follow without ";": answer "OK"), B1 (no answer), B2 and B5 (answer "OK" unless set
// otherwise), A0 (its clock, the range of inputs it has of those asked, their counters and a
// status field "0"), G9 once its period is set (SetPeriodState), "M0;M3;" and "M0;M4;<channel>;"
// once its M-Bus side is set (SetMBus) and the station-number query
// "y!!!!x" (its address as the one field); the answers of its other commands (G1, G7, G8, GM, ...)
// are set by the tests. Station 4651 answers after 3 s unless its delay is set otherwise.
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
  // The period a Quelm station reports to G9 from now on.
  void SetPeriodState(const QuelmPeriodState& state);
  // The M-Bus side a Quelm station reports to "M0;M3;" and "M0;M4;" from now on.
  void SetMBus(const QuelmMBusState& state);
  // A Quelm station's memory files, which answer "g0" and "r0".
  StationMemory& memory() { return memory_; }

 private:
  std::string CommandOf(const std::string& body) const;
  // The fields a Quelm station answers `command` with by itself; false for no answer.
  bool QuelmOwnAnswer(const std::string& command, const std::string& body,
                      std::vector<std::string>& fields);
  // The fields of an "M0;" request of the M-Bus side; false for no answer.
  bool MBusAnswer(const std::string& body, std::vector<std::string>& fields) const;
  // The fields a Kesk module answers `command` with by itself; false for no answer.
  bool KeskOwnAnswer(const std::string& command, std::vector<std::string>& fields) const;

  std::mutex mutex_;
  V2StationConfig config_;
  FaultPlan faults_;
  std::map<std::string, std::vector<std::string>> answers_;
  std::string buffer_;
  std::optional<QuelmPeriodState> period_;
  std::optional<QuelmMBusState> mbus_;
  long long clock_set_ = -1;
  std::vector<std::string> heard_;
  StationMemory memory_;
};

}  // namespace peers
