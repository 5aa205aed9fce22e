/*
 * Builds the restart correction of a raw table from a grid showing the rows around a restart.
 * Spalte finds each input's grid column by its header, else by its position after the five leading
 * raw-table columns. GenugZellen guards both the report and the statement: at least rows 0 to 2
 * and a column for each of the eight inputs. The statement adds the row-1 values to every later
 * row of memory file 0. RohtabelleSichern copies the table to its "_sav" backup before such a
 * correction, reporting failures through LetzterFehler.
 */
#include "orvomaster/rawtools/raw_check_restart.h"

#include <exception>

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Inputs 1 to 8 are the ones the report and the correction cover.
constexpr int32_t kEingaenge = 8;

// The grid column of input `eingang`: the one headed by its column name, else the place it
// has in a raw table (after NR, DateiNr, DT, Tm and SatzNr); -1 when the grid lacks it.
int32_t Spalte(const platform::ui::FlexGrid& grid, int32_t eingang) {
  const std::string name = RawValueColumn(eingang);
  for (int32_t c = 0; c < grid.Cols(); ++c) {
    // Headers are compared in capitals, so "e001" in the grid still matches the column name.
    if (vb::UCase(grid.TextMatrix(0, c)) == name) return c;
  }
  // Fallback example: input 1 maps to column 5 (after NR, DateiNr, DT, Tm, SatzNr at 0 to 4); a
  // grid with only 5 columns gives -1.
  return eingang + 4 < grid.Cols() ? eingang + 4 : -1;
}

double Wert(const platform::ui::FlexGrid& grid, int32_t row, int32_t eingang) {
  return ZahlAusText(vb::Variant(grid.TextMatrix(row, Spalte(grid, eingang))));
}

bool GenugZellen(const platform::ui::FlexGrid& grid) {
  // Row 0 is the header; rows 1 and 2 are the before and after rows both functions read.
  if (grid.Rows() < 3) return false;
  for (int32_t c = 1; c <= kEingaenge; ++c) {
    if (Spalte(grid, c) < 0) return false;
  }
  return true;
}

}  // namespace

std::string NeustartVergleich(const platform::ui::FlexGrid& grid, int32_t& anzahl) {
  anzahl = 0;
  std::string bericht = std::string(" Eing ") + "   Alt  " + "\t" + "    Neu   " + "\r\n";
  if (!GenugZellen(grid)) return bericht;
  for (int32_t c = 1; c <= kEingaenge; ++c) {
    const double alt = Wert(grid, 1, c);
    const double neu = Wert(grid, 2, c);
    // Only a drop is skipped; an equal reading is still listed with difference 0.
    if (alt > neu) continue;
    bericht += std::to_string(c) + "\t" + vb::CStr(vb::Variant(alt)) + "\t" +
               vb::CStr(vb::Variant(neu)) + " = " + vb::CStr(vb::Variant(neu - alt)) + "\r\n";
    ++anzahl;
  }
  return bericht;
}

bool NeustartKorrekturSql(int16_t engine, const std::string& quoted,
                          const platform::ui::FlexGrid& grid, int32_t vonTm, std::string& sql) {
  sql.clear();
  if (!GenugZellen(grid)) {
    LetzterFehler = "Zu wenig Zeilen oder Eingänge für die Korrektur";
    return false;
  }
  std::string text = "UPDATE " + quoted + "\r\n";
  for (int32_t c = 1; c <= kEingaenge; ++c) {
    const std::string spalte = RawValueColumn(c);
    // Only the right-hand side is bracketed, and only for engines other than 5; the assigned
    // column stays plain.
    const std::string alt = engine == 5 ? spalte : "[" + spalte + "]";
    // Example: row 1 of E001 holding "12,5" gives " SET E001 = [E001] + 12.5" for a non-5 engine.
    text += std::string(c == 1 ? " SET " : ", ") + spalte + " = " + alt + " + " +
            ZahlInSQLText(vb::Variant(grid.TextMatrix(1, Spalte(grid, c)))) + "\r\n";
  }
  // Strictly after `vonTm` and only memory file 0, so the restart row itself is not changed.
  text += " WHERE tm > " + std::to_string(vonTm) + " AND dateinr = 0 ";
  sql = text;
  return true;
}

std::string SicherungsName(const std::string& name) { return name + "_sav"; }

bool RohtabelleSichern(platform::db::Connection& rohdaten, const std::string& name, bool ersetzen) {
  const std::string sicherung = SicherungsName(name);
  // The backup name itself must pass as a raw table name; the message names the source table.
  if (!IsRawTableName(sicherung)) {
    LetzterFehler = "Keine Rohdatentabelle : " + name;
    return false;
  }
  const int16_t engine = EngineTypeOf(rohdaten);
  const std::string ziel = QuotedRawTableName(sicherung, engine);
  try {
    // Without `ersetzen` an existing backup makes CREATE TABLE fail, which the catch below
    // reports.
    if (ersetzen && ADO_TabelleVorhanden(sicherung, rohdaten))
      rohdaten.Execute("DROP TABLE " + ziel);
    rohdaten.Execute("CREATE TABLE " + ziel + " AS SELECT * FROM " +
                     QuotedRawTableName(name, engine));
    return true;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return false;
  }
}

}  // namespace orvo
