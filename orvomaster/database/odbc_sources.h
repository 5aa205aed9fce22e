#pragma once

#include <string>
#include <vector>

class QComboBox;

// The ODBC data sources that unixODBC's driver manager knows (user and system DSNs), offered
// as a driver choice in the database manager's driver list.
namespace orvo {

// One data source: its name and its description, which the driver manager fills with the
// name of the source's driver.
struct OdbcDatenquelle {
  std::string name;
  std::string beschreibung;
};

// Every data source of the driver manager, in its order. An empty list when no ODBC
// environment can be opened; a failing step ends the list.
std::vector<OdbcDatenquelle> ODBCDatenquellen();

// What the driver list shows: its items and the item to select (-1 for none).
struct TreiberAuswahl {
  std::vector<std::string> eintraege;
  int ausgewaehlt = -1;
};

// The driver list for the data sources `quellen` and the driver text `gewuenscht`:
// AktMySQLTreiber first when set, then every source's description with blanks trimmed and
// line breaks removed. The last description that contains `gewuenscht` (ignoring case) is
// selected, or AktMySQLTreiber when it equals `gewuenscht`; with neither, a `gewuenscht`
// other than "" and "txt_Treiber" is put in front, and the first item is selected.
TreiberAuswahl TreiberAuswahlBilden(const std::vector<OdbcDatenquelle>& quellen,
                                    const std::string& gewuenscht);

// Fills `combo` with the driver list of the driver manager's data sources (see above) and
// selects as described. Never fails: a failing step is skipped.
void ODBCDatenquellenInCombo(QComboBox& combo, const std::string& gewuenscht);

}  // namespace orvo
