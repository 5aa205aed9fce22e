/*
 * Zeroes out-of-range readings in the raw table for the period the grid shows, and appends summary
 * rows to that grid. MinMaxEntfernen takes the NR bounds from the first and last grid rows and the
 * file from row 1, resolves the collector's table and reads its column names. Then, inside one
 * transaction, it runs two bound UPDATEs for each requested input: one zeroes readings below row
 * 1's value, the other zeroes readings above the last row's value. MinMaxSql builds the text of
 * such a statement with its values written inline, for the operator to read. SummenBerechnen sums
 * each input column and then adds four labelled rows below the data.
 */
#include "orvomaster/rawtools/raw_grid_min_max.h"

#include <algorithm>
#include <exception>

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "orvomaster/rawtools/transaction.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace vb = platform::vb;

// A cell outside the grid reads as "" instead of being read out of range, so an input k whose
// column k + 4 the grid lacks just gives empty text.
std::string Zelle(const ui::FlexGrid& grid, int32_t row, int32_t col) {
  return row >= 0 && row < grid.Rows() && col >= 0 && col < grid.Cols() ? grid.TextMatrix(row, col)
                                                                        : std::string();
}

// The NR of a row as a whole number; false when the cell holds none.
bool Nr(const ui::FlexGrid& grid, int32_t row, int32_t& nr) {
  const vb::Variant text(Zelle(grid, row, kSpalteNr));
  if (Zelle(grid, row, kSpalteNr).empty() || !vb::IsNumeric(text)) return false;
  nr = vb::CLng(text);
  return true;
}

}  // namespace

std::string MinMaxSql(const ui::FlexGrid& grid, const std::string& tabelle, int32_t k, bool hoch) {
  const std::string c = RawValueColumn(k);
  const int32_t letzte = grid.Rows() - 1;
  // The bound is written as SQL number text: "12,5" becomes "12.5" (see the test).
  const std::string grenze = ZahlInSQLText(vb::Variant(Zelle(grid, hoch ? letzte : 1, k + 4)));
  // The values here are written inline and this text is never run; it is only shown as the last
  // statement.
  return "Update " + tabelle + " set " + c + " = 0 where  " +
         " nr >= " + Zelle(grid, 1, kSpalteNr) + " and nr <= " + Zelle(grid, letzte, kSpalteNr) +
         " and " + c + (hoch ? " > " : " < ") + grenze +
         " and DateiNr = " + Zelle(grid, 1, kSpalteDateiNr);
}

bool MinMaxEntfernen(db::Connection& rohdaten, const ui::FlexGrid& grid, const std::string& sammler,
                     const std::vector<int32_t>& eingaenge, std::string& letzte) {
  // Cleared first, so a refusal or an error before the loop leaves "".
  letzte.clear();
  const int32_t last = grid.Rows() - 1;
  int32_t n1 = 0;
  int32_t n2 = 0;
  // last < 1 means the grid holds only its header.
  if (last < 1 || !Nr(grid, 1, n1) || !Nr(grid, last, n2)) {
    LetzterFehler = "Erste und letzte Zeile brauchen eine Nr";
    return false;
  }
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, sammler, tabelle)) return false;
  // Row 1's DateiNr applies to every statement; Val turns an empty cell into 0.
  const int32_t f = vb::CLng(vb::Variant(vb::Val(Zelle(grid, 1, kSpalteDateiNr))));
  std::string text;
  return InEinerTransaktion(rohdaten, [&] {
    db::Recordset rs;
    // WHERE 1 = 0 returns no rows but still yields the field list; the upper-cased names are
    // matched against RawValueColumn, and inputs the table lacks are skipped.
    rs.Open("SELECT * FROM " + tabelle + " WHERE 1 = 0", rohdaten);
    std::vector<std::string> felder;
    for (int i = 0; i < rs.FieldCount(); ++i) felder.push_back(vb::UCase(rs.Fields(i).Name()));
    rs.Close();
    for (int32_t k : eingaenge) {
      const std::string c = RawValueColumn(k);
      if (std::find(felder.begin(), felder.end(), c) == felder.end()) continue;
      const std::string hochText = Zelle(grid, last, k + 4);
      const double hoch = ZahlAusText(vb::Variant(hochText));
      if (hochText.empty() || hoch == 0) continue;
      const double tief = ZahlAusText(vb::Variant(Zelle(grid, 1, k + 4)));
      const std::string sql =
          "Update " + tabelle + " set " + c + " = 0 where   nr >= ? and nr <= ? and " + c;
      // Example: readings 100, 50, 300, 200 with a first shown value of 100 and a last of 200;
      // this statement zeroes 50 and the next zeroes 300.
      ExecuteBound(rohdaten, sql + " < ? and DateiNr = ?",
                   {vb::Variant(n1), vb::Variant(n2), vb::Variant(tief), vb::Variant(f)});
      ExecuteBound(rohdaten, sql + " > ? and DateiNr = ?",
                   {vb::Variant(n1), vb::Variant(n2), vb::Variant(hoch), vb::Variant(f)});
      // After the loop, `text` holds the H text of the last input that ran.
      text = MinMaxSql(grid, tabelle, k, true);
    }
    // Assigned only when the loop finishes without throwing.
    letzte = text;
  });
}

void SummenBerechnen(ui::FlexGrid& grid, const TolvTyp& sammler) {
  // n is the row count before any summary row, so it is also the index of the sum row.
  const int32_t n = grid.Rows();
  for (int32_t c = 5; c < grid.Cols(); ++c) {
    // Lets the UI process events between columns of a long grid.
    ui::DoEvents();
    FlexGridSpalteSummieren(grid, 1, grid.Rows() - 1, c, n);
  }
  grid.SetRows(n + 4);
  for (int32_t c = 5; c < grid.Cols(); ++c) {
    ui::DoEvents();
    const int32_t k = c - 4;
    const TolvEing leer;
    // Input k sits at column k + 4; an input beyond Eing uses an empty TolvEing, so its
    // consumption cell stays empty.
    const TolvEing& e = k < static_cast<int32_t>(sammler.Eing.size()) ? sammler.Eing[k] : leer;
    // A pulse value of 0 is skipped so nothing is divided by zero; for example, a sum of 6.5 ×
    // factor 1 ÷ 10 gives 0.65.
    if (e.impulse != 0) {
      const double summe = ZahlAusText(vb::Variant(grid.TextMatrix(n, c)));
      grid.SetTextMatrix(n + 1, c, vb::CStr(vb::Variant(summe * e.Faktor / e.impulse)));
    }
    grid.SetTextMatrix(n + 2, c,
                       vb::CStr(vb::Variant(e.Faktor)) + "/" + vb::CStr(vb::Variant(e.impulse)));
    grid.SetTextMatrix(n + 3, c, std::to_string(e.lznr));
  }
  grid.SetTextMatrix(n, kSpalteSatzNr, "Summe");
  grid.SetTextMatrix(n + 1, kSpalteSatzNr, "Verbrauch");
  grid.SetTextMatrix(n + 2, kSpalteSatzNr, "Faktor/Index");
  grid.SetTextMatrix(n + 3, kSpalteSatzNr, "lznr");
  int32_t oben = n;
  // Scrolls so that the sum row is the top row shown.
  FlexGridTopRowSetzen(grid, oben);
}

}  // namespace orvo
