/*
 * Builds and runs the UPDATE that fills the 900-second slot fields of a raw table, one dialect per
 * engine type. RawTableInSql names the checked table for the engine, SlotFieldsStatement writes
 * the statement around that name, and ADO_PeakFelderBerechnen joins both for rohdaten under
 * rohdatenTyp. A refused name, an unknown engine or a failing statement all end in LetzterFehler,
 * a log line and -1.
 */
#include "orvomaster/acquisition/raw_tables_slots.h"

#include <exception>

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

// The four assignments, given how the engine writes Tm's rest within its slot (`rest`) and
// the number of the nearest boundary (`peak_nr`).
std::string SlotAssignments(const std::string& rest, const std::string& peak_nr) {
  // The peak number expression is written out in every assignment, so none reads a column set by
  // the same UPDATE, whose old or new value would depend on the engine.
  return " SET TmRest = " + rest + ", TmPeakNr = " + peak_nr + ", TmPeak = " + peak_nr +
         " * 900, TmDiff = ABS(Tm - " + peak_nr + " * 900)";
}

}  // namespace

std::string RawTableInSql(std::string_view name, int engine_type) {
  // On Oracle, "z-2519" becomes "Z-2519" in double quotes; the other engines get
  // QuotedRawTableName's form, brackets on 1 and backticks on 5.
  if (engine_type == 4) return "\"" + platform::vb::UCase(name) + "\"";
  return QuotedRawTableName(name, static_cast<int16_t>(engine_type));
}

std::string SlotFieldsStatement(int engine_type, std::string_view table,
                                std::string_view condition) {
  const std::string t(table);
  const std::string where(condition);
  switch (engine_type) {
    // Worked for Tm 1350: 1350\900 = 1, 1350 Mod 900 = 450 and 450\450 = 1, so TmPeakNr is 2 and
    // TmPeak is 1800.
    case 1:
      // Jet: \ is the integer division, Mod the remainder, [tm] the column Tm.
      return "UPDATE " + t + " SET " + t + ".TmRest = [tm] Mod 900,  " + t +
             ".TmPeakNr = ([tm]\\900)+([tm] Mod 900)\\450,  " + t +
             ".TmPeak = (([tm]\\900)+([tm] Mod 900)\\450)*900,  " + t +
             ".TmDiff = Abs([tm]-(([tm]\\900)+([tm] Mod 900)\\450)*900)" + where + ";";
    case 2:
    case 3:
      // Tm is an int column: / divides as whole numbers.
      return "UPDATE " + t + SlotAssignments("(Tm % 900)", "((Tm / 900) + ((Tm % 900) / 450))") +
             where;
    case 4:
      // Here / yields a fraction, so FLOOR cuts it to the whole number the other dialects get from
      // integer division.
      return "UPDATE " + t +
             SlotAssignments("MOD(Tm, 900)", "(FLOOR(Tm / 900) + FLOOR(MOD(Tm, 900) / 450))") +
             where;
    case 5:
      return "UPDATE " + t +
             SlotAssignments("(Tm MOD 900)", "((Tm DIV 900) + ((Tm MOD 900) DIV 450))") + where;
    default:
      return "";
  }
}

int16_t ADO_PeakFelderBerechnen(const TolvTyp& record, std::string_view condition) {
  try {
    if (!IsRawTableName(record.iername)) {
      LetzterFehler = "Ungültiger Tabellenname: " + record.iername;
    } else {
      const int engine = rohdatenTyp;
      const std::string sql =
          SlotFieldsStatement(engine, RawTableInSql(record.iername, engine), condition);
      if (sql.empty()) {
        LetzterFehler = "Kein oder falscher Datenbanktyp(DBTyp) übergeben";
      } else {
        rohdaten.Execute(sql);
        return 0;
      }
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
  // The refused name, the empty statement and any exception all reach this point; success returns
  // above.
  LogSchreiben("Fehler in ADO_PeakFelderBerechnen : " + LetzterFehler);
  return -1;
}

}  // namespace orvo
