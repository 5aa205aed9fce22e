/*
 * Checks IniPfadeLesen and GetIniWert against an Orvo.INI written per test; Read passes the
 * globals MandantNr, DBPath and DatenPath, and results are read from those globals and from the
 * folder's log.
 */
#include "orvomaster/foundation/ini_paths.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// A start folder with .\DB005\ (so log lines land) and an Orvo.INI written per test; the
// clock at 10.12.2026 06:38:46.
class IniPathsTest : public ::testing::Test {
 protected:
  // IniPfadeLesen decides the database folder; until then it is unset.
  void SetUp() override { DBPath.clear(); }
  void Ini(const std::string& text) const { start_.WriteFile("Orvo.INI", text); }
  void Read() { IniPfadeLesen(".\\orvo.ini", MandantNr, DBPath, DatenPath); }

  MandantStartFolder start_{"005"};
};

TEST_F(IniPathsTest, DatabaseFolderFromTheOrvoSection) {
  // Only the first $MANDANT$ is replaced, and a final backslash already there is kept; section and
  // key match in any case, with blanks trimmed; a plain DBPATH does not serve Mandant 005; an
  // empty file with an empty Mandant gives ".\DB\".
  const struct {
    const char* ini;
    const char* mandant;
    const char* db_path;
  } cases[] = {
      {"[Orvo]\r\nDBPATH005=D:\\Daten\\DB$MANDANT$\r\n", "005", "D:\\Daten\\DB005\\"},
      {"[Orvo]\r\nDBPATH005=D:\\$MANDANT$\\DB$MANDANT$\\\r\n", "005", "D:\\005\\DB$MANDANT$\\"},
      {"[orvo]\r\ndbpath005=  E:\\Werte\\  \r\n", "005", "E:\\Werte\\"},
      {"[Orvo]\r\nDBPATH=E:\\X\r\n", "005", ".\\DB005\\"},
      {"[Orvo]\r\nDBPATH005=\r\n", "005", ".\\DB005\\"},
      {"", "", ".\\DB\\"},
  };
  for (const auto& c : cases) {
    Ini(c.ini);
    MandantNr = c.mandant;
    Read();
    EXPECT_EQ(DBPath, c.db_path) << c.ini;
    EXPECT_EQ(BasisDBName, "basis.mdb");
  }
}

TEST_F(IniPathsTest, DataFolderFromTheMandantsSectionIsLogged) {
  Ini("[005]\r\nDatenPath=C:\\Werte\r\n[Orvo]\r\nOrvoProgDir005=C:\\Programme\\Orvo\r\n");
  Read();
  EXPECT_EQ(DatenPath, "C:\\Werte\\");
  EXPECT_EQ(ProgDir, "C:\\Programme\\Orvo");
  // A log line is the date, the time, a tab and the text, ending in CRLF.
  EXPECT_EQ(start_.Log(), "10.12.26 06:38:46 \tOrvoDatenPATH = C:\\Werte\\\r\n");
}

TEST_F(IniPathsTest, WithoutDataFolderTheStartFolderAndNoLogLine) {
  Ini("[006]\r\nDatenPath=C:\\Werte\r\n");
  Read();
  EXPECT_EQ(DatenPath, ".\\");
  // The [006] section is not the Mandant's, so DatenPath falls back and nothing is logged; ProgDir
  // becomes "" because its key is missing.
  EXPECT_EQ(ProgDir, "");
  EXPECT_EQ(start_.Log(), "");
}

TEST_F(IniPathsTest, AdminLogSwitchLogsTheFoldersOfTheRun) {
  Ini("");
  Kommandozeile = "-M5 AUTO adminLOG";
  Read();
  EXPECT_EQ(LogSchalter[0], -1);
  const std::string log = start_.Log();
  EXPECT_NE(log.find("\tCurDir = " + start_.path() + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\tApp.path = "), std::string::npos);
  EXPECT_NE(log.find("\tApp.EXEName = orvo_foundation_test\r\n"), std::string::npos);

  // Reading again without the word turns the switch off, since IniPfadeLesen sets LogSchalter[0]
  // on every call.
  Kommandozeile = "-M5 AUTO";
  Read();
  EXPECT_EQ(LogSchalter[0], 0);
}

TEST_F(IniPathsTest, GetIniWert) {
  Ini("[Allgemein]\r\nkurz=  wert  \r\nlang=" + std::string(300, 'x') + "\r\n");
  EXPECT_EQ(GetIniWert("allgemein", "KURZ", ".\\Orvo.INI"), "wert");
  // A 300-character value comes back cut to 254 characters, one less than the 255-character
  // buffer.
  EXPECT_EQ(GetIniWert("Allgemein", "lang", ".\\Orvo.INI"), std::string(254, 'x'));
  EXPECT_EQ(GetIniWert("Allgemein", "fehlt", ".\\Orvo.INI"), "");
  EXPECT_EQ(GetIniWert("Allgemein", "kurz", ".\\Fehlt.INI"), "");
}

}  // namespace
}  // namespace orvo
