/*
 * Exercises the panel's settings against a real Orvo.INI. Each test runs in its own Mandant start
 * folder and reads values back through ReadIniString. The tests cover the scrambled password and
 * storing it a second time without change, the file mode, the refusal of ";" outside the password,
 * the blank before the import switch and the node-address names.
 */
#include "orvomaster/readings/readings_db_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/password_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/ini/ini_file.h"

namespace orvo {
namespace {

std::string Ini(const std::string& section, const std::string& key) {
  return platform::ini::ReadIniString(section, key, kOrvoIni);
}

// PasswortCodieren is used here to turn the stored "&h" text back into clear text, and the
// assertion below relies on that.
std::string Klartext(std::string text) {
  std::string klar;
  PasswortCodieren(text, klar);
  return klar;
}

TEST(ReadingsDbSettingsTest, StoresTheFieldsWithTheScrambledPassword) {
  MandantStartFolder folder("9000");
  ASSERT_TRUE(ReadingsDbEinstellungenSpeichern({"root", "ge;heim", "10.0.0.5", "3306", "_Mirv3"},
                                               "MySQL ODBC 5.1 Driver", 5, 4));
  const std::string text = Ini("MySQL9000_5", "MySQL");
  // An rfind at position 0 that returns 0 is a prefix test.
  ASSERT_EQ(text.rfind("root;&h", 0), 0u) << text;
  EXPECT_EQ(text.find("geheim"), std::string::npos);
  EXPECT_TRUE(text.ends_with(";10.0.0.5;3306;_Mirv3;")) << text;
  // The ";" of the password is inside the hex text: the fields stay in place.
  const std::string pw = text.substr(5, text.find(';', 5) - 5);
  EXPECT_EQ(Klartext(pw), "ge;heim");
  EXPECT_EQ(Ini("MySQL9000_5", "MySQLTreiber"), "MySQL ODBC 5.1 Driver");
  EXPECT_EQ(Ini("MySQL9000", "ListIndex"), "4");

  // An "&h" text loaded into the box is stored as it is, not scrambled twice.
  ASSERT_TRUE(ReadingsDbEinstellungenSpeichern({"root", pw, "10.0.0.5", "3306", "_Mirv3"},
                                               "MySQL ODBC 5.1 Driver", 5, 4));
  EXPECT_EQ(Ini("MySQL9000_5", "MySQL"), text);

  struct stat info {};
  ASSERT_EQ(::stat("Orvo.INI", &info), 0);
  // Only the permission bits are compared, ignoring the file-type bits.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ReadingsDbSettingsTest, ASemicolonOutsideThePasswordStoresNothing) {
  MandantStartFolder folder("600");
  const ReadingsDbFelder gut{"root", "x", "127.0.0.1", "3306", "_"};
  struct Fall {
    ReadingsDbFelder felder;
    std::string feld;
  } faelle[] = {
      {{"ro;ot", "x", "127.0.0.1", "3306", "_"}, "MySQL User Name"},
      {{"root", "x", "127.0.0.1;x", "3306", "_"}, "IP Addresse MySQL-Server"},
      {{"root", "x", "127.0.0.1", "33;06", "_"}, "Port MySQL"},
      {{"root", "x", "127.0.0.1", "3306", "_;"}, "MySQL Datenbank"},
  };
  // Each case has exactly one bad field, and LetzterFehler is cleared so that the search checks
  // this call alone.
  for (const Fall& fall : faelle) {
    LetzterFehler.clear();
    EXPECT_FALSE(ReadingsDbEinstellungenSpeichern(fall.felder, "T", 5, 4)) << fall.feld;
    EXPECT_NE(LetzterFehler.find(fall.feld), std::string::npos) << LetzterFehler;
  }
  // After all four refusals none of the three keys exists.
  EXPECT_EQ(Ini("MySQL600_5", "MySQL"), "");
  EXPECT_EQ(Ini("MySQL600_5", "MySQLTreiber"), "");
  EXPECT_EQ(Ini("MySQL600", "ListIndex"), "");
  EXPECT_EQ(ReadingsDbFeldMitSemikolon(gut), "");
}

TEST(ReadingsDbSettingsTest, ImportSwitchIsStoredWithALeadingBlank) {
  MandantStartFolder folder("600");
  ImportZStandSchalterSpeichern(false);
  // The reader trims values; the file keeps the blank.
  EXPECT_NE(folder.ReadFile("Orvo.INI").find("chkImportZStand= 0"), std::string::npos)
      << folder.ReadFile("Orvo.INI");
  ImportZStandSchalterSpeichern(true);
  EXPECT_NE(folder.ReadFile("Orvo.INI").find("chkImportZStand= 1"), std::string::npos);
  EXPECT_EQ(Ini("ADOMaster600", "chkImportZStand"), "1");
}

TEST(ReadingsDbSettingsTest, DatabaseNameByNodeAddressOfMandant9000) {
  const std::pair<const char*, const char*> faelle[] = {
      {"9001", "_Mirv"},  {"9002", "_Mirv2"}, {"9003", "_Mirv3"}, {"9004", "_Mirv4"},
      {"9650", "_Mirv4"}, {"7501", "_alt"},   {"", "_alt"},       {"90a1", "_alt"}};
  for (const auto& [knoten, name] : faelle) {
    EXPECT_EQ(ZStaendeDBNameFuerKnoten(knoten, "_alt"), name) << knoten;
  }
}

}  // namespace
}  // namespace orvo
