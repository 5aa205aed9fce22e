#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace peers {

// One stored record of a station's memory file: its station time (seconds since 01.01.1980;
// 0 marks an empty position) and its values.
struct StationRecord {
  long long station_time = 0;
  std::vector<long long> values;
};

// The memory files of a simulated Quelm station, each a ring of positions 1 to its size, and
// the two requests that reach them: the file information ("g0;nn;;": count, newest and oldest
// position, their station times) and the record read ("r0;n;position;;": the position, the
// station time and the values, station time 0 for an empty position). A file never set up
// answers the information with a count of 0. Guarded by its own lock, since tests add
// records while the server answers.
class StationMemory {
 public:
  // Makes file `number` an empty ring of `size` positions.
  void SetFile(int number, int size);
  // Stores a record behind the newest one (position 1 after the last), overwriting the oldest
  // once the ring is full; its position.
  int Add(int number, long long station_time, std::vector<long long> values = {});
  // Replaces what position `position` of file `number` holds, ring bounds unchanged.
  void Put(int number, int position, StationRecord record);
  // The record at a position (station time 0 when empty or unknown).
  StationRecord At(int number, int position);
  // Newest and oldest position of a file (0 when empty).
  int Newest(int number);
  int Oldest(int number);
  // A position the station never answers (silence), until cleared by Put.
  void MakeUnreadable(int number, int position);
  // The next `times` record reads answer the position after the one asked.
  void AnswerOtherPosition(int times);
  // Position `position` of file `number` answers `text` for its value `value` (from 1), a
  // corrupt field, until cleared by Put.
  void SetValueText(int number, int position, int value, std::string text);

  // The answer fields of a "g0" or "r0" request (`body` after the address, "x" left off);
  // false when it is neither or the station stays silent.
  bool Answer(const std::string& command, const std::string& body,
              std::vector<std::string>& fields);

 private:
  struct File {
    std::vector<StationRecord> records;  // position p at records[p - 1]
    int newest = 0;
    int count = 0;
  };
  int OldestOf(const File& file) const;

  std::mutex mutex_;
  std::map<int, File> files_;
  std::set<std::pair<int, int>> unreadable_;
  std::map<std::pair<int, int>, std::pair<int, std::string>> value_texts_;
  int other_position_ = 0;
};

}  // namespace peers
