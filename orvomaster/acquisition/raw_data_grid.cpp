#include "orvomaster/acquisition/raw_data_grid.h"

#include <exception>
#include <string>
#include <vector>

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/day_numbers.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::db::Recordset;
using platform::ui::FlexGrid;
using platform::vb::Variant;

// A date argument as a Tm: a date as it stands, anything else as a day number.
Tm ArgumentTm(const Variant& value) {
  if (platform::vb::IsDate(value)) return DateToTm(value, false);
  return JuldatToTm(value);
}

// The Tm rounded to its quarter hour, a remainder of 450 rounding up.
int64_t QuarterHour(int64_t tm) { return (tm / 900 + (tm % 900) / 450) * 900; }

// The grid row of a raw row: its quarter hour counted from `from`, row 1 for `from` itself.
int32_t GridRow(int64_t tm, Tm from) {
  return platform::vb::CLng(Variant(static_cast<double>(QuarterHour(tm) - from) / 900.0 + 1));
}

// The index of the field `name` (any case); error 3265 when the row has none.
int32_t FieldIndex(const Recordset& recordset, const std::string& name) {
  for (int32_t i = 0; i < recordset.FieldCount(); ++i) {
    if (platform::vb::UCase(recordset.Fields(i).Name()) == name) return i;
  }
  platform::vb::Raise(3265, "Feld " + name + " fehlt");
}

// "<what> nur bis <date and time> vorhanden!" for a memory file not read past the range.
std::string NotReadText(const std::string& what, Tm last_read) {
  return what + " nur bis " + platform::vb::CStr(TmToDate(last_read)) + " vorhanden!";
}

// What the query of one memory file found.
enum class FileRows { kSome, kNone, kFailed };

// Reads the rows of memory file `datei` whose quarter hour lies after `from` up to `to`:
// TM from from + 450 to below to + 450, so that a row a few seconds off its quarter hour
// belongs to exactly one of two ranges that meet, and the quarter hour of `to` (the 00:00
// line that ends a range of days) comes with the values of every file.
FileRows OpenFile(const std::string& table, int32_t datei, Tm from, Tm to, int32_t row_limit,
                  Recordset& recordset) {
  std::string sql = "SELECT * FROM " + table + " WHERE DATEINR = " + std::to_string(datei) +
                    " AND TM > " + std::to_string(static_cast<int64_t>(from) + 449) + " AND TM < " +
                    std::to_string(static_cast<int64_t>(to) + 450) + " ORDER BY TM";
  if (!ADO_GetRecordset(rohdaten, recordset, sql, 0, -1, row_limit)) return FileRows::kFailed;
  return recordset.Eof() ? FileRows::kNone : FileRows::kSome;
}

// Writes the file's columns, headed by their meter numbers, and the values of its rows: input
// i of the file is the collector's input i + `offset`; inputs without a meter take no column.
// A file without rows in the range keeps its columns, empty. Returns the last column written
// and counts the rows in `rows`. With `dated` the date column is written too.
int32_t FillColumns(const TolvTyp& tolv, Recordset& recordset, FlexGrid& grid, Tm from,
                    int32_t inputs, int32_t offset, int32_t first_column, bool dated,
                    int32_t& rows) {
  // The grid column of each input, 0 for an input without a meter.
  std::vector<int32_t> columns(static_cast<size_t>(inputs) + 1, 0);
  std::vector<int32_t> fields(static_cast<size_t>(inputs) + 1, -1);
  int32_t column = first_column;
  for (int32_t i = 1; i <= inputs; ++i) {
    const TolvEing& eing = tolv.Eing.at(static_cast<size_t>(i + offset));
    if (eing.lznr == 0) continue;
    columns[static_cast<size_t>(i)] = ++column;
    grid.SetTextMatrix(0, column, eing.ZNr);
    fields[static_cast<size_t>(i)] = FieldIndex(recordset, RawValueColumn(i));
  }
  const int32_t tm_field = FieldIndex(recordset, "TM");
  rows = 0;
  for (; !recordset.Eof(); recordset.MoveNext()) {
    ++rows;
    platform::ui::DoEvents();
    const int64_t tm = platform::vb::CLng(recordset.Fields(tm_field).Value());
    const int32_t row = GridRow(tm, from);
    if (dated) {
      int32_t quarter = static_cast<int32_t>(QuarterHour(tm));
      std::string date = platform::vb::Format(TmToDate(quarter), "dd.mm.yyyy hh:nn");
      if (platform::vb::InStr(date, ":") == 0) date += " 00:00";
      grid.SetTextMatrix(row, 0, date);
    }
    for (int32_t i = 1; i <= inputs; ++i) {
      if (columns[static_cast<size_t>(i)] == 0) continue;
      grid.SetTextMatrix(
          row, columns[static_cast<size_t>(i)],
          platform::vb::Format(recordset.Fields(fields[static_cast<size_t>(i)]).Value(), "0.00"));
    }
  }
  return column;
}

}  // namespace

int32_t RohdatenGridZeilen(const TolvTyp& tolv) {
  const int32_t inputs = tolv.HS_Datei[0].HS_AnzEing;
  if (inputs <= 0) return 0;
  return platform::vb::CLng(Variant(300000.0 / inputs + 1)) / 1000 * 1000;
}

Variant ADO_RohdatenInGridLaden(const TolvTyp& tolv, FlexGrid& grid, const Variant& from_arg,
                                const Variant& to_arg) {
  int32_t result = -1;
  Recordset recordset;
  try {
    grid.SetRows(2);
    const Tm from = ArgumentTm(from_arg);
    const Tm to = ArgumentTm(to_arg);
    const TolvHSDatei& counters = tolv.HS_Datei[0];
    if (counters.HS_PosLastReadTm <= to) {
      LetzterFehler = NotReadText("Zähler-Daten", counters.HS_PosLastReadTm);
      return Variant(result);
    }
    const int64_t to_bound = static_cast<int64_t>(to) + 449;
    if (platform::vb::CLng(Variant(static_cast<double>(to_bound - from) / 900.0)) <= 0) {
      return Variant(result);
    }
    if (counters.HS_AnzEing <= 0) platform::vb::Raise(11);
    if (!IsRawTableName(tolv.iername)) {
      platform::vb::Raise(5, "Ungültiger Name der Rohdatentabelle: \"" + tolv.iername + "\"");
    }
    const std::string table = QuotedRawTableName(tolv.iername, EngineTypeOf(rohdaten));
    const int32_t top = RohdatenGridZeilen(tolv);

    // One row more than the grid takes tells a range that the top count would cut.
    result = -2;
    const FileRows counter_rows = OpenFile(table, 0, from, to, top + 1, recordset);
    if (counter_rows == FileRows::kFailed) return Variant(-99);
    if (counter_rows == FileRows::kNone) {
      if (recordset.State() != 0) recordset.Close();
      return Variant(result);
    }
    result = -3;
    grid.SetCols(counters.HS_AnzEing + 1);
    grid.SetTextMatrix(0, 0, "Datum Uhrzeit");
    grid.SetRows(top + 2);
    int32_t rows = 0;
    int32_t column =
        FillColumns(tolv, recordset, grid, from, counters.HS_AnzEing, 0, 0, true, rows);
    recordset.Close();
    if (rows > top) {
      platform::vb::Raise(6, "Mehr als " + std::to_string(top) + " Zähler-Datensätze im Zeitraum");
    }

    result = -4;
    for (int32_t datei : {3, 4}) {
      const TolvHSDatei& analog = tolv.HS_Datei[static_cast<size_t>(datei)];
      if (analog.HS_PosLastReadTm <= to) {
        LetzterFehler = NotReadText("Analog-Daten", analog.HS_PosLastReadTm);
        return Variant(result);
      }
      // A file read past the range but without rows in it (a sensor that sent nothing)
      // leaves its columns empty: the counter rows of the range still go out.
      if (OpenFile(table, datei, from, to, 0, recordset) == FileRows::kFailed) {
        return Variant(-99);
      }
      grid.SetCols(grid.Cols() + analog.HS_AnzEing);
      column = FillColumns(tolv, recordset, grid, from, analog.HS_AnzEing, analog.HS_EingOffset,
                           column, false, rows);
      recordset.Close();
    }
    grid.SetCols(column + 1);
    return Variant(0);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    try {
      if (recordset.State() != 0) recordset.Close();
    } catch (const std::exception&) {
    }
    return Variant(-99);
  }
}

}  // namespace orvo
