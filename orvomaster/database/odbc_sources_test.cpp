/*
 * Tests the listing against unixODBC, pointed by environment variables at ini files in a temporary
 * folder, and tests the list rule through a table of cases. OdbcConfig writes the files, sets
 * ODBCSYSINI and ODBCINI, and restores the earlier values when it is destroyed. The fixture clears
 * AktMySQLTreiber after each test because TreiberAuswahlBilden reads it.
 */
#include "orvomaster/database/odbc_sources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QtWidgets/QComboBox>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

// Points unixODBC at a system and a user data-source file of a temporary folder for the
// test's lifetime.
class OdbcConfig {
 public:
  OdbcConfig(const std::string& system_sources, const std::string& user_sources) {
    folder_.WriteFile("odbcinst.ini", "");
    folder_.WriteFile("odbc.ini", system_sources);
    folder_.WriteFile("user.ini", user_sources);
    // ODBCSYSINI names the folder that holds odbc.ini and odbcinst.ini, while ODBCINI names the
    // user file itself.
    Keep("ODBCSYSINI", folder_.path());
    Keep("ODBCINI", folder_ / "user.ini");
  }
  ~OdbcConfig() {
    // Each variable is kept exactly once, so the order of restoring does not matter; a variable
    // that was unset before is unset again.
    for (const auto& [name, value] : saved_) {
      if (value.has_value) {
        setenv(name.c_str(), value.text.c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  struct Saved {
    bool has_value;
    std::string text;
  };
  void Keep(const std::string& name, const std::string& value) {
    // The old value is copied into a std::string before setenv runs, because setenv may invalidate
    // the pointer that getenv returned.
    const char* old = getenv(name.c_str());
    saved_.push_back({name, Saved{old != nullptr, old ? old : ""}});
    setenv(name.c_str(), value.c_str(), 1);
  }

  platform::fs::TempFolder folder_;
  std::vector<std::pair<std::string, Saved>> saved_;
};

class OdbcSourcesTest : public ::testing::Test {
 protected:
  void TearDown() override { AktMySQLTreiber.clear(); }
};

std::vector<std::string> Items(const QComboBox& combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i).toStdString());
  return items;
}

TEST_F(OdbcSourcesTest, ListsTheDriverManagersSourcesWithTheirDrivers) {
  // The system file uses CRLF line ends and blanks around "=", while the user file uses bare LF
  // and no blanks; both forms must parse.
  OdbcConfig config("[Zentrale]\r\nDriver = MySQL ODBC 5.1 Driver\r\nServer = 10.0.0.5\r\n",
                    "[Lokal]\nDriver=MariaDB Unicode\nServer=127.0.0.1\n");
  std::vector<OdbcDatenquelle> quellen = ODBCDatenquellen();
  std::vector<std::string> namen;
  for (const OdbcDatenquelle& q : quellen) namen.push_back(q.name + "=" + q.beschreibung);
  // The user source is expected before the system one, each with its Driver value as the
  // description.
  EXPECT_EQ(namen,
            (std::vector<std::string>{"Lokal=MariaDB Unicode", "Zentrale=MySQL ODBC 5.1 Driver"}));

  AktMySQLTreiber = "MySQL ODBC 5.1 Driver";
  QComboBox combo;
  // The pre-filled item "alt" shows that the combo is cleared before it is filled.
  combo.addItem("alt");
  ODBCDatenquellenInCombo(combo, "mariadb");
  // AktMySQLTreiber comes first at 0, then "MariaDB Unicode" at 1 and the system source's driver
  // at 2. Duplicates are kept, and "mariadb" matches only index 1.
  EXPECT_EQ(Items(combo), (std::vector<std::string>{"MySQL ODBC 5.1 Driver", "MariaDB Unicode",
                                                    "MySQL ODBC 5.1 Driver"}));
  EXPECT_EQ(combo.currentIndex(), 1);
}

TEST_F(OdbcSourcesTest, ChoosesTheSelectedDriver) {
  // ListenText drops the CR and LF and then trims, so " MariaDB\r\n Unicode " becomes "MariaDB
  // Unicode", and "mariadb unicode" matches it.
  const std::vector<OdbcDatenquelle> zwei = {{"a", " MariaDB\r\n Unicode "},
                                             {"b", "MySQL ODBC 5.1 Driver"}};
  struct Case {
    const char* name;
    std::string akt_treiber;
    std::vector<OdbcDatenquelle> quellen;
    std::string gewuenscht;
    std::vector<std::string> eintraege;
    int ausgewaehlt;
  };
  // In "a source match counts after AktMySQLTreiber", the match "5.1" at index 2 replaces nothing
  // earlier. In "no sources, nothing wanted", the index 0 on an empty list becomes -1.
  const Case cases[] = {
      {"no sources: the wanted driver alone",
       "",
       {},
       "MySQL ODBC 5.1 Driver",
       {"MySQL ODBC 5.1 Driver"},
       0},
      {"no sources, nothing wanted", "", {}, "", {}, -1},
      {"the last match wins, ignoring case",
       "",
       {{"x", "mysql a"}, {"y", "MySQL b"}},
       "MYSQL",
       {"mysql a", "MySQL b"},
       1},
      {"line breaks and blanks are dropped",
       "",
       zwei,
       "mariadb unicode",
       {"MariaDB Unicode", "MySQL ODBC 5.1 Driver"},
       0},
      {"AktMySQLTreiber first and chosen",
       "MySQL ODBC 5.1 Driver",
       {},
       "MySQL ODBC 5.1 Driver",
       {"MySQL ODBC 5.1 Driver"},
       0},
      {"a source match counts after AktMySQLTreiber",
       "Alt",
       zwei,
       "5.1",
       {"Alt", "MariaDB Unicode", "MySQL ODBC 5.1 Driver"},
       2},
      {"an unknown driver goes in front",
       "Alt",
       zwei,
       "Oracle",
       {"Oracle", "Alt", "MariaDB Unicode", "MySQL ODBC 5.1 Driver"},
       0},
      {"the box's name is no driver",
       "",
       zwei,
       "txt_Treiber",
       {"MariaDB Unicode", "MySQL ODBC 5.1 Driver"},
       0},
  };
  for (const Case& c : cases) {
    // Each case sets AktMySQLTreiber itself, since it decides the first item and the exact-match
    // selection.
    AktMySQLTreiber = c.akt_treiber;
    TreiberAuswahl auswahl = TreiberAuswahlBilden(c.quellen, c.gewuenscht);
    EXPECT_EQ(auswahl.eintraege, c.eintraege) << c.name;
    EXPECT_EQ(auswahl.ausgewaehlt, c.ausgewaehlt) << c.name;
  }
}

}  // namespace
}  // namespace orvo
