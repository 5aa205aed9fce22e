/*
 * Turns the rows of one memory file of a collector's raw table into a column-major export array,
 * then writes that array as a CSV file. RohdatenExportArray reads Tm and every input column in one
 * bound query and builds the date and Tm columns. ExportCell derives each value cell from its row
 * and the row before. Row 0 is then overwritten as the header. ADO_RohdatenAlsCSVExportieren
 * converts the window bounds with WindowBound, calls RohdatenExportArray and names the file after
 * the newest row; both functions report failure as -1 with LetzterFehler.
 */
#include "orvomaster/acquisition/raw_csv_export.h"

#include <exception>
#include <vector>

#include "orvomaster/acquisition/raw_columns.h"
#include "orvomaster/database/bound_rows.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_ops.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// A window bound: a date read as Tm without summer-time correction, else a whole number.
int32_t WindowBound(const vb::Variant& value) {
  if (vb::IsDate(value)) return DateToTm(value, false);
  return vb::CLng(value);
}

// The cell of one input in row `r` (above 0) by mode, from the stored rows [field][row] whose
// field 0 is Tm and field i the input's value.
vb::Variant ExportCell(const std::vector<std::vector<vb::Variant>>& rows, size_t r, int32_t i,
                       const TolvEing& eing, int32_t modus) {
  const vb::Variant& stored = rows[i][r];
  // Any mode other than the three derived ones returns the stored value unchanged, so this covers
  // kExportReading and also unknown mode numbers.
  if (modus != kExportRate && modus != kExportConsumption && modus != kExportDifference) {
    return stored;
  }
  // Only the difference mode may do without impulse, because it never divides by it.
  if (modus != kExportDifference && eing.impulse == 0) return vb::Variant();
  const double d = vb::CDbl(stored) - vb::CDbl(rows[i][r - 1]);
  if (modus == kExportDifference) return vb::Variant(d);
  // Example: readings 100 then 130 with Faktor 1 and impulse 10 give a consumption of 3.00; if the
  // rows lie 900 s apart, the rate is 3 / 900 * 3600 = 12.00.
  const double v = d * eing.Faktor / eing.impulse;
  if (modus == kExportConsumption) return vb::Variant(vb::Format(v, "0.00"));
  const double seconds = vb::CDbl(rows[0][r]) - vb::CDbl(rows[0][r - 1]);
  // Two rows with the same Tm would divide by zero, so the cell is left empty.
  if (seconds == 0) return vb::Variant();
  return vb::Variant(vb::Format(v / seconds * 3600, "0.00"));
}

// The date and time of a stored Tm.
vb::Variant TmDate(const vb::Variant& tm) {
  int32_t t = vb::CLng(tm);
  return TmToDate(t);
}

}  // namespace

int32_t RohdatenExportArray(db::Connection& connection, const TolvTyp& record, int32_t datei_nr,
                            int32_t von_tm, int32_t bis_tm, int32_t modus, DatenArray& daten) {
  try {
    const int32_t n = record.AnzEing;
    std::string columns = "Tm";
    for (int32_t i = 1; i <= n; ++i) columns += "," + RawValueColumn(i);
    std::vector<std::vector<vb::Variant>> rows;
    if (!ReadBoundRows(connection,
                       " SELECT " + columns + " from " +
                           CheckedRawTable(record.iername, EngineTypeOf(connection)) +
                           " where DateiNr = ?  And Tm >= ? And Tm <= ? Order by Tm",
                       {vb::Variant(datei_nr), vb::Variant(von_tm), vb::Variant(bis_tm)}, rows)) {
      return -1;
    }
    if (rows.empty()) {
      LetzterFehler = "Keine Daten";
      return -1;
    }
    // The row count comes from field 0 (Tm), which indexes all the other fields row by row.
    const size_t count = rows[0].size();
    DatenArray out(static_cast<size_t>(n) + 2, std::vector<vb::Variant>(count));
    for (size_t r = 0; r < count; ++r) {
      out[0][r] = TmDate(rows[0][r]);
      out[1][r] = rows[0][r];
      // The r > 0 guard gives row 0 no value cells, since it has no row before it to subtract.
      for (int32_t i = 1; i <= n && r > 0; ++i) {
        out[1 + i][r] = ExportCell(rows, r, i, record.Eing.at(i), modus);
      }
    }
    // Row 0 becomes the header, while out[0][0] keeps the oldest row's date and time.
    out[1][0] = vb::Variant("Tm");
    for (int32_t i = 1; i <= n; ++i) out[1 + i][0] = vb::Variant(record.Eing.at(i).Zname);
    daten = std::move(out);
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
}

int32_t ADO_RohdatenAlsCSVExportieren(db::Connection& connection, const TolvTyp& record,
                                      int32_t datei_nr, const vb::Variant& von,
                                      const vb::Variant& bis, std::string& datei, int32_t modus) {
  try {
    DatenArray daten;
    if (RohdatenExportArray(connection, record, datei_nr, WindowBound(von), WindowBound(bis), modus,
                            daten) != 0) {
      return -1;
    }
    // The query orders rows by Tm, so the last entry of column 0 is the newest row's date; datei
    // is a reference, so the caller sees the renamed file.
    const vb::Variant newest = daten[0].back();
    ReplaceText(datei, "yyyymmdd", vb::Format(newest, "yyyymmdd_hhnn"), 1000);
    DatenArrayInFile(datei, daten, "", ";", false);
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
}

}  // namespace orvo
