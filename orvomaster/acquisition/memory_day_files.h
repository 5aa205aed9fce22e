#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// "Read All" of the single-collector panel: a collector's peak records read one memory position
// after the other over its open link and appended as text lines to its day files; the raw
// table is not touched.
namespace orvo {

// The walk over the memory ring of `memory_size` positions (1 follows the last) from `start`
// to `end`. It ends on `end`, or after one full round of the ring when `end` lies outside it
// (0 or above the size); a ring of size 0 gives position 1 once.
class MemoryRingWalk {
 public:
  MemoryRingWalk(int32_t start, int32_t end, int32_t memory_size);
  // The next position into `position`; false once the walk has ended.
  bool Next(int32_t& position);
  // Positions given so far.
  int32_t count() const { return count_; }

 private:
  int32_t position_;
  int32_t end_;
  int32_t memory_size_;
  int32_t rounds_limit_;
  int32_t count_ = 0;
  bool done_ = false;
};

// Where "Read All" starts and ends: the oldest and newest stored peak positions, or, when both
// are 0, the last read position and the end position of memory file 0.
struct MemoryReadSpan {
  int32_t start = 0;
  int32_t end = 0;
};
MemoryReadSpan ReadAllSpan(const TolvTyp& record);

// The working copy "Read All" reads with: `record` with a slave version "3.0" written "2,1"
// and the error and send counts at 0.
TolvTyp ReadAllWorkingCopy(const TolvTyp& record);

// The day-file line of a record read at `position`: node, "0", inputs plus analog inputs, the
// time-base flag as Boolean text, the position, the corrected time (record Tm plus clock
// difference), the values of the inputs, the corrected time as date text, an empty field and
// the record's own time as date text; every field closed by ";".
std::string ReadAllRecordLine(const TolvTyp& record, int32_t position,
                              const std::vector<int32_t>& values);

// The line of a position that could not be read: the count of positions tried and "Fehler".
std::string ReadAllFailureLine(int32_t count);

// Reads the memory of `record` (the working copy; link open) from ReadAllSpan on, two retries
// per position, and appends a line per position to the day file of the corrected time of the
// last record read (DatenPath + name + "\" + name + "_0_yymmdd.txt"); lines before the first
// record read find no file and only set LetzterFehler. `progress` gets "Lese <count> von
// <memory size>  <date>" after each record read. AbbruchAlle "Abbrechen" ends the read after
// the position in hand. Result: the number of positions tried.
int32_t ReadAllIntoDayFiles(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                            TolvTyp& record,
                            const std::function<void(const std::string&)>& progress);

}  // namespace orvo
