#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace platform::ui {
class FlexGrid;
}

// The connection settings (connection_settings.h) in the controls of the database manager
// and the main window: text boxes, the engine list and the manager's grid.
namespace orvo {

// Writes the engine-type column (column 1) of every row of the manager's grid below the
// header, each followed by ";", as key "DBNr" of section `section` of Orvo.INI.
void ADO_DBNrListeSpeichern(const std::string& section, const platform::ui::FlexGrid& grid);

// Shows the settings of DB number `nr` for engine type `typ` in six text boxes
// (DBConnectFelderLaden): 0 when stored settings were shown, -1 when defaults were filled in
// (the driver box is then left alone).
int16_t ADO_DBConnectLaden(const platform::vb::Variant& nr, const platform::vb::Variant& typ,
                           QLineEdit& user, QLineEdit& passwort, QLineEdit& server, QLineEdit& port,
                           QLineEdit& dbname, QLineEdit& treiber);

// Fills the text boxes "txt_MySQL_User", "txt_MySQL_PW", "txt_MySQL_IP", "txt_MySQL_Port" and
// "txt_MySQL_DB" of `form` (found by object name; a missing one is skipped) with the MySQL
// settings of engine type `n` (MySqlFelderLaden). Returns 0.
int16_t ADO_MySQLEinstellungenLaden(QWidget& form, const platform::vb::Variant& n);

// Refills `combo` with the five engine names (item data 1 to 5) and selects the entry of key
// "ListIndex" of section "MySQL" & `mandant` ("Oracle" when that is past the end), or, when
// `vorwahl` is not 0, the entry whose item data it is. Returns the selected entry's item
// data (0 when nothing is selected).
int32_t ADO_DBTypListeFuellen(const std::string& mandant, QComboBox& combo,
                              const platform::vb::Variant& vorwahl);

}  // namespace orvo
