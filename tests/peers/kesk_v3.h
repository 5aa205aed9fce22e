#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peers/faults.h"
#include "tests/peers/peer_device.h"

namespace peers {

// How a Kesk V3 module answers its slave-information request 18.
enum class KeskV3Form {
  kA,  // the older layout, which starts with "y1.92" in place of the address
  kB,  // the address, then version, inputs, address again, ring size, clock, ...
};

struct KeskV3Config {
  std::string address = "0123";
  std::string firmware = "3.10";
  KeskV3Form form = KeskV3Form::kB;
  int inputs = 4;         // counter inputs; request 18 reports inputs - 1
  int analog_inputs = 0;  // field 11 of form B
  // Record times of the peak ring (a record every 900 s) and the minute ring, one per slot
  // from slot 1; 0 marks a slot not yet written. The newest slot is the one with the largest
  // time.
  std::vector<int64_t> peak_ring{};
  std::vector<int64_t> minute_ring{};
  int64_t clock = 1'700'000'000;       // the module's clock as request 18 reports it
  int64_t start_time = 1'600'000'000;  // the time the module started recording
  // The block time of the first "A6" or "B6" answer; each further block is 60 s later.
  int64_t first_block_tm = 1'700'000'120;
  // The address the analog requests 19 and 59 carry (the reading program's Mandant), and the
  // values they answer with.
  std::string analog_address = "1450";
  std::vector<std::string> analog19{};
  std::vector<std::string> analog59{};
  // Answer the first request 18 with an empty frame "yx", so that the "??" form is asked.
  bool empty_frame_first = false;
  std::chrono::milliseconds answer_delay{0};
};

// A Kesk or Brask module of the third protocol generation on one line. It answers requests
// for its address with a V2 answer frame: 18 and "??" (slave information in form A or B), 06
// and 19 with a slot (the record there: slot, time, one counter value per input), 01 and 14
// (current values), "A6" and "B6" (a block: slot, k, record time, k + 1 counter values, the
// block time, k + 1 raw values with a fraction; each block 60 s after the last; the block
// firmware's 19 has k after the slot too), 05 (set the
// clock: "OK") and 15 (take it: "OK"); and the analog requests 19 and 59 for its analog
// address. A slot outside the ring is answered "FEHLER Platz". Counter value of input i in
// slot s is i * 1000 + s; raw block value of input i is i + 0.5.
class KeskV3Module : public PeerDevice {
 public:
  explicit KeskV3Module(KeskV3Config config);

  void Receive(std::string_view bytes, PeerClock::time_point now, Sink& sink) override;
  void LineDropped() override;

  FaultPlan& faults() { return faults_; }
  // Answers `command` (two characters, slot ignored) with `fields` from now on.
  void SetAnswer(const std::string& command, std::vector<std::string> fields);
  // The request frames heard ("y" through "x"), and the clock value command 05 set (-1
  // before any).
  std::vector<std::string> RequestsHeard();
  long long ClockSet();

 private:
  // The fields of the answer to `command` with `parameter`; false when the module stays
  // silent.
  bool AnswerFields(const std::string& command, const std::string& parameter,
                    std::vector<std::string>& fields, bool& form_a);
  std::vector<std::string> SlaveInfo() const;
  // Firmware 2.9 to below 6, other than 3: its minute records carry the block layout.
  bool BlockFirmware() const;
  std::vector<std::string> Record(const std::vector<int64_t>& ring, int slot) const;
  std::vector<std::string> Block(int slot);

  std::mutex mutex_;
  KeskV3Config config_;
  FaultPlan faults_;
  std::map<std::string, std::vector<std::string>> answers_;
  std::string buffer_;
  std::vector<std::string> heard_;
  long long clock_set_ = -1;
  int blocks_ = 0;
  bool empty_frame_sent_ = false;
};

// The slot of the newest record of `ring` (1-based; 1 for a ring with no record).
int NewestSlot(const std::vector<int64_t>& ring);

}  // namespace peers
