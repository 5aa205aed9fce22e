#pragma once

class QWidget;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

// The column of the settings grid that stood for the password. It stays hidden (width 0)
// whatever the command line says: the grid never shows a password.
inline constexpr int kDBEinstellungenPasswortSpalte = 3;

// Lays out the grid of the database settings in the database manager form: cleared, one row
// per database number 0 to 3 ("Orvo Basis Datenbank [adobasis]", "Zählerstände ",
// "Rohdaten", "Daten Export"), the eight column captions in row 0, the column widths fitted
// to the texts in `form`'s font, and the password column hidden. Errors reach the caller.
void ADO_DBEinstellungenGridAufbauen(QWidget& form, platform::ui::FlexGrid& grid);

}  // namespace orvo
