/*
 * Tests connection_settings.h on a start folder of mandant "005". The tests cover section names
 * built from the mandant suffix, the DB number and the engine type, and the loading of
 * "txtConnectDBNr" rows into the global DB arrays. They also check passwords stored as "&h" texts,
 * the fallback for unusable driver names, and the default fields for each engine type. SetUp and
 * TearDown reset the shared database state, so the global arrays and LetzterFehler carry nothing
 * from one test into the next.
 */
#include "orvomaster/database/connection_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/password_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/ini/ini_file.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

class ConnectionSettingsTest : public ::testing::Test {
 protected:
  // The DB arrays and LetzterFehler are globals written by the functions under test. Resetting
  // them before and after each test keeps the tests independent of their order.
  void SetUp() override { ResetDatabaseState(); }
  void TearDown() override { ResetDatabaseState(); }

  static std::string Ini(const std::string& section, const std::string& key) {
    return platform::ini::ReadIniString(section, key, kOrvoIni);
  }
  static void SetIni(const std::string& section, const std::string& key, const std::string& value) {
    ASSERT_TRUE(platform::ini::WritePrivateProfileString(section, key, value, kOrvoIni));
  }

  MandantStartFolder folder_{"005"};
};

TEST_F(ConnectionSettingsTest, SectionNamesFollowMandantNumberAndType) {
  // Numbers and types are padded to two digits, so 3 gives "03"; a type given as the text "5"
  // reads the same as the number 5.
  EXPECT_EQ(DBSektion(vb::Variant::Long(3)), "DB005_03");
  EXPECT_EQ(DBTypSektion(vb::Variant::Long(3), vb::Variant("5")), "DB005_03_05");
  // With the suffix cleared, the section is "DB_" followed by the number, for example "DB_00".
  MandantSuffix.clear();
  EXPECT_EQ(DBSektion(vb::Variant::Long(0)), "DB_00");
  EXPECT_EQ(DBTypSektion(vb::Variant::Long(3), vb::Variant::Long(5)), "DB_03_05");
}

TEST_F(ConnectionSettingsTest, TypeFieldReadsAsNumber) {
  // Leading zeros are ignored; empty or non-numeric text reads as 0.
  EXPECT_EQ(DBTypWert("3"), 3);
  EXPECT_EQ(DBTypWert("03"), 3);
  EXPECT_EQ(DBTypWert(""), 0);
  EXPECT_EQ(DBTypWert("x"), 0);
}

TEST_F(ConnectionSettingsTest, InitFillsStoredSlotsAndClearsMissingOnes) {
  // A row holds type, user, password, server, port, database name and driver in that order, each
  // ending in ";". The Access row of slot 0 fills only the type and the server, which holds the
  // file path.
  SetIni("DB005_00", "txtConnectDBNr", "01;;;C:\\Daten\\basis.mdb;;;;");
  SetIni("DB005_03", "txtConnectDBNr", "05;root;;127.0.0.1;3306;_;MySQL ODBC 5.1 Driver;");
  // Slot 1 has no row; this stale value shows that the init clears a missing slot rather than
  // leaving it as it was.
  DBUser[1] = "left over";
  ADO_InitDatenbanktxtArrays();

  EXPECT_EQ(DBTyp[0], "01");
  EXPECT_EQ(DBServer[0], "C:\\Daten\\basis.mdb");
  EXPECT_EQ(DBTyp[3], "05");
  EXPECT_EQ(DBTypWert(DBTyp[3]), 5);
  EXPECT_EQ(DBUser[3], "root");
  EXPECT_EQ(DBPasswort[3], "");
  EXPECT_EQ(DBServer[3], "127.0.0.1");
  EXPECT_EQ(DBPort[3], "3306");
  EXPECT_EQ(DBName[3], "_");
  EXPECT_EQ(DBTreiber[3], "MySQL ODBC 5.1 Driver");
  // Every array is empty at slot 1.
  for (const auto* field :
       {&DBTyp, &DBUser, &DBPasswort, &DBServer, &DBPort, &DBName, &DBTreiber}) {
    EXPECT_EQ((*field)[1], "");
  }
  // Slot 2 was missing too and read last; asked again, slot 1 names its own section.
  EXPECT_EQ(ADO_GetDBConnectArrays(vb::Variant::Long(1)), -2);
  EXPECT_EQ(LetzterFehler, "Keinen Eintrag Für DB Nr 1 gefunden : DB005_01");
}

// A password holding ";" must not shift the fields after it: it is stored as an "&h" text,
// and the file holds no clear text and is private to its owner.
TEST_F(ConnectionSettingsTest, SavedPasswordIsHexTextAndFieldsStayInPlace) {
  // The password holds ";", the "&h" marker and a non-ASCII letter, each of which could break the
  // field layout or the hex marker if stored as clear text.
  const std::string password = "ge;heim&hü";
  EXPECT_NE(ADO_DBConnectSpeichern(vb::Variant::Long(3), vb::Variant::Long(5), "root", password,
                                   "db.example", "3306", "_", "MySQL ODBC 5.1 Driver"),
            0);

  // The row must start with the type and the user followed by "&h", and no part of the clear text
  // may appear in it.
  const std::string row = Ini("DB005_03", "txtConnectDBNr");
  EXPECT_EQ(row.rfind("05;root;&h", 0), 0u) << row;
  EXPECT_EQ(row.find("heim"), std::string::npos);
  EXPECT_EQ(Ini("DB005_03_05", "txtConnect").rfind("root;&h", 0), 0u);
  // The raw file is searched as well, not only the two keys.
  EXPECT_EQ(folder_.ReadFile("Orvo.INI").find("heim"), std::string::npos);

  ASSERT_EQ(ADO_GetDBConnectArrays(vb::Variant::Long(3)), 0);
  EXPECT_EQ(DBServer[3], "db.example");
  EXPECT_EQ(DBName[3], "_");
  // The array holds the hex text; PasswortCodieren writes the plain text into its second argument.
  std::string stored = DBPasswort[3];
  std::string plain;
  PasswortCodieren(stored, plain);
  EXPECT_EQ(plain, password);

  // The INI file must be readable and writable by its owner only (mode 0600).
  struct stat info {};
  ASSERT_EQ(::stat((folder_ / "Orvo.INI").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(ConnectionSettingsTest, PasswordTextKeepsEmptyAndHexTextsAndRoundTrips) {
  // An empty password stays empty. A text that already starts with "&h" is passed through
  // unchanged.
  EXPECT_EQ(PasswortFuerIni(""), "");
  EXPECT_EQ(PasswortFuerIni("&h0A1B"), "&h0A1B");
  // In "a&hb" the marker sits inside the text, not at its start, so the text is encoded like any
  // other.
  for (const std::string plain : {"kqv275", "a&hb", "Grüße;=}{"}) {
    std::string hex = PasswortFuerIni(plain);
    ASSERT_EQ(hex.rfind("&h", 0), 0u);
    std::string back;
    PasswortCodieren(hex, back);
    EXPECT_EQ(back, plain);
  }
}

TEST_F(ConnectionSettingsTest, UnusableDriverNamesBecomeTheDefaultDriver) {
  // An empty setting, "Text2" and the "5.2w" driver name are each replaced by the default driver,
  // which is also written back to the INI.
  for (const std::string stored : {"", "Text2", "MySQL ODBC 5.2w Driver"}) {
    // In the empty case no key is written, so the first pass covers a missing setting.
    if (!stored.empty()) SetIni("MySQL005_5", "MySQLTreiber", stored);
    std::string treiber = "x";
    ADO_GetMySQLTreiber(treiber, vb::Variant::Long(5));
    EXPECT_EQ(treiber, "MySQL ODBC 5.1 Driver") << stored;
    EXPECT_EQ(Ini("MySQL005_5", "MySQLTreiber"), "MySQL ODBC 5.1 Driver");
  }
  // A name outside those cases is returned as stored.
  SetIni("MySQL005_5", "MySQLTreiber", "MariaDB Unicode");
  std::string treiber;
  ADO_GetMySQLTreiber(treiber, vb::Variant::Long(5));
  EXPECT_EQ(treiber, "MariaDB Unicode");
}

TEST_F(ConnectionSettingsTest, DefaultsWithoutStoredSettings) {
  // The fields are filled in place, so a field that the defaults do not set keeps its old value.
  DBConnectFelder felder;
  felder.treiber = "kept";
  // With no stored txtConnect, type 3 gets its default credentials, the local server and port
  // 1433; the driver is left alone.
  EXPECT_EQ(DBConnectFelderLaden(vb::Variant::Long(1), vb::Variant::Long(3), felder), -1);
  EXPECT_EQ(felder.user, "csqfamtms");
  EXPECT_EQ(felder.passwort, "kqv275");
  EXPECT_EQ(felder.server, "127.0.0.1");
  EXPECT_EQ(felder.port, "1433");
  EXPECT_EQ(felder.dbname, "_");
  EXPECT_EQ(felder.treiber, "kept");

  // Type 5 differs from type 3 in the port, 3306.
  EXPECT_EQ(DBConnectFelderLaden(vb::Variant::Long(1), vb::Variant::Long(5), felder), -1);
  EXPECT_EQ(felder.port, "3306");

  // Type 1 gets only a server, the basis.mdb path below the mandant's DB folder; all other fields
  // are empty.
  EXPECT_EQ(DBConnectFelderLaden(vb::Variant::Long(0), vb::Variant::Long(1), felder), -1);
  EXPECT_EQ(felder.user + felder.passwort + felder.port + felder.dbname, "");
  EXPECT_EQ(felder.server, ".\\DB005\\basis.mdb");

  // The built-in credentials are settings with the old values as defaults.
  ::setenv("ORVO_DB_DEFAULT_USER", "site_user", 1);
  ::setenv("ORVO_DB_DEFAULT_PASSWORD", "site_pw", 1);
  // The environment variables replace the default user and password. They are unset right after,
  // so the later steps see the old defaults.
  DBConnectFelderLaden(vb::Variant::Long(1), vb::Variant::Long(5), felder);
  ::unsetenv("ORVO_DB_DEFAULT_USER");
  ::unsetenv("ORVO_DB_DEFAULT_PASSWORD");
  EXPECT_EQ(felder.user, "site_user");
  EXPECT_EQ(felder.passwort, "site_pw");

  // Once txtConnect exists for DB 1 and type 5, it wins over the defaults and 0 is returned.
  SetIni("DB005_01_05", "txtConnect", "u;p;h;1;d;drv;");
  EXPECT_EQ(DBConnectFelderLaden(vb::Variant::Long(1), vb::Variant::Long(5), felder), 0);
  EXPECT_EQ(felder.user + "|" + felder.dbname + "|" + felder.treiber, "u|d|drv");
}

TEST_F(ConnectionSettingsTest, MySqlSettingsDefaultsByEngineType) {
  // The pre-filled values show which fields each type overwrites; type 2 overwrites none of them.
  MySqlFelder felder{"a", "b", "c", "d", "e"};
  MySqlFelderLaden(vb::Variant::Long(2), felder);
  EXPECT_EQ(felder.user + felder.passwort + felder.server + felder.port + felder.dbname, "abcde");
  // Type 3 sets its default user, port and database name, type 5 its own user and port, and type 1
  // only the server path.
  MySqlFelderLaden(vb::Variant::Long(3), felder);
  EXPECT_EQ(felder.user, "sa");
  EXPECT_EQ(felder.port, "1430");
  EXPECT_EQ(felder.dbname, "Online");
  MySqlFelderLaden(vb::Variant::Long(5), felder);
  EXPECT_EQ(felder.user, "root");
  EXPECT_EQ(felder.port, "3306");
  MySqlFelderLaden(vb::Variant::Long(1), felder);
  EXPECT_EQ(felder.server, ".\\DB005\\basis.mdb");
  // A stored "MySQL" key holds user, password, server, port and database in that order, and it
  // replaces the defaults of type 5.
  SetIni("MySQL005_5", "MySQL", "u;p;h;4;d;");
  MySqlFelderLaden(vb::Variant::Long(5), felder);
  EXPECT_EQ(felder.user + felder.passwort + felder.server + felder.port + felder.dbname, "uph4d");
}

}  // namespace
}  // namespace orvo
