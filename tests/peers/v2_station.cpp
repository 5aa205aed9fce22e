#include "tests/peers/v2_station.h"

#include <cstdio>

#include "tests/peers/marked_frames.h"
#include "tests/peers/v2_frame.h"

namespace peers {

V2Station::V2Station(V2StationConfig config) : config_(std::move(config)) {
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

std::vector<std::string> V2Station::RequestsHeard() {
  std::lock_guard<std::mutex> lock(mutex_);
  return heard_;
}

std::string V2Station::CommandOf(const std::string& body) const {
  if (config_.family == V2Family::kKesk) return body.substr(0, 2);
  return body.substr(0, body.find(';'));
}

void V2Station::Receive(std::string_view bytes, PeerClock::time_point, Sink& sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_.append(bytes);
  for (const V2Request& request : TakeV2Requests(buffer_)) {
    if (request.address != config_.address) continue;
    heard_.push_back(request.frame);
    std::string command = CommandOf(request.body);
    std::vector<std::string> fields;
    if (config_.family == V2Family::kKesk && command == "05") {
      try {
        clock_set_ = std::stoll(request.body.substr(2));
      } catch (...) {
        continue;
      }
      fields = {"OK"};
    } else if (config_.family == V2Family::kKesk && command == "15") {
      continue;  // takes the clock set by 05; sends nothing
    } else {
      auto found = answers_.find(command);
      if (found == answers_.end()) continue;
      fields = found->second;
    }
    Fault fault = faults_.Take();
    std::string address = config_.address;
    if (fault.kind == FaultKind::kOtherAddress) {
      address = ZeroPadded((std::atoi(address.c_str()) + 1) % 10000, 4);
    }
    if (fault.kind == FaultKind::kErrorWord) fields = {fault.word};
    int shift = fault.kind == FaultKind::kBadChecksum ? 1 : 0;
    Deliver(fault, request.frame, V2AnswerFrame(address, fields, shift), config_.answer_delay,
            sink);
  }
}

void V2Station::LineDropped() {
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_.clear();
}

}  // namespace peers
