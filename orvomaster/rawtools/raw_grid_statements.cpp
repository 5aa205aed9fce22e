/*
 * Builds SQL text for the statement box from the raw grid and the change list, and toggles a
 * change-list row's exclusion mark. The statements are a single-cell update from the value above,
 * a carry to the row below, and a change-list update. Each takes the row's NR from column
 * kSpalteNr and the column name from header row 0, and only reads the grid.
 */
#include "orvomaster/rawtools/raw_grid_statements.h"

#include "orvomaster/foundation/number_text.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace {
constexpr const char* kCrLf = "\r\n";
}

std::string EinzelVorschlag(const platform::ui::FlexGrid& grid, const std::string& tabelle,
                            int32_t r, int32_t c) {
  // The value above passes through ZahlInSQLText: "12,5" becomes 12.5, and the header or a text
  // such as "x" becomes 0.
  const std::string wert = ZahlInSQLText(platform::vb::Variant(grid.TextMatrix(r - 1, c)));
  return "update " + tabelle + " SET " + grid.TextMatrix(0, c) + "=" + wert + kCrLf +
         "Where Nr = " + grid.TextMatrix(r, kSpalteNr);
}

bool BereichVorschlag(const platform::ui::FlexGrid& grid, const std::string& tabelle, int32_t r,
                      int32_t c, std::string& sql) {
  if (r < 1 || r + 1 >= grid.Rows()) return false;
  const std::string nr = grid.TextMatrix(r + 1, kSpalteNr);
  // Both bounds are the NR of the row below, and the cell text is copied unconverted, so "12,5"
  // stays "12,5".
  sql = "update " + tabelle + kCrLf + "Set " + grid.TextMatrix(0, c) + " = " +
        grid.TextMatrix(r, c) + kCrLf + "Where Nr >= " + nr + " And  Nr <= " + nr;
  return true;
}

std::string AenderungSql(const platform::ui::FlexGrid& liste, const std::string& tabelle,
                         int32_t e) {
  return " update " + tabelle + kCrLf + " set " + liste.TextMatrix(e, 1) + " = " +
         ZahlInSQLText(platform::vb::Variant(liste.TextMatrix(e, 3))) + kCrLf +
         " where Nr = " + liste.TextMatrix(e, 0);
}

std::string MarkeUmschalten(const std::string& nr) {
  if (nr.find('*') == std::string::npos) return nr + "*";
  std::string ohne;
  for (char c : nr) {
    if (c != '*') ohne += c;
  }
  return ohne;
}

}  // namespace orvo
