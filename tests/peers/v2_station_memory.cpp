/*
 * Keeps each memory file of a simulated Quelm station as a ring of numbered positions and turns
 * "g0" and "r0" request bodies into answer fields. Add advances the ring, OldestOf derives the
 * oldest position from the newest one and the count, and Answer reads the same rings under the
 * same lock that the setters take. Marks for silent positions, corrupt value texts and shifted
 * reads are kept apart from the records, keyed by file and position, and Put clears the first two.
 */
#include "tests/peers/v2_station_memory.h"

#include <cstdio>

namespace peers {

// Replacing the whole File also resets newest and count to 0, so any records already in that file
// are forgotten.
void StationMemory::SetFile(int number, int size) {
  std::lock_guard<std::mutex> lock(mutex_);
  File file;
  file.records.resize(size);
  files_[number] = std::move(file);
}

int StationMemory::Add(int number, long long station_time, std::vector<long long> values) {
  std::lock_guard<std::mutex> lock(mutex_);
  File& file = files_[number];
  // A file never set up (files_[] has just created it with no positions) or of size 0 stores
  // nothing and reports position 0.
  if (file.records.empty()) return 0;
  const int size = static_cast<int>(file.records.size());
  // Steps 1, 2, ..., size, then back to 1: in a ring of 3 the newest goes 0→1→2→3→1, so the fourth
  // record overwrites position 1.
  file.newest = file.newest % size + 1;
  // The count stops at the size, which lets OldestOf tell a full ring from a partly filled one.
  if (file.count < size) ++file.count;
  file.records[file.newest - 1] = StationRecord{station_time, std::move(values)};
  return file.newest;
}

void StationMemory::Put(int number, int position, StationRecord record) {
  std::lock_guard<std::mutex> lock(mutex_);
  File& file = files_[number];
  // Positions are 1-based and out-of-range ones are ignored, but files_[] has still added an empty
  // file for an unknown number.
  if (position < 1 || position > static_cast<int>(file.records.size())) return;
  file.records[position - 1] = std::move(record);
  // A stored record ends both the silence and the corrupt text set for that position.
  unreadable_.erase({number, position});
  value_texts_.erase({number, position});
}

StationRecord StationMemory::At(int number, int position) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = files_.find(number);
  if (found == files_.end() || position < 1 ||
      position > static_cast<int>(found->second.records.size())) {
    return {};
  }
  return found->second.records[position - 1];
}

int StationMemory::OldestOf(const File& file) const {
  if (file.count == 0) return 0;
  const int size = static_cast<int>(file.records.size());
  // The oldest is count − 1 positions behind the newest, wrapped: size 3, newest 1, count 3 gives
  // (1 − 3 + 3) % 3 + 1 = 2; newest 2, count 2 gives 1.
  return (file.newest - file.count + size) % size + 1;
}

int StationMemory::Newest(int number) {
  std::lock_guard<std::mutex> lock(mutex_);
  // files_[] inserts an empty file for an unknown number, which then answers 0 here and in Oldest.
  return files_[number].newest;
}

int StationMemory::Oldest(int number) {
  std::lock_guard<std::mutex> lock(mutex_);
  return OldestOf(files_[number]);
}

void StationMemory::MakeUnreadable(int number, int position) {
  std::lock_guard<std::mutex> lock(mutex_);
  unreadable_.insert({number, position});
}

void StationMemory::SetValueText(int number, int position, int value, std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  value_texts_[{number, position}] = {value, std::move(text)};
}

void StationMemory::AnswerOtherPosition(int times) {
  std::lock_guard<std::mutex> lock(mutex_);
  other_position_ = times;
}

bool StationMemory::Answer(const std::string& command, const std::string& body,
                           std::vector<std::string>& fields) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (command == "g0") {
    int number = 0;
    // The file number is read as decimal, so "g0;04;;" asks for file 4; a body that does not parse
    // gets no answer.
    if (std::sscanf(body.c_str(), "g0;%d;", &number) != 1) return false;
    auto found = files_.find(number);
    // An unknown or still empty file answers five zeros rather than staying silent.
    if (found == files_.end() || found->second.count == 0) {
      fields = {"0", "0", "0", "0", "0"};
      return true;
    }
    const File& file = found->second;
    const int oldest = OldestOf(file);
    fields = {std::to_string(file.count), std::to_string(file.newest), std::to_string(oldest),
              std::to_string(file.records[file.newest - 1].station_time),
              std::to_string(file.records[oldest - 1].station_time)};
    return true;
  }
  if (command == "r0") {
    int number = 0;
    int position = 0;
    if (std::sscanf(body.c_str(), "r0;%d;%d;", &number, &position) != 2) return false;
    // The silence mark is checked against the position asked, before any shift below.
    if (unreadable_.count({number, position})) return false;
    auto found = files_.find(number);
    if (found == files_.end()) return false;
    const File& file = found->second;
    const int size = static_cast<int>(file.records.size());
    if (position < 1 || position > size) return false;
    // Each shifted read uses up one of the times AnswerOtherPosition set, and the position after
    // the last one is 1; reads stopped above do not use one up.
    if (other_position_ > 0) {
      --other_position_;
      position = position % size + 1;
    }
    const StationRecord& record = file.records[position - 1];
    fields = {std::to_string(position), std::to_string(record.station_time)};
    for (long long value : record.values) fields.push_back(std::to_string(value));
    // Value v (from 1) sits at fields[v + 1], behind position and time; a text for a value the
    // record lacks is not sent. The lookup uses the answered position, not the asked one.
    const auto text = value_texts_.find({number, position});
    if (text != value_texts_.end() && text->second.first >= 1 &&
        static_cast<size_t>(text->second.first) + 1 < fields.size()) {
      fields[static_cast<size_t>(text->second.first) + 1] = text->second.second;
    }
    return true;
  }
  return false;
}

}  // namespace peers
