/*
 * Loads one station's switching-output settings from table Ausgaenge of the basis database (the
 * global adobasis connection) into record.Ausg. Every entry is reset first, then each row of the
 * station is placed at the index given by its column Nr. ReadOutputRow copies the row's columns
 * one at a time. Each copy is guarded by SkipOnFault, so a Null or unconvertible column leaves
 * that field at its reset value while the others are still set. A failed query leaves the reset
 * entries, logs LetzterFehler and returns -2.
 */
#include "orvomaster/acquisition/station_outputs.h"

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/ui/beep.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The single ? is bound to the station number, record.iernr.
constexpr char kAusgaengeQuery[] =
    " SELECT Ausgaenge.LAusgNr, Ausgaenge.LBraskNr, Ausgaenge.Nr, Ausgaenge.AusgName, "
    "Ausgaenge.MinAus, Ausgaenge.MaxAus, Ausgaenge.MinEin,  Ausgaenge.Prio, Ausgaenge.PMax, "
    "Ausgaenge.Verz, Ausgaenge.FreigEing, Ausgaenge.MessEing, Ausgaenge.AusgTyp,  "
    "Ausgaenge.AnalogVon, Ausgaenge.AnalogBis, Ausgaenge.VerkMitAnlEingNr, "
    "Ausgaenge.VerkOeffnungsZeitVorlauf,  Ausgaenge.VerkOeffnungsZeitNachlauf, "
    "Ausgaenge.SchaltProgNr, Ausgaenge.VerkOr, Ausgaenge.VerkAND from Ausgaenge"
    " WHERE (Ausgaenge.LBraskNr=?)";

// Copies the columns of the current row into `output`, each on its own.
void ReadOutputRow(const db::Recordset& rs, TolvAusg& output) {
  auto value = [&rs](const char* column) { return rs.Fields(column).Value(); };
  // A Null text column becomes the empty string rather than a fault.
  auto text = [&](std::string& field, const char* column) {
    vb::Variant v = value(column);
    field = v.IsNull() ? std::string() : vb::CStr(v);
  };
  // CLng on Null or an out-of-range value faults. SkipOnFault then leaves the field as it was,
  // which is the reset value or a value from an earlier row with the same Nr.
  auto number = [&](int32_t& field, const char* column) {
    SkipOnFault([&] { field = vb::CLng(value(column)); });
  };
  auto real = [&](double& field, const char* column) {
    SkipOnFault([&] { field = vb::CDbl(value(column)); });
  };
  SkipOnFault([&] { text(output.AusgName, "AusgName"); });
  real(output.PMax, "PMax");
  number(output.AusgTyp, "AusgTyp");
  number(output.MaxAus, "MaxAus");
  number(output.MinEin, "MinEin");
  number(output.MinAus, "MinAus");
  number(output.Verz, "Verz");
  number(output.Prio, "Prio");
  number(output.MessEing, "MessEing");
  number(output.FreigEing, "FreigEing");
  number(output.VerkOeffnungsZeitVorlauf, "VerkOeffnungsZeitVorlauf");
  number(output.VerkOeffnungsZeitNachlauf, "VerkOeffnungsZeitNachlauf");
  // CByte limits the switching program to a byte. A value such as 300 faults and leaves 0.
  SkipOnFault([&] { output.SchaltProgNr = vb::CByte(value("SchaltProgNr")); });
  number(output.VerkOr, "VerkOr");
  number(output.VerkAND, "VerkAND");
  real(output.AnalogVon, "AnalogVon");
  real(output.AnalogBis, "AnalogBis");
  number(output.VerkMitAnlEingNr, "VerkMitAnlEingNr");
}

// The values an output entry has before the table is read.
void ResetOutput(TolvAusg& output) {
  // MessEing and FreigEing reset to -1, every other field to 0 or "". These values stay wherever
  // no row, or only a Null column, sets the field.
  output.AusgName.clear();
  output.PMax = 0;
  output.AusgTyp = 0;
  output.MaxAus = 0;
  output.MinEin = 0;
  output.MinAus = 0;
  output.Verz = 0;
  output.Prio = 0;
  output.MessEing = -1;
  output.FreigEing = -1;
  output.VerkOeffnungsZeitVorlauf = 0;
  output.VerkOeffnungsZeitNachlauf = 0;
  output.SchaltProgNr = 0;
  output.VerkOr = 0;
  output.VerkAND = 0;
  output.AnalogVon = 0;
  output.AnalogBis = 0;
  output.VerkMitAnlEingNr = 0;
}

}  // namespace

int32_t ADO_Quelm_AusgaengeLadenAusDB(TolvTyp& record) {
  // Resetting before the query means entries without a row lose old values, even when the query
  // then fails.
  for (TolvAusg& output : record.Ausg) ResetOutput(output);

  db::Recordset rs;
  if (!OpenBoundQuery(adobasis, rs, kAusgaengeQuery, {vb::Variant(record.iernr)})) {
    platform::ui::Beep();
    LogSchreiben("FEHLER ADO_Quelm_AusgaengeLadenAusDB : " + LetzterFehler);
    return -2;
  }
  int32_t rows = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    // The row is counted before its Nr is checked, so a row with an out-of-range Nr still adds to
    // the result.
    ++rows;
    int32_t nr = -1;
    // A Nr outside the range allowed by CheckedIndex faults here, and the row is skipped without
    // touching any entry.
    if (!SkipOnFault([&] { nr = CheckedIndex(vb::CLng(rs.Fields("Nr").Value()), kMaxAusgNr); })) {
      continue;
    }
    // Two rows with one Nr write into the same entry, so the later row's non-Null fields overwrite
    // the earlier ones.
    ReadOutputRow(rs, record.Ausg[nr]);
  }
  rs.Close();
  return rows;
}

}  // namespace orvo
