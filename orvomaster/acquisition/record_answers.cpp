#include "orvomaster/acquisition/record_answers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "orvomaster/acquisition/raw_record_rules.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

std::string Text(int64_t number) { return std::to_string(number); }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// A number as devices write it: an optional sign, digits with an optional decimal point, an
// optional exponent, nothing else. False for anything else and for values past a Double.
bool DeviceNumber(std::string_view text, double& value) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return false;
  if (negative) value = -value;
  return true;
}

// A number as people write it into a file (German or Swiss separators), read as ZahlAusText
// reads it; false when ZahlAusText would only make a 0 of it.
bool WrittenNumber(std::string_view text, double& value) {
  const std::string_view trimmed = Trimmed(text);
  if (trimmed.empty()) return false;
  // Digits with at most a decimal comma, as the program's own files hold them, read directly.
  const size_t comma = trimmed.find(',');
  if (trimmed.size() < 64 && trimmed.find_first_of(".'eEdD&") == std::string_view::npos &&
      (comma == std::string_view::npos || trimmed.find(',', comma + 1) == std::string_view::npos)) {
    char point[64];
    trimmed.copy(point, trimmed.size());
    if (comma != std::string_view::npos) point[comma] = '.';
    if (DeviceNumber(std::string_view(point, trimmed.size()), value)) return true;
  }
  const std::string plain = vb::Replace(std::string(trimmed), "'", "");
  if (!vb::IsNumeric(vb::Variant(plain)) &&
      !vb::IsNumeric(vb::Variant(vb::Replace(plain, ",", ".")))) {
    return false;
  }
  value = ZahlAusText(vb::Variant(std::string(trimmed)));
  return std::isfinite(value);
}

// Appends a number as the raw record store reads it back (Val): digits and a decimal point,
// as few as give the same Double.
void AppendPlainNumber(std::string& text, double value) {
  char digits[400];
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed);
  if (error == std::errc()) {
    text.append(digits, end);
  } else {
    text += '0';
  }
}

// Lowers the number of values the store takes from a record (a station's file entry, else the
// collector's inputs) while it lives, so that a line holding fewer values than its entry
// names is stored with those, the other columns left empty; the record is as before after.
class StoredValueCount {
 public:
  StoredValueCount(TolvTyp& record, int32_t datei, int32_t count, bool lower)
      : record_(record), datei_(datei), lower_(lower) {
    if (!lower_) return;
    entry_ = record.HS_Datei[CheckedIndex(datei, kMaxHSDateiNr)].HS_AnzEing;
    inputs_ = record.AnzEing;
    if (IstZentrale(record)) {
      record.HS_Datei[datei].HS_AnzEing = count;
    } else {
      record.AnzEing = static_cast<int16_t>(count);
    }
  }
  ~StoredValueCount() {
    if (!lower_) return;
    record_.HS_Datei[datei_].HS_AnzEing = entry_;
    record_.AnzEing = inputs_;
  }
  StoredValueCount(const StoredValueCount&) = delete;
  StoredValueCount& operator=(const StoredValueCount&) = delete;

 private:
  TolvTyp& record_;
  int32_t datei_;
  bool lower_;
  int32_t entry_ = 0;
  int16_t inputs_ = 0;
};

}  // namespace

RecordAnswerRules LoggerAnswerRules(const TolvTyp& record) {
  RecordAnswerRules rules;
  rules.datei = 0;
  rules.time_kind = RawLineKind::kTm;
  rules.values = record.AnzEing + record.AnalogEingaenge;
  rules.long_values = true;
  rules.convert_registers = true;
  rules.interval = 900;
  rules.memory_size = record.AnzPeak;
  return rules;
}

bool AnswerRefused(AnswerVerdict verdict) {
  return verdict == AnswerVerdict::kIncomplete || verdict == AnswerVerdict::kBadValue ||
         verdict == AnswerVerdict::kMisplaced;
}

int32_t RawStoreCode(AnswerVerdict verdict) {
  switch (verdict) {
    case AnswerVerdict::kRefused:
      return -1;
    case AnswerVerdict::kPresent:
      return -2;
    case AnswerVerdict::kNotWritten:
      return -3;
    default:
      return 0;
  }
}

AnswerVerdict RecordAnswers::Refused(AnswerVerdict verdict, std::string reason) {
  ++refusals_;
  reason_ = std::move(reason);
  return verdict;
}

AnswerVerdict RecordAnswers::Refuse(int32_t position, AnswerVerdict verdict,
                                    const std::string& reason) {
  if (position != judged_position_) refusals_ = 0;
  judged_position_ = position;
  jumped_ = false;
  return Refused(verdict, "Satz auf Pos " + Text(position) + " abgewiesen : " + reason);
}

AnswerVerdict RecordAnswers::Judge(const TolvTyp& record, int32_t position,
                                   const std::string& line) {
  return Judge(record, position, TextFields(line, ";"));
}

AnswerVerdict RecordAnswers::Judge(const TolvTyp& record, int32_t position,
                                   const std::vector<std::string>& fields) {
  jumped_ = false;
  if (position != judged_position_) refusals_ = 0;
  judged_position_ = position;
  const TolvHSDatei& h = record.HS_Datei[CheckedIndex(rules_.datei, kMaxHSDateiNr)];
  double time = 0;
  const std::string time_field = RawLineField(fields, h.HS_SpalteTm);
  if (!DeviceNumber(time_field, time) ||
      !RoundsToLong(time + RawLineTimeBase(record, rules_.time_kind))) {
    return Refused(AnswerVerdict::kBadValue,
                   "Satz auf Pos " + Text(position) + " : Zeit ungültig : " + time_field);
  }
  line_tm_ = static_cast<Tm>(std::nearbyint(time + RawLineTimeBase(record, rules_.time_kind)));
  // A line cut short is refused as such, whatever its cut time says.
  const AnswerVerdict values = JudgeValues(record, position, fields);
  if (values != AnswerVerdict::kFits) return values;
  if (line_tm_ + rules_.offset < rules_.earliest) return AnswerVerdict::kUnwritten;
  return JudgeTime(position, line_tm_);
}

AnswerVerdict RecordAnswers::JudgeValues(const TolvTyp& record, int32_t position,
                                         const std::vector<std::string>& fields) {
  const TolvHSDatei& h = record.HS_Datei[CheckedIndex(rules_.datei, kMaxHSDateiNr)];
  // The fields the store reads the values from.
  const int32_t first = h.HS_SpalteStartEing + RawValueShift(record, rules_.datei, fields.size());
  int32_t count = std::max(rules_.values, 0);
  if (rules_.check_field_last) {
    const int32_t named = count;
    count = std::max(count, rules_.inserted_values);
    const int64_t before_check = static_cast<int64_t>(fields.size()) - 1 - first;
    count = static_cast<int32_t>(std::clamp<int64_t>(before_check, 0, count));
    // Values past those the entry names that the reply leaves empty at its end are values it
    // does not send, not missing ones.
    while (count > named && Trimmed(RawLineField(fields, first + count - 1)).empty()) --count;
  }
  values_held_ = count;
  // On the shifted layout the store writes input 64 as 0, whatever its field holds.
  const auto written = [&](int32_t k) { return !(first != h.HS_SpalteStartEing && k == 63); };
  int32_t present = 0;
  for (int32_t k = 0; k < count; ++k) {
    if (!written(k) || !Trimmed(RawLineField(fields, first + k)).empty()) ++present;
  }
  if (present < count) {
    return Refused(AnswerVerdict::kIncomplete, "Satz unvollständig auf Pos " + Text(position) +
                                                   " : " + Text(present) + " von " + Text(count) +
                                                   " Werten");
  }
  // The line again with each value as the number it was read as (values people wrote).
  numbers_.assign(static_cast<size_t>(count), 0.0);
  for (int32_t k = 0; k < count; ++k) {
    if (!written(k)) continue;
    const std::string& text = RawLineField(fields, first + k);
    double value = 0;
    const bool number =
        rules_.written_numbers ? WrittenNumber(text, value) : DeviceNumber(text, value);
    if (!number || (rules_.long_values && !RoundsToLong(value))) {
      return Refused(AnswerVerdict::kBadValue, "Satz auf Pos " + Text(position) +
                                                   " : Wert ungültig in Eingang " + Text(k + 1) +
                                                   " : " + text);
    }
    numbers_[static_cast<size_t>(k)] = value;
  }
  if (rules_.written_numbers) {
    plain_.clear();
    plain_fields_.resize(fields.size());
    for (size_t f = 0; f < fields.size(); ++f) {
      const int64_t k = static_cast<int64_t>(f) - first;
      std::string& field = plain_fields_[f];
      if (k >= 0 && k < count && written(static_cast<int32_t>(k))) {
        field.clear();
        AppendPlainNumber(field, numbers_[static_cast<size_t>(k)]);
      } else {
        field = fields[f];
      }
      plain_ += field;
      plain_ += ';';
    }
  }
  return AnswerVerdict::kFits;
}

int64_t RecordAnswers::StepsFromNeighbour(int32_t position) const {
  int64_t steps = static_cast<int64_t>(position) - neighbour_position_;
  if (steps < 0 && rules_.memory_size > 0) steps += rules_.memory_size;
  return steps;
}

AnswerVerdict RecordAnswers::JudgeTime(int32_t position, Tm tm) {
  // Only an answer for the neighbour's own position or the one directly behind it is judged:
  // after a jump of the reading the records between are unknown.
  const int64_t steps = neighbour_position_ == 0 ? -1 : StepsFromNeighbour(position);
  bool jumped = false;
  if (rules_.interval > 0 && (steps == 0 || steps == 1)) {
    const int64_t expected = static_cast<int64_t>(neighbour_tm_) + steps * rules_.interval;
    const std::string times = " : Tm = " + Text(tm) + " erwartet " + Text(expected) + " nach Pos " +
                              Text(neighbour_position_);
    if (tm != expected) {
      if (doubted_position_ != position || doubted_tm_ != tm) {
        doubted_position_ = position;
        doubted_tm_ = tm;
        return Refused(AnswerVerdict::kMisplaced,
                       "Satz auf Pos " + Text(position) + " passt nicht zur Pos" + times);
      }
      // The same record twice: the device holds it there.
      jumped = true;
      jump_text_ = "Zeit des Loggers springt auf Pos " + Text(position) + times;
    }
  }
  Known(position, tm);
  jumped_ = jumped;
  return AnswerVerdict::kFits;
}

void RecordAnswers::Known(int32_t position, Tm tm) {
  neighbour_position_ = position;
  neighbour_tm_ = tm;
  doubted_position_ = 0;
  doubted_tm_ = 0;
  refusals_ = 0;
}

AnswerVerdict RecordAnswers::Store(platform::db::Recordset& recordset, TolvTyp& record,
                                   const std::string& line, double offset) {
  int32_t tm = 0;
  if (!also_stored_.empty()) {
    // The Tm the store gives the row.
    const TolvHSDatei& h = record.HS_Datei[CheckedIndex(rules_.datei, kMaxHSDateiNr)];
    try {
      tm = vb::CLng(vb::Variant(offset + (RawLineNumber(line, h.HS_SpalteTm) +
                                          RawLineTimeBase(record, rules_.time_kind))));
    } catch (const std::exception&) {
      // A time the store cannot take either: its own refusal follows.
    }
    if (also_stored_.count(tm) != 0) return AnswerVerdict::kPresent;
  }
  const StoredValueCount held(record, rules_.datei, values_held_, FewerValuesHeld());
  // An inserted row takes the values the line holds up to inserted_values, whatever the entry
  // names; every other row as many as the store's count, lowered above.
  std::optional<int32_t> inserted;
  if (rules_.check_field_last && rules_.inserted_values > 0) {
    inserted = std::min(values_held_, rules_.inserted_values);
  }
  switch (ADO_RohdatensatzSpeichern(recordset, record, line, rules_.datei, offset, false,
                                    rules_.convert_registers, rules_.time_kind, inserted)) {
    case 0:
      if (!also_stored_.empty()) also_stored_.insert(tm);
      return AnswerVerdict::kStored;
    case -1:
      return AnswerVerdict::kRefused;
    case -2:
      return AnswerVerdict::kPresent;
    default:
      return AnswerVerdict::kNotWritten;
  }
}

AnswerVerdict RecordAnswers::Take(platform::db::Recordset& recordset, TolvTyp& record,
                                  int32_t position, const std::string& line, double offset) {
  const AnswerVerdict verdict = Judge(record, position, line);
  if (verdict != AnswerVerdict::kFits) return verdict;
  return Store(recordset, record, rules_.written_numbers ? plain_ : line, offset);
}

AnswerVerdict RecordAnswers::Insert(RawRowInserter& inserter, TolvTyp& record,
                                    const std::vector<std::string>& fields, double offset) const {
  RawRow row;
  const StoredValueCount held(record, rules_.datei, values_held_, FewerValuesHeld());
  const int32_t made = RawRowOfLine(record, fields, rules_.datei, offset, rules_.convert_registers,
                                    rules_.time_kind, row);
  if (made == -1) return AnswerVerdict::kRefused;
  if (made != 0) return AnswerVerdict::kNotWritten;
  if (inserter.Holds(row.tm)) return AnswerVerdict::kPresent;
  try {
    inserter.Insert(row, rules_.datei);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return AnswerVerdict::kNotWritten;
  }
  return AnswerVerdict::kStored;
}

AnswerVerdict RecordAnswers::Take(RawRowInserter& inserter, TolvTyp& record, int32_t position,
                                  const std::vector<std::string>& fields, double offset) {
  const AnswerVerdict verdict = Judge(record, position, fields);
  if (verdict != AnswerVerdict::kFits) return verdict;
  return Insert(inserter, record, rules_.written_numbers ? plain_fields_ : fields, offset);
}

std::string RecordAnswers::SkipText(int32_t position) const {
  return "Pos " + Text(position) + " übersprungen nach " + Text(refusals_) +
         " abgewiesenen Antworten";
}

}  // namespace orvo
