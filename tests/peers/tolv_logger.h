#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/peers/faults.h"
#include "tests/peers/peer_device.h"

namespace peers {

// The settings of a simulated Tolv logger.
struct TolvLoggerConfig {
  // The logger's own installation number; the program refuses answers that carry its Mandant's.
  long installation = 9;
  long node = 12;
  std::string firmware = "V2.05";
  std::string serial = "4711";
  int inputs = 16;  // a multiple of 8: one input module per 8
  // Ring sizes of the peak file (a record every 900 s) and the minute file (every 60 s).
  int peak_slots = 2880;
  int minute_slots = 17280;
  // The Tm of the first record of both rings; records follow every period up to now.
  int64_t first_record_tm = 1'700'000'000;
  // Seconds the logger's clock runs behind the Tm (a time base of its firmware or Mandant).
  int64_t time_base = 0;
  // Pause before each answer.
  std::chrono::milliseconds answer_delay{0};
  // When not empty, the peak ring as it stands: the record Tm of each slot from slot 1 (0 for a
  // slot not yet written), in place of records every 900 s; its size is the ring size and the
  // current slot holds the largest Tm. Rings with gaps and clock jumps are written this way.
  std::vector<int64_t> peak_ring{};
  // Inputs whose counter starts at another value than i * 1000 (a counter near the end of its
  // field, past what the program's Long holds).
  std::map<int, int64_t> first_counters{};
};

// A Tolv data logger: answers framed requests for its node with functions 1 (short slave
// information), 8 (firmware, serial number, clock), 9 (the record at a slot of the peak or
// minute ring; slot 0: the current values), 6 (set the clock) and 17 (operating-hours settings).
// Requests may come wrapped in "WWWW" or doubled between blanks; each complete request is answered.
// Requests for another node, with a wrong checksum or an unknown function get no answer.
//
// Counter value of input i in the record of index k (k = 0 for the first record) is
// i * 1000 + k (or its first counter + k), cut to the field width.
class TolvLogger : public PeerDevice {
 public:
  explicit TolvLogger(TolvLoggerConfig config);

  void Receive(std::string_view bytes, PeerClock::time_point now, Sink& sink) override;
  void LineDropped() override;

  FaultPlan& faults() { return faults_; }
  // Makes the record at `slot` of the peak ring corrupt: its input 1 holds 9999999999 (past
  // what the program's Long holds) every time it is asked.
  void CorruptPeakSlot(int slot);

  // The clock the logger reads as a Tm; the local standard time unless a test sets one.
  void SetClock(std::function<int64_t()> tm_now);
  int64_t NowTm();
  // The logger's clock in device seconds: the Tm less the time base plus what function 6 set.
  int64_t DeviceSeconds();

  // The current slot of file 0 (peak) or 1 (minute), 1-based.
  int CurrentSlot(int file);
  // The Tm of the record at `slot` of `file`; 0 for a slot not yet written.
  int64_t RecordTm(int file, int slot);
  // The width of a counter value in `file` for this firmware.
  int ValueWidth(int file) const;
  // The data of a function-9 answer for `slot` of `file`.
  std::string RecordData(int file, int slot);
  // The data of a function-9 answer for slot 0: the clock now and the running counters (those
  // of the next record to be stored).
  std::string CurrentData(int file);

  // What function 17 last set; how many requests were answered; the data of each request of
  // `function` heard, in order.
  std::string OperatingHoursSettings();
  int AnsweredRequests();
  std::vector<std::string> DataHeard(int function);

 private:
  int64_t Period(int file) const { return file == 0 ? 900 : 60; }
  int Slots(int file) const;
  bool GivenRing(int file) const { return file == 0 && !config_.peak_ring.empty(); }
  // Index of the newest record of `file` (-1 before the first).
  int64_t NewestIndex(int file);
  int64_t IndexAt(int file, int slot);
  // The counter of input `i` in the record of index `k`, cut to `width` digits.
  int64_t Counter(int i, int64_t k, int width) const;
  // The answer data for a request, or false when the logger stays silent.
  bool AnswerData(int function, int file, const std::string& data, std::string& answer);

  std::recursive_mutex mutex_;
  TolvLoggerConfig config_;
  FaultPlan faults_;
  std::function<int64_t()> tm_now_;
  int64_t clock_shift_ = 0;
  std::string buffer_;
  std::string operating_hours_;
  int answered_ = 0;
  std::map<int, std::vector<std::string>> data_heard_;
  std::set<int> corrupt_peak_slots_;
};

// The local standard time (no summer time) as seconds since 01.01.1970.
int64_t LocalStandardTm();

}  // namespace peers
