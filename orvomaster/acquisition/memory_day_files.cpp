/*
 * Reads a collector's peak memory position by position into text day files. ReadAllSpan picks
 * where to start and end, and MemoryRingWalk steps through the ring between them.
 * ReadAllIntoDayFiles reads each position and formats it with ReadAllRecordLine, or with
 * ReadAllFailureLine when the read fails. It appends each line to the day file named from the last
 * successful read's corrected time.
 */
#include "orvomaster/acquisition/memory_day_files.h"

#include <algorithm>

#include "orvomaster/acquisition/logger_readout_rules.h"
#include "orvomaster/acquisition/raw_record_files.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/devices/protocol_grid_day_file.h"
#include "orvomaster/devices/record_reads.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/culture.h"
#include "platform/vb/format_date.h"

namespace orvo {
namespace {

// Element 0 of the values holds the record's Tm, elements 1 to 96 the inputs.
constexpr size_t kValueCount = 97;

std::string DateText(Tm tm) { return platform::vb::GeneralDateText(TmToDateTage(tm)); }

}  // namespace

// position_ starts one before start so the first Next lands on start; starts of 0 and 1 both begin
// at 0, whose successor is 1. rounds_limit_ is at least 1 so a ring of size 0 still yields one
// position.
MemoryRingWalk::MemoryRingWalk(int32_t start, int32_t end, int32_t memory_size)
    : position_(std::max(start - 1, 0)),
      end_(end),
      memory_size_(memory_size),
      rounds_limit_(std::max(memory_size, 1)) {}

bool MemoryRingWalk::Next(int32_t& position) {
  if (done_) return false;
  ++count_;
  position_ = NextMemoryPosition(position_, memory_size_);
  // done_ is set after the position is handed out, so the end position itself is still returned;
  // start 7 and end 7 give 7 once.
  done_ = position_ == end_ || count_ >= rounds_limit_;
  position = position_;
  return true;
}

MemoryReadSpan ReadAllSpan(const TolvTyp& record) {
  if (record.PeakDatenVonSpeicherPlatz == 0 && record.PeakAktSpeicherPlatz == 0) {
    return {record.HS_Datei[0].HS_PosLastRead, record.HS_Datei[0].HS_PosBis};
  }
  return {record.PeakDatenVonSpeicherPlatz, record.PeakAktSpeicherPlatz};
}

TolvTyp ReadAllWorkingCopy(const TolvTyp& record) {
  TolvTyp copy = record;
  if (copy.SlaveVersion == "3.0") copy.SlaveVersion = "2,1";
  copy.AnzFehler = 0;
  copy.AnzSend = 0;
  return copy;
}

std::string ReadAllRecordLine(const TolvTyp& record, int32_t position,
                              const std::vector<int32_t>& values) {
  const platform::vb::Culture& culture = platform::vb::CurrentCulture();
  // An empty values vector gives an own time of 0.
  const Tm own = values.empty() ? 0 : values[0];
  const Tm corrected = own + record.TimeDiff;
  std::string line = record.KNOTENADR.str() + ";0;" +
                     std::to_string(record.AnzEing + record.AnalogEingaenge) + ";" +
                     (record.TmIstMEZ != 0 ? culture.true_text : culture.false_text) + ";" +
                     std::to_string(position) + ";" + std::to_string(corrected) + ";";
  const int32_t highest = static_cast<int32_t>(values.size()) - 1;
  for (int32_t i = 1; i <= record.AnzEing; ++i) {
    line += std::to_string(values[CheckedIndex(i, highest)]) + ";";
  }
  return line + DateText(corrected) + ";;" + DateText(own) + ";";
}

std::string ReadAllFailureLine(int32_t count) { return std::to_string(count) + ";Fehler"; }

int32_t ReadAllIntoDayFiles(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                            TolvTyp& record,
                            const std::function<void(const std::string&)>& progress) {
  const MemoryReadSpan span = ReadAllSpan(record);
  MemoryRingWalk walk(span.start, span.end, record.AnzPeak);
  std::string day_file;
  int32_t position = 0;
  while (walk.Next(position)) {
    std::vector<int32_t> values(kValueCount, 0);
    std::string line;
    // Status 0 means the record was read, and only then does the day file change. A failed
    // position therefore appends to the file of the last successful read, and before any success
    // day_file is empty.
    if (Tolv_LesePosAllgemein(comm, tcp, record, 0, position, values, 2, false) == 0) {
      // With TimeDiff 3600, a record at 23:00 on the 1st is corrected to midnight of the 2nd and
      // goes to the 2nd's file.
      Tm corrected = values[0] + record.TimeDiff;
      day_file = ADO_GetTagesDateiName(platform::vb::Variant(TmToDateTage(corrected)),
                                       record.iername, DatenPath, platform::vb::Variant(0));
      if (progress) {
        progress("Lese " + std::to_string(walk.count()) + " von " + std::to_string(record.AnzPeak) +
                 "  " + DateText(corrected));
      }
      line = ReadAllRecordLine(record, position, values);
    } else {
      line = ReadAllFailureLine(walk.count());
    }
    ADO_TextAnDateiAnhaengen(day_file, line);
    // Checked after appending, so the position in hand is written before the cancel takes effect.
    if (AbbruchAlle == "Abbrechen") break;
  }
  return walk.count();
}

}  // namespace orvo
