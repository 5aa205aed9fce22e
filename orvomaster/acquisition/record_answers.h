#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orvomaster/acquisition/raw_record_store.h"
#include "orvomaster/acquisition/raw_row_inserter.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/recordset.h"

// The one step through which every road brings device records into a raw table (the logger
// and station readouts, the memory re-read, the imports of day files and of recorded answers):
// a record line is judged as the answer for the position asked (complete, every value a
// number in range, a slot that was written, its time fitting the position) and, when sound,
// stored with the duplicate test. A rule mended here holds for every road; the roads differ
// only in the settings of RecordAnswerRules.
namespace orvo {

// What one road does differently.
struct RecordAnswerRules {
  // Memory file the rows are stored under; HS_Datei(datei) of the record places the fields.
  int32_t datei = 0;
  // What the line's time field holds.
  RawLineKind time_kind = RawLineKind::kTm;
  // Values a complete record holds (from HS_SpalteStartEing on); 0: not judged.
  int32_t values = 0;
  // Every value a whole number within the Long range (counters); else any finite number.
  bool long_values = true;
  // Values as people write them (German or Swiss separators, ZahlAusText) rather than as
  // devices send them (a decimal point, Val).
  bool written_numbers = false;
  // Registers of ModVarTyp 2 and 3 in file 0 read as IEEE 754 singles when stored.
  bool convert_registers = true;
  // Seconds between the records of neighbouring positions; 0: the records come at events and
  // their times are not judged against each other.
  int32_t interval = 0;
  // Positions of the memory ring, so that neighbours are counted across its end; 0: no ring.
  int32_t memory_size = 0;
  // A record time before this marks a slot that was never written (its time with the offset
  // below added).
  Tm earliest = 1;
  // Seconds added to a line's time before it is judged against `earliest` (an import's
  // offset); the store gets its offset with each line.
  double offset = 0;
  // The line ends in the reply's check field (its checksum with the end mark), which is no
  // value: a line holding fewer values than `values` before it is judged and stored with the
  // values it holds, the columns it lacks left empty (a station sends fewer values than its
  // file list names).
  bool check_field_last = false;
  // With check_field_last, on a collector whose rows an INSERT of its own writes: the values
  // that INSERT takes from a line, as many as the line holds before its check field up to this
  // count (the collector's inputs, the columns of its table), whatever `values` names; those
  // past `values` are judged as the others. 0: as many as the store's own count.
  int32_t inserted_values = 0;
};

// The rules of the records of a logger's memory file 0 (Tolv, Kesk, Brask): every counter
// and analog value of `record` within the Long range, one quarter hour after the record of
// the position before, in a ring of AnzPeak positions.
RecordAnswerRules LoggerAnswerRules(const TolvTyp& record);

// What became of one answer.
enum class AnswerVerdict {
  kFits,        // judged sound: it may be stored
  kUnwritten,   // the slot holds no record (its time lies before the earliest)
  kIncomplete,  // fewer values than a record holds
  kBadValue,    // a value that is no number or lies out of range
  kMisplaced,   // its time does not fit the position asked: another position's record, or
                // the late copy of an earlier answer
  kStored,      // stored as a new row
  kPresent,     // a row with its Tm is stored already
  kRefused,     // the store refused it (record number 0, or an hour ahead of the PC clock)
  kNotWritten,  // the row could not be written (LetzterFehler says why)
};

// True for the verdicts that refuse the answer itself: the position is asked again, and
// skipped once its answers were refused RecordAnswers::kMostRefusals times.
bool AnswerRefused(AnswerVerdict verdict);

// The result code of ADO_RohdatensatzSpeichern that a store verdict stands for (0 stored,
// -1 refused, -2 present, -3 not written); 0 for the others.
int32_t RawStoreCode(AnswerVerdict verdict);

// The step for one reading or import: it remembers the last record taken, which is the
// neighbour the next answer's time is judged against, and the refusals of the position in
// hand.
class RecordAnswers {
 public:
  static constexpr int32_t kMostRefusals = 3;

  explicit RecordAnswers(const RecordAnswerRules& rules) : rules_(rules) {}

  // Judges `line` as the answer of `record` for `position`. With an interval, a record
  // whose time is not the neighbour's time plus one interval per position between them is
  // doubted (kMisplaced); the same time at the same position in the next answer is then
  // taken (the device really holds a gap or a clock step there: ConfirmedJump). A record
  // that fits becomes the neighbour of the next answer.
  AnswerVerdict Judge(const TolvTyp& record, int32_t position, const std::string& line);
  // The same for a line given as its fields (field 0 first).
  AnswerVerdict Judge(const TolvTyp& record, int32_t position,
                      const std::vector<std::string>& fields);
  // Counts an answer that the device read refused already (`verdict`, one of the refusing
  // ones) for `position`, with `reason` for the log line.
  AnswerVerdict Refuse(int32_t position, AnswerVerdict verdict, const std::string& reason);
  // Stores a line judged kFits into `recordset` (open on the raw table, holding the rows
  // the duplicate test must see) with `offset` seconds added to its time; of its values as
  // many as the last line judged holds (ValuesHeld), on an inserted row up to
  // inserted_values.
  AnswerVerdict Store(platform::db::Recordset& recordset, TolvTyp& record, const std::string& line,
                      double offset);
  // Tms the raw table holds beyond the rows of the recordset Store is given (a read over
  // positions stored long ago): the duplicate test of Store sees them too.
  void AlsoStored(std::unordered_set<int32_t> times) { also_stored_ = std::move(times); }
  // Judge, then Store what fits; values written by people are stored as the numbers they
  // were read as.
  AnswerVerdict Take(platform::db::Recordset& recordset, TolvTyp& record, int32_t position,
                     const std::string& line, double offset);
  // Stores a line judged kFits through `inserter` (an import of many rows), whose times are
  // the duplicate test; the row is made as the recordset store makes it.
  AnswerVerdict Insert(RawRowInserter& inserter, TolvTyp& record,
                       const std::vector<std::string>& fields, double offset) const;
  // Judge, then Insert what fits (values written by people as the numbers they were read as).
  AnswerVerdict Take(RawRowInserter& inserter, TolvTyp& record, int32_t position,
                     const std::vector<std::string>& fields, double offset);
  // A record known to lie at `position` with time `tm` (read to check where a reading
  // starts): the neighbour of the next answer.
  void Known(int32_t position, Tm tm);

  // True once the answers for the position last judged have been refused kMostRefusals
  // times: the caller skips that position.
  bool GiveUp() const { return refusals_ >= kMostRefusals; }
  // Why the last answer was refused ("Satz unvollständig auf Pos 5 : 3 von 8 Werten").
  const std::string& Reason() const { return reason_; }
  // The log line of a position given up.
  std::string SkipText(int32_t position) const;
  // The time of the last line judged: its time field plus the time base of the rules.
  Tm LineTm() const { return line_tm_; }
  // The values the last line judged holds of those the rules name (`values`, or
  // inserted_values where that is more), which Store and Insert write: fewer than `values`
  // (FewerValuesHeld) only with check_field_last.
  int32_t ValuesHeld() const { return values_held_; }
  bool FewerValuesHeld() const { return rules_.check_field_last && values_held_ < rules_.values; }
  // True when the last answer judged was taken because it brought the time doubted at the
  // answer before again: the device's clock jumps there. JumpText() is its log line.
  bool ConfirmedJump() const { return jumped_; }
  const std::string& JumpText() const { return jump_text_; }

 private:
  AnswerVerdict Refused(AnswerVerdict verdict, std::string reason);
  AnswerVerdict JudgeValues(const TolvTyp& record, int32_t position,
                            const std::vector<std::string>& fields);
  AnswerVerdict JudgeTime(int32_t position, Tm tm);
  // Positions from the neighbour forward to `position`, across the end of the ring.
  int64_t StepsFromNeighbour(int32_t position) const;

  RecordAnswerRules rules_;
  int32_t neighbour_position_ = 0;  // 0: none yet
  Tm neighbour_tm_ = 0;
  int32_t doubted_position_ = 0;  // the last answer doubted for its time (0: none)
  Tm doubted_tm_ = 0;
  int32_t judged_position_ = 0;
  int32_t refusals_ = 0;
  std::string reason_;
  Tm line_tm_ = 0;
  int32_t values_held_ = 0;
  bool jumped_ = false;
  std::string jump_text_;
  // The line judged last with its values as plain numbers (rules with written_numbers), as
  // text and as fields, and those values.
  std::string plain_;
  std::vector<std::string> plain_fields_;
  std::vector<double> numbers_;
  std::unordered_set<int32_t> also_stored_;
};

}  // namespace orvo
