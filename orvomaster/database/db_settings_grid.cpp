/*
 * Builds the database manager's settings grid. It clears the grid, puts the eight captions in
 * header row 0 and appends one row per database below it. The column widths are then fitted to the
 * texts in the form's font, and the password column is hidden.
 */
#include "orvomaster/database/db_settings_grid.h"

#include <array>
#include <cstdint>

#include "orvomaster/foundation/grid_column_widths.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

void ADO_DBEinstellungenGridAufbauen(QWidget& form, platform::ui::FlexGrid& grid) {
  static constexpr std::array<const char*, 4> kDatenbanken = {
      "Orvo Basis Datenbank [adobasis]", "Zählerstände ", "Rohdaten", "Daten Export"};
  static constexpr std::array<const char*, 8> kSpalten = {
      "Datenbank", "DBTyp", "BN", "PW", "Datenbank Pfad / IP", "Port", "Datenbank Name", "Treiber"};

  grid.Clear();
  // Starting from a single row means AddItem appends the four databases as rows 1 to 4.
  grid.SetRows(1);
  grid.SetCols(static_cast<int32_t>(kSpalten.size()));
  for (const char* name : kDatenbanken) grid.AddItem(name);
  for (size_t c = 0; c < kSpalten.size(); ++c) {
    grid.SetTextMatrix(0, static_cast<int32_t>(c), kSpalten[c]);
  }
  FlexGridSpaltenBreiteAusText(form, grid);
  // This comes after the width fitting, which would otherwise give the password column a visible
  // width again.
  grid.SetColWidth(kDBEinstellungenPasswortSpalte, 0);
}

}  // namespace orvo
