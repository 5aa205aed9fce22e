/*
 * Tests reading and writing zant.conf. ZantConfLesen fills DBVerbindungZant from the program
 * folder's file, or else from the start folder's file. When neither folder has one, it writes the
 * default lines into the start folder, scrambled with kZantConfKey. A failure shows one critical
 * message box and leaves DBVerbindungZant as it was. ZantConfZeileCodieren is tested on its own:
 * it XORs Windows-1252 codes and is its own inverse, except for three kept codes.
 */
#include "orvomaster/foundation/connection_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "orvomaster/foundation/connection_secrets.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/ui/message_box.h"
#include "platform/vb/dates.h"
#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

namespace vb = platform::vb;
namespace ui = platform::ui;
using Lines = std::vector<std::string>;

// This is what the reader returns for the default file: the six default lines and a final empty
// entry. The reader adds that entry whether or not the last line ends in CR LF. This holds only
// while the ORVO_ZANT_* variables are unset.
const Lines kDefaultLines = {
    "0", "0.0.0.0", "dbUserName", "chYzxjRY", "dbCatalog(sqlserver)", "RcakuRnue", ""};

// A start folder (entered) with the Mandant's database folder for the log, a separate program
// folder, a fixed clock, and message boxes recorded instead of shown.
class ConnectionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetZantConfProgramFolderForTesting(program_.path());
    // Records every prompt instead of showing it. Each box must be critical, and answering OK lets
    // the code under test continue.
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int buttons, const std::string&) {
      boxes_.push_back(prompt);
      EXPECT_EQ(buttons, ui::vbCritical);
      return ui::vbOK;
    });
  }
  void TearDown() override {
    ui::SetMsgBoxAnswerer(nullptr);
    SetZantConfProgramFolderForTesting("");
    // Unset so that each later test writes the built-in default credentials.
    for (const char* name : {"ORVO_ZANT_USER", "ORVO_ZANT_PASSWORD", "ORVO_ZANT_ADMIN_USER"}) {
      ::unsetenv(name);
    }
  }

  MandantStartFolder start_{"001", platform::vb::DateSerial(2026, 3, 1)};
  platform::fs::TempFolder program_;
  std::vector<std::string> boxes_;
};

TEST_F(ConnectionFileTest, MissingFileIsWrittenToTheStartFolderAndReadBack) {
  ZantConfLesen();
  EXPECT_EQ(DBVerbindungZant, kDefaultLines);
  EXPECT_TRUE(boxes_.empty());

  const std::string bytes = start_.ReadFile("zant.conf");
  // "0" and "0.0.0.0" scrambled with 0x5C; six lines, each ended by CR LF.
  EXPECT_EQ(bytes.substr(0, 12), "l\r\nlrlrlrl\r\n");
  // The six lines have 1, 7, 10, 8, 20 and 9 characters, each followed by CR LF, giving 67 bytes.
  // The XOR keeps the length, so the bytes differ from the plain text.
  EXPECT_EQ(bytes.size(), 1 + 7 + 10 + 8 + 20 + 9 + 6 * 2u);
  EXPECT_EQ(bytes.find("chYzxjRY"), std::string::npos);
  EXPECT_EQ(program_.ReadFile("zant.conf"), "");

  struct stat st;
  ASSERT_EQ(::stat((start_ / "zant.conf").c_str(), &st), 0);
  // The written file must be readable and writable by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ConnectionFileTest, ProgramFolderFileComesFirst) {
  // 'l' and 'm' are '0' (0x30) and '1' (0x31) XOR 0x5C; 'n' and 'o' give '2' and '3'.
  start_.WriteFile("zant.conf", "l\r\n");          // "0"
  program_.WriteFile("zant.conf", "m\r\nn\r\no");  // "1", "2", "3" (last line without CR LF)
  ZantConfLesen();
  EXPECT_EQ(DBVerbindungZant, (Lines{"1", "2", "3", ""}));

  program_.WriteFile("zant.conf", "");
  ZantConfLesen();
  // An empty program-folder file still wins over the start folder's file and yields one empty
  // entry.
  EXPECT_EQ(DBVerbindungZant, (Lines{""}));
}

TEST_F(ConnectionFileTest, StartFolderFileIsReadWhenTheProgramFolderHasNone) {
  start_.WriteFile("ZANT.CONF", "m\r\nrlrl\r\n");  // a name copied from Windows
  ZantConfLesen();
  // The upper-case name is found too. 'r' (0x72) XOR 0x5C is '.' (0x2E).
  EXPECT_EQ(DBVerbindungZant, (Lines{"1", ".0.0", ""}));
  EXPECT_EQ(start_.ReadFile("zant.conf"), "");  // nothing written beside it
}

TEST_F(ConnectionFileTest, ScrambledCrAndLfStayInsideTheirLines) {
  // "QuVadis" scrambles to CR ) LF = 8 5 /, "xQ" to $ CR, "Vx" to LF $.
  start_.WriteFile("zant.conf", "l\r\n\r)\n=85/\r\n$\r\r\n\n$\r\n");
  // Only the pair CR LF ends a line. A lone CR or LF produced by the scrambling stays part of its
  // line.
  ZantConfLesen();
  EXPECT_EQ(DBVerbindungZant, (Lines{"0", "QuVadis", "xQ", "Vx", ""}));
}

TEST_F(ConnectionFileTest, DefaultCredentialsComeFromTheSettings) {
  ::setenv("ORVO_ZANT_USER", "orvo", 1);
  ::setenv("ORVO_ZANT_PASSWORD", "Qualität V", 1);
  ::setenv("ORVO_ZANT_ADMIN_USER", "", 1);  // empty: the default stays
  ZantConfLesen();
  // The blank scrambles to '|', which is a kept code, so it reads back as '|'. The empty admin
  // variable leaves the default.
  EXPECT_EQ(DBVerbindungZant,
            (Lines{"0", "0.0.0.0", "orvo", "Qualität|V", "dbCatalog(sqlserver)", "RcakuRnue", ""}));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ConnectionFileTest, ADefaultThatWouldScrambleToALineEndIsRefusedOnce) {
  ::setenv("ORVO_ZANT_PASSWORD", "geQVheim", 1);
  DBVerbindungZant = {"alt"};
  ZantConfLesen();
  EXPECT_EQ(DBVerbindungZant, (Lines{"alt"}));
  EXPECT_EQ(start_.ReadFile("zant.conf"), "");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("Fehlerquelle: ZantConfStandardSchreiben"), std::string::npos);
  // The refused password must not appear in the box, the log or LetzterFehler.
  for (const std::string& text : {boxes_[0], start_.Log(), LetzterFehler}) {
    EXPECT_EQ(text.find("geQVheim"), std::string::npos);
  }
}

TEST_F(ConnectionFileTest, AnUnwritableStartFolderIsReportedOnceAndChangesNothing) {
  // A start folder that does not exist makes the write fail with VB error 76.
  AktVerzeichnis = start_ / "fehlt";
  DBVerbindungZant = {"alt"};
  ZantConfLesen();
  EXPECT_EQ(DBVerbindungZant, (Lines{"alt"}));
  ASSERT_EQ(boxes_.size(), 1u);
  // The parts of the box text are separated by two CRs; the log gets the description after a TAB.
  EXPECT_EQ(boxes_[0],
            "Fehler Nummer: 76\r\rFehlerbeschreibung: Pfad nicht gefunden\r\r"
            "Fehlerquelle: ZantConfStandardSchreiben\r\rHilfe: ");
  EXPECT_NE(start_.Log().find("\tPfad nicht gefunden\r\n"), std::string::npos);
}

TEST_F(ConnectionFileTest, AnUnreadableFileIsReportedAndChangesNothing) {
  // Creating x turns zant.conf into a folder, so reading it fails.
  program_.WriteFile("zant.conf/x", "");  // a folder where the file should be
  DBVerbindungZant = {"alt"};
  ZantConfLesen();
  EXPECT_EQ(DBVerbindungZant, (Lines{"alt"}));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("Fehlerquelle: ZantConfLesen"), std::string::npos);
}

TEST_F(ConnectionFileTest, StandardSchreibenReplacesAFileWithOwnerOnlyAccess) {
  // An old file of eight lines with group and other read access; after the rewrite only the
  // defaults read back, with mode 0600.
  start_.WriteFile("zant.conf", "alt\r\nalt\r\nalt\r\nalt\r\nalt\r\nalt\r\nalt\r\nalt\r\n");
  ::chmod((start_ / "zant.conf").c_str(), 0644);
  EXPECT_TRUE(ZantConfStandardSchreiben());
  ZantConfLesen();
  EXPECT_EQ(DBVerbindungZant, kDefaultLines);
  struct stat st;
  ASSERT_EQ(::stat((start_ / "zant.conf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ZantConfZeileCodierenTest, TwiceGivesTheLineBackExceptForTheThreeKeptCodes) {
  struct Case {
    const char* plain;
    const char* scrambled;
    const char* back;
  };
  // Each case gives the line, its scrambling, and the result of scrambling that again. A result
  // differs from the plain line only where a kept code stood in for an apostrophe, a blank or the
  // end-of-file control.
  const Case cases[] = {
      {"0.0.0.0", "lrlrlrl", "0.0.0.0"},
      {"QV", "\r\n", "QV"},
      {"{|F", "{|F", "{|F"},  // their XOR is 39, 32 or 26: kept both ways
      {"a'b", "={>", "a{b"},  // an apostrophe comes back as "{"
      {"a b", "=|>", "a|b"},  // a blank as "|"
      {"\x1A", "F", "F"},     // the end-of-file control as "F"
      {"ü", "\u00A0", "ü"},   // 252 ^ 0x5C = 160
      {"€", "\u00DC", "€"},   // 128 ^ 0x5C = 220
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const std::string scrambled = ZantConfZeileCodieren(c.plain, kZantConfKey);
    EXPECT_EQ(scrambled, c.scrambled) << c.plain;
    EXPECT_EQ(ZantConfZeileCodieren(scrambled, kZantConfKey), c.back) << c.plain;
  }
  // With another key, a code that Windows-1252 leaves undefined still maps: 0x81 XOR 0x01 = 0x80,
  // the euro sign.
  EXPECT_EQ(ZantConfZeileCodieren("\u0081", 0x01), "€");  // undefined 1252 codes too: 0x81 ^ 1
}

TEST(ZantConfZeileCodierenTest, ACharacterOutsideTheCodePageIsAnError) {
  // Ω has no Windows-1252 code, so the call raises VB error 5.
  EXPECT_EQ(vb::ErrorOf([] { ZantConfZeileCodieren("Ω", kZantConfKey); }), 5);
}

}  // namespace
}  // namespace orvo
