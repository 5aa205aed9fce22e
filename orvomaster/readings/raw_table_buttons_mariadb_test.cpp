#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/readings/raw_table_buttons.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/db/connection_string.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace ui = platform::ui;
using Rows = std::vector<std::string>;

// Raw rows of collector "T7" on SQLite (meter 11 on input 1, four rows of one pulse), the
// readings database with zaehler and the classic zaehlerstaende on the private MariaDB server.
class RawTableButtonsMariaDbTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    b_ = std::make_unique<ReadingsBasis>();
    ado_ZStaende.Close();
    ado_ZStaende = db::Connection();
    ado_ZStaende.SetCursorLocation(db::adUseClient);
    ado_ZStaende.Open(ConnectionText());
    ReadingsBasis::Readings(
        {"CREATE TABLE zaehler (lznr INT, zname VARCHAR(50))",
         "CREATE TABLE zaehlerstaende (lznr INT, tm INT, DT VARCHAR(20), ta INT, idx INT, "
         "zstand DOUBLE, impulse DOUBLE)",
         "INSERT INTO zaehler VALUES (11, 'Z11')"});
    b_->record.AnzEing = 1;
    b_->record.Eing[1].lznr = 11;
    b_->record.Eing[1].Tarif = 1;
    b_->Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (11, 'T7', 1)"});
    b_->RawSeries(1770000000, 900, 4, "1");
    AktTolv = b_->record;
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      shown_.push_back(prompt);
      return ui::vbYes;
    });
  }
  void TearDown() override {
    ui::SetMsgBoxAnswerer({});
    b_.reset();
    MariaDbTest::TearDown();
  }

  std::unique_ptr<ReadingsBasis> b_;
  PlainStatusLabel einlesen_;
  Rows shown_;
};

// The import reaches the server's zaehlerstaende; with the connection closed the log line and
// the message box name the server's connection text without its password.
TEST_F(RawTableButtonsMariaDbTest, ImportIntoTheServersReadings) {
  PlainStatusLabel lbstatus;
  RohdatenTastenSteuerung s{b_->log_grid, lbstatus, einlesen_, b_->grid, "orvo"};
  cmdImortInZaehlerstaende_Click(s);
  EXPECT_EQ(RawRows(ado_ZStaende,
                    "SELECT lznr, COUNT(*), MAX(zstand) FROM zaehlerstaende "
                    "GROUP BY lznr"),
            Rows{"11|4|4"});
  EXPECT_EQ(lbstatus.Caption(), "Fertig");

  const std::string text = ConnectionText();
  const std::string password = db::ConnectionValue(db::ParseConnectionString(text), "PWD");
  ASSERT_FALSE(password.empty());
  ado_ZStaende.Close();
  shown_.clear();
  cmdImortInZaehlerstaende_Click(s);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_NE(shown_[1].find("Keine Verbindung zur Zählerstände DB"), std::string::npos);
  EXPECT_NE(shown_[1].find("SERVER="), std::string::npos);
  EXPECT_EQ(shown_[1].find(password), std::string::npos);
  EXPECT_EQ(b_->LogText().find(password), std::string::npos);
}

}  // namespace
}  // namespace orvo
