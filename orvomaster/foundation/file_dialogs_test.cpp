/*
 * Tests the choosers with a recording chooser installed for both dialogs, so no Qt dialog opens.
 * Each test checks the request the chooser saw and what the call wrote back into the caller's
 * strings. The headless test installs no chooser and expects the skipped-dialog path, catching its
 * log lines.
 */
#include "orvomaster/foundation/file_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/testing/temp_folder.h"
#include "platform/ui/unattended.h"

namespace orvo {
namespace {

using namespace std::string_literals;

// Records what the choosers are asked and answers with `answer_`.
class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto record = [this](const ChooserRequest& request) {
      requests_.push_back(request);
      return answer_;
    };
    SetFolderChooser(record);
    SetFileChooser(record);
  }
  // Restoring empty choosers and the log hook keeps later tests, such as the headless one, on the
  // default path.
  void TearDown() override {
    SetFolderChooser(nullptr);
    SetFileChooser(nullptr);
    platform::ui::SetMessageLogHook(nullptr);
  }

  // The temporary folder is entered, so relative stored paths like ".\daten" resolve inside it.
  platform::fs::TempFolder start_{/*enter=*/true};
  std::vector<ChooserRequest> requests_;
  std::string answer_ = "/daten/DB001";
};

TEST_F(FileDialogsTest, OrdnerAuswaehlen) {
  start_.WriteFile("Daten/.keep", "");
  std::string title = "$";
  std::string start = ".\\daten";
  EXPECT_EQ(OrdnerAuswaehlen(title, start, nullptr, true), "/daten/DB001");
  EXPECT_EQ(title, "");  // "$" with the status line is no title
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].title, "");
  // The stored ".\daten" names the folder written as "Daten", so the request carries the folder's
  // real case.
  EXPECT_EQ(requests_[0].start_folder, "./Daten");  // found without regard to case
  EXPECT_FALSE(requests_[0].with_files);

  title = "$";
  std::string none;
  answer_ = "";
  // With the status line off, "$" is kept; with an empty start the root is used, and the empty
  // answer stands for a cancel.
  EXPECT_EQ(OrdnerAuswaehlen(title, none, nullptr, false, ".\\Daten", false, true), "");
  EXPECT_EQ(title, "$");
  EXPECT_EQ(requests_[1].title, "$");
  EXPECT_EQ(requests_[1].start_folder, "./Daten");  // the root, for want of a start
  EXPECT_TRUE(requests_[1].with_files);
}

TEST_F(FileDialogsTest, DateiOeffnenDialogHandsOnTheFilterInTheWindowsForm) {
  std::string filter = "*.mdb";
  std::string title;
  std::string start;
  DateiOeffnenDialog(nullptr, filter, title, start);
  // The caller's filter comes back with the added separator turned into a NUL.
  EXPECT_EQ(filter, "*.mdb\0"s);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].name_filters, "*.mdb (*.mdb)");
  EXPECT_EQ(requests_[0].start_folder, "");
}

TEST(QtNameFiltersTest, PairsOfDescriptionAndPattern) {
  EXPECT_EQ(QtNameFilters("Datenbank\0*.mdb;*.accdb\0Alle Dateien\0*.*\0"s),
            "Datenbank (*.mdb *.accdb);;Alle Dateien (*.*)");
  EXPECT_EQ(QtNameFilters("Texte\0"s), "Texte (*)");
  EXPECT_EQ(QtNameFilters(""), "");
}

TEST(HeadlessChooserTest, AnswersAsCancelledAndLogsIt) {
  std::vector<std::string> lines;
  platform::ui::SetMessageLogHook([&lines](const std::string& line) { lines.push_back(line); });
  std::string title = "Bitte Ordner auswählen";
  std::string start = ".\\";
  EXPECT_EQ(OrdnerAuswaehlen(title, start, nullptr, true), "");
  std::string filter = "*.mdb";
  std::string none;
  EXPECT_EQ(DateiOeffnenDialog(nullptr, filter, none, none), "");
  platform::ui::SetMessageLogHook(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Ordnerauswahl (Bitte Ordner auswählen): nicht angezeigt -> Abbrechen");
  EXPECT_EQ(lines[1], "Dateiauswahl (): nicht angezeigt -> Abbrechen");
}

}  // namespace
}  // namespace orvo
