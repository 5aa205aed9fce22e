/*
 * Simulates a Kesk V3 counter module on a V2 line. Receive gathers bytes, splits off whole
 * requests, and answers those for its own or analog address. AnswerFields picks the fields from
 * test overrides, slave information, ring records, blocks or fixed replies. A fault from the
 * FaultPlan can then change the slot, address, fields or check field before Deliver sends the
 * frame. Requests heard, the clock value set and a block counter persist across requests; a line
 * drop clears only the receive buffer.
 */
#include "tests/peers/kesk_v3.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "tests/peers/marked_frames.h"
#include "tests/peers/v2_frame.h"

namespace peers {
namespace {

// The slot a request names, or -1 when its text is no number.
int SlotOf(const std::string& parameter) {
  try {
    size_t used = 0;
    // stoi skips leading spaces and throws on text that is no number. The `used` check turns a
    // trailing tail into -1, e.g. "12a".
    const int slot = std::stoi(parameter, &used);
    return used == parameter.size() ? slot : -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace

int NewestSlot(const std::vector<int64_t>& ring) {
  // An empty ring skips the loop and gives slot 1.
  int newest = 1;
  for (size_t i = 0; i < ring.size(); ++i) {
    // Only a strictly larger time moves the choice, so a tie keeps the earlier slot: {5, 9, 9, 0}
    // gives slot 2.
    if (ring[i] > ring[newest - 1]) newest = static_cast<int>(i) + 1;
  }
  return newest;
}

KeskV3Module::KeskV3Module(KeskV3Config config) : config_(std::move(config)) {}

bool KeskV3Module::BlockFirmware() const {
  // Read with a decimal point whatever the process locale says ("3.10" is 3.1).
  double version = 0;
  // On text that does not parse, version stays 0 and the result is false.
  std::from_chars(config_.firmware.data(), config_.firmware.data() + config_.firmware.size(),
                  version);
  // "3.10" reads as 3.1 and counts, "3" and "3.0" do not, and "6" is beyond the range.
  return version >= 2.9 && version != 3 && version < 6;
}

void KeskV3Module::SetAnswer(const std::string& command, std::vector<std::string> fields) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[command] = std::move(fields);
}

std::vector<std::string> KeskV3Module::RequestsHeard() {
  std::lock_guard<std::mutex> lock(mutex_);
  return heard_;
}

long long KeskV3Module::ClockSet() {
  std::lock_guard<std::mutex> lock(mutex_);
  return clock_set_;
}

std::vector<std::string> KeskV3Module::SlaveInfo() const {
  const int newest = NewestSlot(config_.peak_ring);
  // With an empty ring, NewestSlot still returns 1, so this guard avoids reading past the end.
  const int64_t newest_tm = config_.peak_ring.empty() ? 0 : config_.peak_ring[newest - 1];
  const std::string inputs = std::to_string(config_.inputs - 1);
  const std::string slots = std::to_string(config_.peak_ring.size());
  if (config_.form == KeskV3Form::kA) {
    // Fields 1 to 15 after "y1.92".
    return {inputs,
            std::to_string(std::stoi(config_.address)),
            slots,
            "0",
            std::to_string(config_.clock),
            "0",
            "0",
            "0",
            std::to_string(newest_tm),
            "0",
            "0",
            std::to_string(newest),
            "0",
            "0",
            std::to_string(config_.start_time)};
  }
  // Unlike form A, form B keeps the address as given (zero padding stays) and reports the newest
  // slot plus one.
  return {config_.firmware,
          inputs,
          config_.address,
          slots,
          std::to_string(config_.clock),
          "0",
          std::to_string(newest_tm),
          "0",
          std::to_string(newest + 1),
          std::to_string(config_.start_time),
          std::to_string(config_.analog_inputs)};
}

std::vector<std::string> KeskV3Module::Record(const std::vector<int64_t>& ring, int slot) const {
  // A slot of -1 from SlotOf lands here too, so a parameter that is no number also gets "FEHLER
  // Platz".
  if (slot < 1 || slot > static_cast<int>(ring.size())) return {"FEHLER Platz"};
  // With 4 inputs, slot 2 of time t gives "2", t, "1002", "2002", "3002", "4002".
  std::vector<std::string> fields = {std::to_string(slot), std::to_string(ring[slot - 1])};
  for (int i = 1; i <= config_.inputs; ++i) fields.push_back(std::to_string(i * 1000 + slot));
  return fields;
}

std::vector<std::string> KeskV3Module::Block(int slot) {
  const std::vector<int64_t>& ring = config_.peak_ring;
  // A slot outside the ring still gets a block, with record time 0 and no error.
  const int64_t record_tm = slot >= 1 && slot <= static_cast<int>(ring.size()) ? ring[slot - 1] : 0;
  const int k = config_.inputs - 1;
  std::vector<std::string> fields = {std::to_string(slot), std::to_string(k),
                                     std::to_string(record_tm)};
  for (int i = 1; i <= k + 1; ++i) fields.push_back(std::to_string(i * 1000 + slot));
  // blocks_ counts every block answered and never resets. The third block carries first_block_tm +
  // 120.
  fields.push_back(std::to_string(config_.first_block_tm + 60 * blocks_++));
  for (int i = 1; i <= k + 1; ++i) fields.push_back(std::to_string(i) + ".5");
  return fields;
}

bool KeskV3Module::AnswerFields(const std::string& command, const std::string& parameter,
                                std::vector<std::string>& fields, bool& form_a) {
  if (command == "18" || command == "??") form_a = config_.form == KeskV3Form::kA;
  // An override wins for any command, even ones handled below.
  auto set = answers_.find(command);
  if (set != answers_.end()) {
    fields = set->second;
    return true;
  }
  if (command == "18" || command == "??") {
    fields = SlaveInfo();
    return true;
  }
  if (command == "06") {
    fields = Record(config_.peak_ring, SlotOf(parameter));
    return true;
  }
  if (command == "19") {
    fields = Record(config_.minute_ring, SlotOf(parameter));
    // The block firmware puts the number of inputs less one after the slot.
    if (BlockFirmware() && fields.size() > 1) {
      fields.insert(fields.begin() + 1, std::to_string(config_.inputs - 1));
    }
    return true;
  }
  if (command == "A6" || command == "B6") {
    fields = Block(SlotOf(parameter));
    return true;
  }
  if (command == "01" || command == "14") {
    fields.clear();
    for (int i = 1; i <= config_.inputs; ++i) fields.push_back(std::to_string(i * 1000));
    return true;
  }
  if (command == "05") {
    try {
      // A parameter that is no number makes the module stay silent and leaves clock_set_
      // unchanged.
      clock_set_ = std::stoll(parameter);
    } catch (...) {
      return false;
    }
    fields = {"OK"};
    return true;
  }
  if (command == "15") {
    fields = {"OK"};
    return true;
  }
  return false;
}

void KeskV3Module::Receive(std::string_view bytes, PeerClock::time_point, Sink& sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_.append(bytes);
  // Whole requests are taken out of buffer_, and any partial frame waits there for more bytes.
  for (const V2Request& request : TakeV2Requests(buffer_)) {
    const bool analog = request.address == config_.analog_address;
    if (request.address != config_.address && !analog) continue;
    heard_.push_back(request.frame);
    const std::string command = request.body.substr(0, 2);
    const std::string parameter = request.body.size() > 2 ? request.body.substr(2) : "";
    std::vector<std::string> fields;
    bool form_a = false;
    if (analog) {
      // The analog address answers only 19 and 59, with the configured lists as they are.
      if (command != "19" && command != "59") continue;
      fields = command == "19" ? config_.analog19 : config_.analog59;
    } else if (command == "18" && config_.empty_frame_first && !empty_frame_sent_) {
      empty_frame_sent_ = true;
      sink.Send(config_.answer_delay, "y" + config_.address + "yx");
      continue;
    } else if (!AnswerFields(command, parameter, fields, form_a)) {
      continue;
    }
    // Faults are taken only for requests that will be answered, so ignored requests leave the
    // queue alone.
    Fault fault = faults_.Take();
    std::string address = analog ? config_.analog_address : config_.address;
    if (fault.kind == FaultKind::kOtherAddress) {
      if (!fields.empty() &&
          (command == "06" || command == "19" || command == "A6" || command == "B6")) {
        // A record or block answer names the next slot instead. An "FEHLER Platz" field reads as
        // -1 and becomes "0".
        fields[0] = std::to_string(SlotOf(fields[0]) + 1);
      } else {
        // Other answers name the next address, wrapping 9999 to 0.
        address = ZeroPadded((std::atoi(address.c_str()) + 1) % 10000, 4);
      }
    }
    if (fault.kind == FaultKind::kErrorWord) fields = {fault.word};
    const int shift = fault.kind == FaultKind::kBadChecksum ? 1 : 0;
    // Applied after the address fault, so form A answers always carry "1.92".
    if (form_a) address = "1.92";
    Deliver(fault, request.frame, V2AnswerFrame(address, fields, shift), config_.answer_delay,
            sink);
  }
}

void KeskV3Module::LineDropped() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the partial input goes. Requests heard, the block counter and the empty-frame flag stay.
  buffer_.clear();
}

}  // namespace peers
