/*
 * Connects the connection settings to Qt widgets and the grid: it seeds settings structs from line
 * edits, lets DBConnectFelderLaden or MySqlFelderLaden fill them, and writes the results back. It
 * also fills the engine-type combo box and saves a grid's DB-number column as an INI list. Boxes
 * are found by object name; a missing one reads as empty and is not written.
 */
#include "orvomaster/database/connection_settings_boxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/ini_paths.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

QString Q(const std::string& text) { return QString::fromStdString(text); }

void SetBox(QWidget& form, const char* name, const std::string& text) {
  // findChild searches the form's whole child tree by object name; when no box matches, the text
  // is dropped silently.
  if (auto* box = form.findChild<QLineEdit*>(name)) box->setText(Q(text));
}

}  // namespace

void ADO_DBNrListeSpeichern(const std::string& section, const platform::ui::FlexGrid& grid) {
  std::string list;
  // Row 0 is the grid's header; each later row adds its column-1 text and ";", so rows "01" and
  // "03" give "01;03;", and a grid with only a header writes an empty list.
  for (int32_t row = 1; row < grid.Rows(); ++row) list += grid.TextMatrix(row, 1) + ";";
  platform::ini::WritePrivateProfileString(section, "DBNr", list, kOrvoIni);
}

int16_t ADO_DBConnectLaden(const vb::Variant& nr, const vb::Variant& typ, QLineEdit& user,
                           QLineEdit& passwort, QLineEdit& server, QLineEdit& port,
                           QLineEdit& dbname, QLineEdit& treiber) {
  DBConnectFelder felder;
  // Seeding with the box's own driver lets the defaults path keep it, since DBConnectFelderLaden
  // never changes that field.
  felder.treiber = treiber.text().toStdString();
  const int16_t result = DBConnectFelderLaden(nr, typ, felder);
  user.setText(Q(felder.user));
  passwort.setText(Q(felder.passwort));
  server.setText(Q(felder.server));
  port.setText(Q(felder.port));
  dbname.setText(Q(felder.dbname));
  // With defaults (result -1) the driver box keeps what the user had in it.
  if (result == 0) treiber.setText(Q(felder.treiber));
  return result;
}

int16_t ADO_MySQLEinstellungenLaden(QWidget& form, const vb::Variant& n) {
  auto text = [&form](const char* name) {
    auto* box = form.findChild<QLineEdit*>(name);
    return box ? box->text().toStdString() : std::string();
  };
  // Seeding from the boxes means an engine type without defaults and without stored fields writes
  // the boxes' own text back unchanged.
  MySqlFelder felder{text("txt_MySQL_User"), text("txt_MySQL_PW"), text("txt_MySQL_IP"),
                     text("txt_MySQL_Port"), text("txt_MySQL_DB")};
  MySqlFelderLaden(n, felder);
  SetBox(form, "txt_MySQL_User", felder.user);
  SetBox(form, "txt_MySQL_PW", felder.passwort);
  SetBox(form, "txt_MySQL_IP", felder.server);
  SetBox(form, "txt_MySQL_Port", felder.port);
  SetBox(form, "txt_MySQL_DB", felder.dbname);
  return 0;
}

int32_t ADO_DBTypListeFuellen(const std::string& mandant, QComboBox& combo,
                              const vb::Variant& vorwahl) {
  combo.clear();
  for (size_t i = 0; i < kDBTypNamen.size(); ++i) {
    // Item data runs 1 to 5 in list order, "MS Access" being 1 and "MySql" 5, matching the engine
    // numbers used by the settings.
    combo.addItem(Q(kDBTypNamen[i]), static_cast<int>(i + 1));
  }
  // A fractional stored index such as 2.9 is truncated to 2 by the cast, selecting "SQL Server".
  const double index = vb::Val(GetIniWert("MySQL" + mandant, "ListIndex", kOrvoIni));
  // A stored index past the end selects "Oracle"; a negative one is the list's to judge.
  combo.setCurrentIndex(index < combo.count() ? static_cast<int>(index) : 3);
  const int32_t wanted = vb::CLng(vorwahl);
  // A non-zero preselection wins when an item carries it: vorwahl 5 selects "MySql" at index 4; an
  // unknown value keeps the stored index.
  if (wanted != 0) {
    const int found = combo.findData(wanted);
    if (found >= 0) combo.setCurrentIndex(found);
  }
  // A negative index leaves no item selected, and then 0 is returned instead of item data.
  return combo.currentIndex() < 0 ? 0 : combo.currentData().toInt();
}

}  // namespace orvo
