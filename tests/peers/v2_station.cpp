/*
 * Simulates a Kesk or Quelm station. Receive takes requests for its address, or the Quelm number
 * query, from the buffer. It then chooses the answer fields in a fixed order: a preset from
 * SetAnswer outranks the station's own answers but not the number query, the Quelm B1 trigger or
 * Kesk 05 and 15. One fault is then applied and the frame delivered. A family other than these two
 * is answered only from presets.
 */
#include "tests/peers/v2_station.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "tests/peers/marked_frames.h"
#include "tests/peers/v2_frame.h"

namespace peers {

namespace {

// A number written the German way: decimal comma, "'" between thousands, up to three decimals
// (none when whole).
std::string GermanNumber(double value) {
  // std::to_chars writes a decimal point whatever the process locale says.
  char buffer[64];
  // Only the absolute value is formatted, with three decimals. 1234567.5 becomes "1234567.500";
  // thousands marks go where (point - i) % 3 == 0, and trailing zeros are cut, giving 1'234'567,5.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value < 0 ? -value : value,
                                 std::chars_format::fixed, 3)
                       .ptr;
  const std::string fixed(buffer, end);
  const size_t point = fixed.find('.');
  std::string text = value < 0 ? "-" : "";
  for (size_t i = 0; i < point; ++i) {
    if (i > 0 && (point - i) % 3 == 0) text.push_back('\'');
    text.push_back(fixed[i]);
  }
  std::string decimals = fixed.substr(point + 1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  if (!decimals.empty()) text += "," + decimals;
  return text;
}

// The G9 fields after the node: answer field k is element k - 1.
std::vector<std::string> PeriodFields(const QuelmPeriodState& p) {
  // Field 1 stays "0". The resize cuts or pads the tail: a field_count of 36 keeps all 34, 20
  // keeps 18, and 2 or less leaves none.
  std::vector<std::string> fields(34, "0");
  auto set = [&](int field, std::string text) { fields[field - 1] = std::move(text); };
  set(2, std::to_string(p.station_time));
  set(3, std::to_string(static_cast<long long>(p.max_power)));
  set(4, GermanNumber(p.rest_power));
  set(5, GermanNumber(p.trend_power));
  set(6, GermanNumber(p.momentary_power));
  set(7, GermanNumber(p.energy));
  set(8, std::to_string(p.seconds_left));
  set(13, std::to_string(p.switched_off));
  set(21, std::to_string(p.outputs));
  set(22, std::to_string(p.inputs));
  set(29, std::to_string(p.period_number));
  set(32, GermanNumber(p.last_period));
  set(33, GermanNumber(p.st_b));
  set(34, GermanNumber(p.st_r));
  fields.resize(std::max(0, p.field_count - 2), "0");
  return fields;
}

}  // namespace

V2Station::V2Station(V2StationConfig config) : config_(std::move(config)) {
  // A Quelm station at address 4651 with no configured delay answers after 3 s.
  if (config_.family == V2Family::kQuelm && config_.address == "4651" &&
      config_.answer_delay.count() == 0) {
    config_.answer_delay = std::chrono::seconds(3);
  }
}

void V2Station::SetAnswer(const std::string& command, std::vector<std::string> fields) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[command] = std::move(fields);
}

long long V2Station::ClockSet() {
  std::lock_guard<std::mutex> lock(mutex_);
  return clock_set_;
}

void V2Station::SetCounters(long long station_time, std::vector<long long> counters) {
  std::lock_guard<std::mutex> lock(mutex_);
  config_.station_time = station_time;
  config_.counters = std::move(counters);
}

void V2Station::SetPeriodState(const QuelmPeriodState& state) {
  std::lock_guard<std::mutex> lock(mutex_);
  period_ = state;
}

void V2Station::SetMBus(const QuelmMBusState& state) {
  std::lock_guard<std::mutex> lock(mutex_);
  mbus_ = state;
}

bool V2Station::MBusAnswer(const std::string& body, std::vector<std::string>& fields) const {
  if (!mbus_) return false;
  // Without M-Bus state the station stays silent; "M0;M3;" gets the eight summary fields.
  if (body.rfind("M0;M3;", 0) == 0) {
    fields = {mbus_->channel_count, mbus_->feld2, mbus_->feld3, "0", "0",
              mbus_->feld6,         "0",          mbus_->feld8};
    return true;
  }
  int channel = -1;
  if (std::sscanf(body.c_str(), "M0;M4;%d;", &channel) != 1 || channel < 0) return false;
  // A channel past the list still answers, with "0" and an empty telegram, whereas a silent
  // channel gets no answer at all.
  if (channel >= static_cast<int>(mbus_->channels.size())) {
    fields = {std::to_string(channel), "0", ""};
    return true;
  }
  const QuelmMBusChannel& c = mbus_->channels[channel];
  if (c.silent) return false;
  fields = {std::to_string(channel),
            c.time_text.empty() ? std::to_string(c.station_time) : c.time_text, c.telegram};
  return true;
}

std::vector<std::string> V2Station::RequestsHeard() {
  std::lock_guard<std::mutex> lock(mutex_);
  return heard_;
}

std::string V2Station::CommandOf(const std::string& body) const {
  if (config_.family == V2Family::kKesk) return body.substr(0, 2);
  // The clock follows 05 directly, so the prefix alone is the command; otherwise the text up to
  // the first ";" is taken, or the whole body when there is none.
  if (body.rfind("05", 0) == 0) return "05";  // the clock follows without a separator
  return body.substr(0, body.find(';'));
}

bool V2Station::QuelmOwnAnswer(const std::string& command, const std::string& body,
                               std::vector<std::string>& fields) {
  // When memory_.Answer returns true, its fields win over every other own answer.
  if (memory_.Answer(command, body, fields)) return true;
  if (command == "05") {
    try {
      clock_set_ = std::stoll(body.substr(2));
    } catch (...) {
      return false;
    }
    fields = {"OK"};
    return true;
  }
  if (command == "B2" || command == "B5") {
    fields = {"OK"};
    return true;
  }
  if (command == "M0") return MBusAnswer(body, fields);
  if (command == "G9" && period_) {
    fields = PeriodFields(*period_);
    return true;
  }
  if (command == "A0" && !config_.counters.empty()) {
    // "A0;<first>;<last>;": the station reports the inputs it has of those asked.
    long long first = 0, last = 0;
    if (std::sscanf(body.c_str(), "A0;%lld;%lld;", &first, &last) != 2) return false;
    // The last input is clipped to the counters held: with 4 counters, "A0;2;9;" yields the time,
    // 2, 3, counters 2 and 3, and a closing "0".
    last = std::min<long long>(last, static_cast<long long>(config_.counters.size()) - 1);
    fields = {std::to_string(config_.station_time), std::to_string(first), std::to_string(last)};
    for (long long i = first; i <= last; ++i) fields.push_back(std::to_string(config_.counters[i]));
    fields.push_back("0");
    return true;
  }
  return false;
}

bool V2Station::KeskOwnAnswer(const std::string& command, std::vector<std::string>& fields) const {
  if (command != "A2" && command != "B2") return false;
  fields = {"OK"};
  return true;
}

void V2Station::Receive(std::string_view bytes, PeerClock::time_point, Sink& sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_.append(bytes);
  for (const V2Request& request : TakeV2Requests(buffer_)) {
    const bool number_query = config_.family == V2Family::kQuelm && request.address == "!!!!";
    // Every request for this station is recorded in heard_ before its answer is chosen, including
    // triggers and Kesk 15.
    if (request.address != config_.address && !number_query) continue;
    heard_.push_back(request.frame);
    std::string command = CommandOf(request.body);
    std::vector<std::string> fields;
    if (number_query) {
      fields = {config_.address};
    } else if (config_.family == V2Family::kQuelm && command == "B1") {
      continue;  // a trigger: the station acts and answers nothing
    } else if (config_.family == V2Family::kQuelm && !answers_.count(command) &&
               QuelmOwnAnswer(command, request.body, fields)) {
      // the station's own answer is in `fields`
    } else if (config_.family == V2Family::kKesk && command == "05") {
      try {
        clock_set_ = std::stoll(request.body.substr(2));
      } catch (...) {
        continue;
      }
      fields = {"OK"};
    } else if (config_.family == V2Family::kKesk && command == "15") {
      continue;  // takes the clock set by 05; sends nothing
    } else if (config_.family == V2Family::kKesk && !answers_.count(command) &&
               KeskOwnAnswer(command, fields)) {
      // the module's own answer is in `fields`
    } else {
      auto found = answers_.find(command);
      if (found == answers_.end()) continue;
      fields = found->second;
    }
    // Faults are taken only after the fields are chosen, so a silent request leaves the queue
    // untouched.
    Fault fault = faults_.Take();
    std::string address = config_.address;
    if (fault.kind == FaultKind::kOtherAddress) {
      // The address is read as a number plus one, modulo 10000: 9999 becomes 0000.
      address = ZeroPadded((std::atoi(address.c_str()) + 1) % 10000, 4);
    }
    if (fault.kind == FaultKind::kErrorWord) fields = {fault.word};
    int shift = fault.kind == FaultKind::kBadChecksum ? 1 : 0;
    Deliver(fault, request.frame, V2AnswerFrame(address, fields, shift), config_.answer_delay,
            sink);
  }
}

// Discards a partial request so it cannot merge with bytes after the drop.
void V2Station::LineDropped() {
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_.clear();
}

}  // namespace peers
