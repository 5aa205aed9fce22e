#include "orvomaster/acquisition/raw_record_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvomaster/acquisition/raw_record_insert.h"
#include "orvomaster/acquisition/raw_record_row.h"
#include "orvomaster/acquisition/raw_record_rules.h"
#include "orvomaster/devices/quelm_station_time.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/foundation/value_arithmetic.h"
#include "platform/db/ado_enums.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// The value of input `i` (from 1) after the register conversion and the device rules; no
// value when the register lies outside 32 bits.
std::optional<double> InputValue(const TolvTyp& record, const RawRecordRules& rules, double raw,
                                 int32_t i, int32_t datei, bool umrechnen) {
  std::optional<double> value = raw;
  if (rules.swapped_float_inputs_24_25 && (i == 24 || i == 25)) {
    value = SingleAusRegister(raw, true);
  } else if (datei == 0 && umrechnen) {
    uint8_t typ = record.Eing[CheckedIndex(i, kMaxEingNr)].ModVarTyp;
    if (typ == 2 || typ == 3) value = SingleAusRegister(raw, false);
  }
  if (!value) return value;
  double v = *value;
  if (rules.hundreds_input_1_file_5 && i == 1 && datei == 5) {
    double whole = std::nearbyint(v);
    if (!(std::fabs(whole) < 9223372036854775808.0)) vb::Raise(vb::kErrOverflow);
    v = static_cast<double>(static_cast<int64_t>(whole) / 100 * 100);
  }
  if (rules.analog_file_3_on_v106 && record.SlaveVersion == "V1.06/V1.01" && datei == 3) {
    double out = 0;
    if (AnalogwertUmrechnen(i, v / 10, out) == 0) v = out * 10;
  }
  if (rules.wrap_input_9 && i == 9 && v > 1000) v -= 65536;
  return v;
}

// The yields of the store: the event loop is served as rows are written, but at most every
// few milliseconds, since an event-loop pass costs more than a row.
platform::ui::EventPacer& StoreEvents() {
  static platform::ui::EventPacer pacer;
  return pacer;
}

// The number value of a field as Val reads it; a field of plain digits (a sign, digits, a
// decimal point), as devices and the program write values, is read directly.
double FieldNumber(std::string_view field) {
  std::string_view digits = field;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  const bool plain = !digits.empty() && digits.front() != '.' &&
                     digits.find_first_not_of("0123456789.") == std::string_view::npos &&
                     digits.find('.') == digits.rfind('.');
  double value = 0;
  if (plain) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error == std::errc() && end == field.data() + field.size()) return value;
  }
  return vb::Val(field);
}

// The number of values a row takes: a station's own count for the file (a "Schalthandlungen"
// file at least 8, which the record keeps), else the collector's inputs.
int32_t ValueCount(TolvTyp& record, int32_t datei) {
  TolvHSDatei& h = record.HS_Datei[datei];
  if (!IstZentrale(record)) return vb::CByte(vb::Variant(record.AnzEing));
  int32_t anzahl = vb::CByte(vb::Variant(h.HS_AnzEing));
  if (h.HS_DName == "Schalthandlungen" && anzahl < 8) {
    anzahl = 8;
    h.HS_AnzEing = 8;
  }
  return anzahl;
}

// Why the store refuses a line, in the order it judges.
enum class RawRefusal {
  kNone,
  kAhead,        // its Tm lies more than an hour ahead of the PC clock
  kSatzNrZero,   // its record number is 0, which no device position has
  kSatzNrRange,  // its record number lies outside the Long range of the SatzNr column
};

RawRefusal Refusal(int32_t tm, double satz_nr) {
  if (tm > DateVarToTm(vb::Variant(vb::Now())) + 3600) return RawRefusal::kAhead;
  if (!RoundsToLong(satz_nr)) return RawRefusal::kSatzNrRange;
  if (std::nearbyint(satz_nr) == 0) return RawRefusal::kSatzNrZero;
  return RawRefusal::kNone;
}

std::string RefusalText(RawRefusal refusal, int32_t tm, const std::string& satz_text) {
  switch (refusal) {
    case RawRefusal::kNone:
      break;
    case RawRefusal::kAhead:
      return AheadOfClockText(tm);
    case RawRefusal::kSatzNrZero:
      return "Satznummer = 0. [Nicht erlaubt]";
    case RawRefusal::kSatzNrRange:
      return "Satznummer ungültig : " + satz_text;
  }
  return "";
}

void DropPendingRow(db::Recordset& recordset) {
  try {
    if (recordset.State() == db::adStateOpen && recordset.EditMode() == db::adEditAdd) {
      recordset.CancelUpdate();
    }
  } catch (const std::exception&) {
    // A recordset that cannot say has nothing pending to drop.
  }
}

}  // namespace

const std::string& RawLineField(const std::vector<std::string>& fields, int32_t n) {
  static const std::string kNone;
  return n >= 0 && static_cast<size_t>(n) < fields.size() ? fields[static_cast<size_t>(n)] : kNone;
}

bool RoundsToLong(double value) {
  const double whole = std::nearbyint(value);
  return whole >= -2147483648.0 && whole <= 2147483647.0;
}

int32_t RawValueShift(const TolvTyp& record, int32_t datei, size_t field_count) {
  if (datei != 4) return 0;
  if (field_count == 69) return 1;
  if (record.SlaveVersion == "V1.08/V1.08" && RawRecordRulesFor(record).shift_file_4_on_v108) {
    return 1;
  }
  return 0;
}

std::string AheadOfClockText(int32_t tm) {
  return "Zeit liegt mehr als eine Stunde nach der PC-Zeit : " + TmToText(tm);
}

double RawLineNumber(const std::string& zeile, int32_t feld) {
  return vb::Val(TextFieldGet(zeile, vb::CInt(vb::Variant(feld)), ";"));
}

int32_t RawLineTimeBase(const TolvTyp& record, RawLineKind art) {
  switch (art) {
    case RawLineKind::kTm:
      return 0;
    case RawLineKind::kStationTime:
      return kStationTimeStart;
    case RawLineKind::kCollectorTime:
      return record.TmBasis;
  }
  return 0;
}

std::string RawLineRefusal(const TolvTyp& record, const std::vector<std::string>& fields,
                           int32_t datei, double offset, RawLineKind art) {
  try {
    const TolvHSDatei& h = record.HS_Datei[CheckedIndex(datei, kMaxHSDateiNr)];
    const auto field = [&fields](int32_t n) { return FieldNumber(RawLineField(fields, n)); };
    int32_t tm =
        vb::CLng(vb::Variant(offset + (field(h.HS_SpalteTm) + RawLineTimeBase(record, art))));
    return RefusalText(Refusal(tm, field(h.HS_SpalteSpPlatzNr)), tm,
                       RawLineField(fields, h.HS_SpalteSpPlatzNr));
  } catch (const std::exception&) {
    return "";  // a line the store cannot read at all is not refused but fails
  }
}

int32_t RawRowOfLine(TolvTyp& record, const std::string& zeile, int32_t datei, double offset,
                     bool umrechnen, RawLineKind art, RawRow& row) {
  return RawRowOfLine(record, TextFields(zeile, ";"), datei, offset, umrechnen, art, row);
}

int32_t RawRowOfLine(TolvTyp& record, const std::vector<std::string>& fields, int32_t datei,
                     double offset, bool umrechnen, RawLineKind art, RawRow& row) {
  try {
    const TolvHSDatei& h = record.HS_Datei[CheckedIndex(datei, kMaxHSDateiNr)];
    const RawRecordRules rules = RawRecordRulesFor(record);
    const auto field = [&fields](int32_t n) { return FieldNumber(RawLineField(fields, n)); };
    row.tm = vb::CLng(vb::Variant(offset + (field(h.HS_SpalteTm) + RawLineTimeBase(record, art))));
    const int32_t shift = RawValueShift(record, datei, fields.size());
    const std::string& satz_text = RawLineField(fields, h.HS_SpalteSpPlatzNr);
    const RawRefusal refusal = Refusal(row.tm, field(h.HS_SpalteSpPlatzNr));
    switch (refusal) {
      case RawRefusal::kNone:
        break;
      case RawRefusal::kAhead:
        return -1;  // silent: a device clock running ahead is no fault of the line
      case RawRefusal::kSatzNrZero:
        LetzterFehler = RefusalText(refusal, row.tm, satz_text);
        LogSchreiben(record.iername + " Fehler Satznr 0 gelesen ");
        return -1;
      case RawRefusal::kSatzNrRange:
        LetzterFehler = RefusalText(refusal, row.tm, satz_text);
        return -1;
    }
    row.satz_nr = vb::CLng(vb::Variant(field(h.HS_SpalteSpPlatzNr)));
    const int32_t anzahl = ValueCount(record, datei);
    row.values.assign(static_cast<size_t>(std::max(anzahl, 0)), std::nullopt);
    for (int32_t i = 1; i <= anzahl; ++i) {
      const double raw = field(h.HS_SpalteStartEing - 1 + i + shift);
      row.values[static_cast<size_t>(i - 1)] = InputValue(record, rules, raw, i, datei, umrechnen);
      if (shift == 1 && datei == 4 && i == 64) row.values[63] = 0.0;
    }
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -3;
  }
}

int32_t ADO_RohdatensatzSpeichern(db::Recordset& recordset, TolvTyp& record,
                                  const std::string& zeile, int32_t datei, double offset,
                                  bool ohne_test, bool umrechnen, RawLineKind art,
                                  std::optional<int32_t> inserted) {
  RawRow row;
  const int32_t made = RawRowOfLine(record, zeile, datei, offset, umrechnen, art, row);
  if (made != 0) return made;
  try {
    if (!ohne_test && RawTableHoldsTm(recordset, row.tm)) return -2;
    if (RawRecordRulesFor(record).insert_by_sql) {
      // The statement writes the values the caller counted in the line, else those the row
      // takes (a reply's count that the caller lowered included), but never more than the
      // collector's inputs, the columns of its table.
      const int32_t values = std::min<int32_t>(
          record.AnzEing, inserted.value_or(static_cast<int32_t>(row.values.size())));
      const int32_t inserted = RawRecordInsert(record, datei, zeile, offset,
                                               RawLineTimeBase(record, art), values, !ohne_test);
      return inserted == -2 ? -2 : (inserted == 0 ? 0 : -3);
    }
    BeginRawRow(recordset, record, row.tm, datei, row.satz_nr);
    StoreEvents().DoEvents();
    for (size_t i = 0; i < row.values.size(); ++i) {
      const std::optional<double>& value = row.values[i];
      recordset.Fields(RawValueColumn(static_cast<int32_t>(i) + 1))
          .SetValue(value ? vb::Variant(*value) : vb::Variant::Null());
    }
    recordset.Update();
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    DropPendingRow(recordset);
    return -3;
  }
}

}  // namespace orvo
