/*
 * Simulates a Tolv logger whose records are derived from the clock rather than stored: each period
 * since first_record_tm adds one record index, a slot holds the newest index falling on it modulo
 * the ring size, and counters grow by one per index. A non-empty peak_ring replaces this for file
 * 0. Receive takes complete requests from the buffer, answers them through AnswerData, lets one
 * queued fault alter the answer and passes it to Deliver. Every entry point takes the recursive
 * mutex, so locked methods may call each other.
 */
#include "tests/peers/tolv_logger.h"

#include <cstdio>
#include <ctime>

#include "tests/peers/marked_frames.h"
#include "tests/peers/tolv_frame.h"

namespace peers {
namespace {

int64_t PowerOfTen(int digits) {
  int64_t p = 1;
  for (int i = 0; i < digits; ++i) p *= 10;
  return p;
}

}  // namespace

// tzset sets the POSIX global timezone to seconds west of UTC for standard time, so at UTC+1 it is
// -3600 and an hour is added, with no summer time.
int64_t LocalStandardTm() {
  tzset();
  return static_cast<int64_t>(std::time(nullptr)) - timezone;
}

TolvLogger::TolvLogger(TolvLoggerConfig config)
    : config_(std::move(config)), tm_now_(LocalStandardTm) {}

void TolvLogger::SetClock(std::function<int64_t()> tm_now) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  tm_now_ = std::move(tm_now);
}

void TolvLogger::CorruptPeakSlot(int slot) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  corrupt_peak_slots_.insert(slot);
}

int64_t TolvLogger::NowTm() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return tm_now_();
}

int64_t TolvLogger::DeviceSeconds() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return tm_now_() - config_.time_base + clock_shift_;
}

// The shift set by function 6 moves record indices as well. With the Tm at first_record_tm + 9030,
// the peak file gives 9030 / 900 = 10 and the minute file 150.
int64_t TolvLogger::NewestIndex(int file) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  int64_t since = NowTm() + clock_shift_ - config_.first_record_tm;
  return since < 0 ? -1 : since / Period(file);
}

int TolvLogger::Slots(int file) const {
  if (GivenRing(file)) return static_cast<int>(config_.peak_ring.size());
  return file == 0 ? config_.peak_slots : config_.minute_slots;
}

int TolvLogger::CurrentSlot(int file) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // The largest Tm wins and equal ones keep the lowest slot, so a ring of zeros reports slot 1.
  if (GivenRing(file)) {
    int newest = 1;
    for (int slot = 1; slot <= Slots(file); ++slot) {
      if (config_.peak_ring[slot - 1] > config_.peak_ring[newest - 1]) newest = slot;
    }
    return newest;
  }
  // Index 10 in a ring of 4 lies in slot 10 % 4 + 1 = 3; before the first record, slot 1 is
  // reported.
  int64_t newest = NewestIndex(file);
  return newest < 0 ? 1 : static_cast<int>(newest % Slots(file)) + 1;
}

int64_t TolvLogger::IndexAt(int file, int slot) {
  if (GivenRing(file)) {
    if (slot < 1 || slot > Slots(file) || config_.peak_ring[slot - 1] == 0) return -1;
    return slot - 1;
  }
  int64_t newest = NewestIndex(file);
  int slots = Slots(file);
  if (newest < 0 || slot < 1 || slot > slots) return -1;
  // The outer modulo turns C++'s negative remainder into a distance back. With newest 10 and 4
  // slots, slot 1 goes back 2 to index 8 and slot 4 goes back 3 to index 7; while the ring is not
  // yet full, the result can fall below zero, which callers read as not written.
  int64_t back = ((newest - (slot - 1)) % slots + slots) % slots;
  return newest - back;
}

int64_t TolvLogger::RecordTm(int file, int slot) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (GivenRing(file)) return IndexAt(file, slot) < 0 ? 0 : config_.peak_ring[slot - 1];
  int64_t k = IndexAt(file, slot);
  return k < 0 ? 0 : config_.first_record_tm + k * Period(file);
}

int TolvLogger::ValueWidth(int file) const {
  const std::string& f = config_.firmware;
  if (f.find("1.13") != std::string::npos || f.find("1.14") != std::string::npos) {
    return file == 0 ? 5 : 4;
  }
  return 10;
}

// Input 1 at minute index 150 gives 1000 + 150 = 1150; a first counter of 9999 at index 2 in width
// 4 gives 10001 % 10000 = 1.
int64_t TolvLogger::Counter(int i, int64_t k, int width) const {
  const auto first = config_.first_counters.find(i);
  const int64_t start = first == config_.first_counters.end() ? i * 1000 : first->second;
  return (start + k) % PowerOfTen(width);
}

// An unwritten slot yields zeros in every field but still carries a sum. In a given ring the index
// is the slot less one, so counters there run i * 1000 + slot - 1.
std::string TolvLogger::RecordData(int file, int slot) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  int64_t k = IndexAt(file, slot);
  int width = ValueWidth(file);
  std::string data = ZeroPadded(k < 0 ? 0 : RecordTm(file, slot) - config_.time_base, 10);
  const bool corrupt = file == 0 && corrupt_peak_slots_.count(slot) != 0;
  for (int i = 1; i <= config_.inputs; ++i) {
    const int64_t value = corrupt && i == 1 ? PowerOfTen(width) - 1 : Counter(i, k, width);
    data += ZeroPadded(k < 0 ? 0 : value, width);
  }
  return data + DecimalSum(data, 5) + " ";
}

std::string TolvLogger::CurrentData(int file) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Slot 0 shows the counters of the record after the newest, index 0 before the first record.
  const int64_t k = NewestIndex(file) + 1;
  const int width = ValueWidth(file);
  std::string data = ZeroPadded(DeviceSeconds(), 10);
  for (int i = 1; i <= config_.inputs; ++i) {
    data += ZeroPadded(Counter(i, k, width), width);
  }
  return data + DecimalSum(data, 5) + " ";
}

std::string TolvLogger::OperatingHoursSettings() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return operating_hours_;
}

int TolvLogger::AnsweredRequests() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return answered_;
}

std::vector<std::string> TolvLogger::DataHeard(int function) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return data_heard_[function];
}

bool TolvLogger::AnswerData(int function, int file, const std::string& data, std::string& answer) {
  switch (function) {
    case 1:
      // Input modules less one: 16 inputs give 1.
      answer = ZeroPadded(CurrentSlot(1), 8) + ZeroPadded(config_.inputs / 8 - 1, 8) +
               ZeroPadded(config_.minute_slots, 8) + ZeroPadded(Slots(0), 8) +
               ZeroPadded(CurrentSlot(0), 8);
      return true;
    case 8:
      answer = config_.firmware + ";" + config_.serial + ";0;" + std::to_string(DeviceSeconds());
      return true;
    case 9: {
      if (file != 0 && file != 1) return false;
      int slot = 0;
      try {
        // std::stoi reads a leading number and ignores what follows; text without one keeps the
        // logger silent.
        slot = std::stoi(data);
      } catch (...) {
        return false;
      }
      if (slot == 0) {
        answer = CurrentData(file);
        return true;
      }
      if (slot < 1 || slot > Slots(file)) {
        answer = "FALSCHE ADRESSE";
        return true;
      }
      answer = RecordData(file, slot);
      return true;
    }
    case 6: {
      // "yyyymmddhhnnss" and the device seconds right-aligned in 10 characters.
      if (data.size() < 24) return false;
      try {
        int64_t wanted = std::stoll(data.substr(14, 10));
        // The difference to the present clock accumulates, so DeviceSeconds returns the wanted
        // value right after.
        clock_shift_ += wanted - DeviceSeconds();
      } catch (...) {
        return false;
      }
      answer = " OK";
      return true;
    }
    case 17: {
      operating_hours_ = data;
      answer = " OK";
      return true;
    }
    default:
      return false;
  }
}

void TolvLogger::Receive(std::string_view bytes, PeerClock::time_point, Sink& sink) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  buffer_.append(bytes);
  for (const TolvRequest& request : TakeTolvRequests(buffer_)) {
    // Dropped requests are neither recorded nor take a fault. Any other request takes the next
    // fault even when AnswerData then stays silent.
    if (request.node != config_.node || !request.checksum_ok) continue;
    data_heard_[request.function].push_back(request.data);
    Fault fault = faults_.Take();
    std::string data;
    int file = request.file;
    if (fault.kind == FaultKind::kOtherAddress && request.function == 9) {
      int slot = std::atoi(request.data.c_str());
      // Function 9 answers the next slot instead and keeps its node: slot 4 of 4 answers slot 1.
      if (!AnswerData(9, file, std::to_string(slot % Slots(file) + 1), data)) continue;
    } else if (!AnswerData(request.function, file, request.data, data)) {
      continue;
    }
    long node = config_.node;
    int shift = 0;
    if (fault.kind == FaultKind::kOtherAddress && request.function != 9) node += 1;
    if (fault.kind == FaultKind::kErrorWord) data = fault.word;
    if (fault.kind == FaultKind::kBadChecksum) {
      shift = 1;
      // A record answer also gets a wrong inner sum. The data ends in the five-digit sum and a
      // blank, and 9 wraps to 0 so the field stays a digit.
      if (request.function == 9 && data.size() >= 6) {
        std::string& sum = data;
        size_t at = sum.size() - 2;  // last digit of the record sum
        sum[at] = sum[at] == '9' ? '0' : static_cast<char>(sum[at] + 1);
      }
    }
    std::string answer = TolvAnswerFrame(config_.installation, node, request.function, file,
                                         request.number, data, shift);
    ++answered_;
    Deliver(fault, request.frame, answer, config_.answer_delay, sink);
  }
}

// Keeps bytes from before a drop from joining those after it.
void TolvLogger::LineDropped() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  buffer_.clear();
}

}  // namespace peers
