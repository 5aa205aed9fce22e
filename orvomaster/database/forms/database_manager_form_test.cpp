/*
 * Drives the database manager window through its controls, found by objectName, on a temporary
 * folder of Mandant 005, and checks the global connection objects, the grid colours, the stored
 * settings and the messages shown. Before each test the fixture builds the base and readings
 * databases and stores them as DB numbers 0 and 1; each test opens a fresh window with Open() and
 * reads the state back through the helpers. Tests queue answers_ before a click that asks and
 * compare messages_ afterwards.
 */
#include "orvomaster/database/forms/database_manager_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/database/connect_engine.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/database/db_manager_connections.h"
#include "orvomaster/database/db_settings_grid.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_backend.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace ui = platform::ui;

// Builds a Jet connection string for a file, used to read the readings database apart from the
// form's connections.
std::string Jet(const std::string& file) {
  return std::string("Provider=") + db::kJetProvider + ";Data Source=" + file;
}

// The database manager of Mandant 005 on the offscreen platform. The base database
// .\DB005\basis.mdb holds two meters with stufe above 0 and MB_Indexliste; the readings
// database zstaende.mdb beside it holds empty copies of both tables. Orvo.INI stores both
// as engine type 1 (DB numbers 0 and 1). Message boxes are recorded and answered from a
// queue (else with their default button).
class DatabaseManagerFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Kommandozeile = "-M005";
    // Relative paths such as .\Orvo.INI then point into the temporary folder.
    AktVerzeichnis = folder_.path();
    // The third meter, with stufe 0, must not reach the readings database: the copy test expects
    // only meters 1 and 2.
    folder_.Execute({"CREATE TABLE Zaehler (lznr LONG, stufe LONG, ZName TEXT(40))",
                     "INSERT INTO Zaehler VALUES (1, 1, 'eins')",
                     "INSERT INTO Zaehler VALUES (2, 1, 'zwei')",
                     "INSERT INTO Zaehler VALUES (3, 0, 'ruht')",
                     "CREATE TABLE MB_Indexliste (Nr LONG, Bez TEXT(20))",
                     "INSERT INTO MB_Indexliste VALUES (7, 'neu')"});
    // Closing daoBasis and clearing BasisOffen lets no test start with a base connection marked
    // open.
    daoBasis.Close();
    BasisOffen = 0;
    db::OpenSqliteSession(readings_, /*create=*/true);
    db::Connection readings;
    readings.Open(Jet(readings_));
    // The readings MB_Indexliste holds row 8 so that the sync test can see it replaced by the
    // base's row 7.
    for (const char* sql : {"CREATE TABLE zaehler (lznr LONG, stufe LONG, ZName TEXT(40))",
                            "CREATE TABLE MB_Indexliste (Nr LONG, Bez TEXT(20))",
                            "INSERT INTO MB_Indexliste VALUES (8, 'alt')"}) {
      readings.Execute(sql);
    }
    readings.Close();
    // Stores the base file as DB number 0 and the readings file as DB number 1, both on engine
    // type 1, in Orvo.INI.
    ADO_DBConnectSpeichern(0, 1, "", "", folder_.BasisFile(), "", "", "");
    ADO_DBConnectSpeichern(1, 1, "", "", readings_, "", "", "");
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int buttons, const std::string&) {
      messages_.push_back(prompt);
      if (answers_.empty()) return ui::MsgBoxDefaultAnswer(buttons);
      const int answer = answers_.front();
      answers_.pop_front();
      return answer;
    });
  }
  void TearDown() override {
    // The QPointer is null once the window is gone, and deleting null does nothing.
    delete form_.data();
    // Removes the answerer, which captures this fixture, before the fixture is destroyed.
    ui::SetMsgBoxAnswerer({});
  }

  frmADO_Orvo_Datenbanken& Open() {
    // A second Open() in one test replaces the window, so the form re-reads the Mandant, the
    // folders and the settings file.
    delete form_.data();
    form_ = new frmADO_Orvo_Datenbanken;
    form_->show();
    // Waiting for exposure lets mouse clicks on the grid's viewport land on drawn rows.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.data()));
    return *form_;
  }
  template <typename T>
  T* Control(const QString& name) {
    T* control = form_->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
  }
  QLineEdit* Box(const char* name) { return Control<QLineEdit>(name); }
  QComboBox* Databases() { return Control<QComboBox>("cboDB"); }
  QRadioButton* Engine(int i) { return Control<QRadioButton>(QString("Option1(%1)").arg(i)); }
  QCheckBox* Check(int i) { return Control<QCheckBox>(QString("Check1(%1)").arg(i)); }
  QLabel* CheckLabel(int i) { return Control<QLabel>(QString("Label2(%1)").arg(i)); }
  ui::FlexGrid& Grid() { return *Control<ui::FlexGrid>("MSFlexGrid2"); }
  void Click(const char* button) { Control<QPushButton>(button)->click(); }

  // Stores the editor's boxes for DB number `nr` in the grid (the "Save" button).
  void SaveRow(int nr) {
    // Choosing the DB number loads the editor's boxes for it; "Save" then writes them into grid
    // row nr + 1, e.g. DB 0 into row 1.
    Databases()->setCurrentIndex(nr);
    Click("cmdDBVerbindungSave");
  }
  // A mouse click on grid row `row`.
  void ClickGridRow(int32_t row) {
    ui::FlexGrid& grid = Grid();
    int y = 0;
    // Row heights are in twips; y sums the rows above and adds half the target row, so with rows
    // of 16 pixels row 2 is clicked at y = 16 + 16 + 8 = 40.
    for (int32_t r = 0; r < row; ++r) y += grid.RowHeight(r) / ui::kTwipsPerPixel;
    y += grid.RowHeight(row) / ui::kTwipsPerPixel / 2;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, y));
  }
  // The colour of the first data cell of a grid row (OLE colour, 0 when never coloured).
  int32_t RowColour(int32_t row) {
    ui::FlexGrid& grid = Grid();
    // Moving the current cell also changes the grid's current row, which the compress handler
    // reads, so tests set the row again before compressing.
    grid.SetRow(row);
    grid.SetCol(1);
    return grid.CellBackColor();
  }
  static int32_t OleColour(const QWidget* control) {
    const QColor c = control->palette().color(QPalette::Window);
    // OLE colours keep red in the low byte and blue in the third, e.g. pure blue (0, 0, 255) gives
    // 16711680.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
  }
  // The rows of a readings-database table as "a b" texts.
  std::vector<std::string> ReadingsRows(const std::string& sql) {
    // A connection of its own, opened and closed per call, reads what the form wrote apart from
    // ado_ZStaende.
    db::Connection c;
    c.Open(Jet(readings_));
    db::Recordset rs = c.Execute(sql);
    std::vector<std::string> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      // Fields 0 and 1 joined by a space, e.g. (1, 'eins') gives "1 eins".
      rows.push_back(platform::vb::CStr(rs.Fields(0).Value()) + " " +
                     platform::vb::CStr(rs.Fields(1).Value()));
    }
    rs.Close();
    c.Close();
    return rows;
  }

  DaoBasisFolder folder_;
  // folder_ is declared first, so it exists when readings_ is built from its path.
  std::string readings_ = folder_ / "DB005/zstaende.mdb";
  QPointer<frmADO_Orvo_Datenbanken> form_;
  std::vector<std::string> messages_;
  std::deque<int> answers_;
};

TEST_F(DatabaseManagerFormTest, OpensOffscreenOnTheBaseDatabaseAndEngineOne) {
  frmADO_Orvo_Datenbanken& form = Open();
  EXPECT_EQ(form.windowTitle().toStdString(), "Orvo Datenbanken Verwalten");
  // At the first opening the only box is the one about the missing settings file.
  EXPECT_EQ(messages_,
            (std::vector<std::string>{"Noch keine Einstellungen .\\DB005\\ gespeichert"}));
  EXPECT_EQ(Control<QLabel>("Label8")->text().toStdString(), ".\\DB005\\DBEinstellungen.cfg");
  EXPECT_EQ(Databases()->count(), 4);
  EXPECT_EQ(Databases()->currentIndex(), 0);
  EXPECT_EQ(AktDBNr, 0);
  EXPECT_EQ(DBTypBasis, 1);
  // Engine type 1 has no button, so none is checked.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Engine(i)->isChecked()) << i;
  EXPECT_EQ(Box("txt_IP")->text().toStdString(), folder_.BasisFile());
  EXPECT_EQ(Box("txt_PW")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(AktMySQLTreiber, "MySQL ODBC 5.1 Driver");
  EXPECT_EQ(Control<QComboBox>("cboDBTreiber")->itemText(0).toStdString(), AktMySQLTreiber);
  EXPECT_TRUE(Control<QGroupBox>("Frame12")->isVisible());
  // One header row and four DB rows; the password column is hidden at width 0.
  EXPECT_EQ(Grid().Rows(), 5);
  EXPECT_EQ(Grid().Cols(), 8);
  EXPECT_EQ(Grid().ColWidth(kDBEinstellungenPasswortSpalte), 0);

  // The service word shows no password either.
  Kommandozeile = "-M005 dovuredodi";
  // Reopening reads the changed command line.
  Open();
  EXPECT_EQ(Box("txt_PW")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Grid().ColWidth(kDBEinstellungenPasswortSpalte), 0);
}

TEST_F(DatabaseManagerFormTest, TheEditorFillsTheGridAndTheSettingsFileRestoresIt) {
  Open();
  Databases()->setCurrentIndex(1);
  EXPECT_EQ(AktDBNr, 1);
  EXPECT_EQ(Box("txt_IP")->text().toStdString(), readings_);
  Box("txt_PW")->setText("geheim;1");
  // Saves DB 1 into grid row 2, then SaveRow(0) DB 0 into row 1; column 1 holds the engine type,
  // column 4 the file.
  Click("cmdDBVerbindungSave");
  SaveRow(0);
  EXPECT_EQ(Grid().TextMatrix(2, 1), "1");
  EXPECT_EQ(Grid().TextMatrix(2, kDBEinstellungenPasswortSpalte), "");
  EXPECT_EQ(Grid().TextMatrix(2, 4), readings_);
  EXPECT_EQ(Grid().TextMatrix(1, 4), folder_.BasisFile());
  // The password went into Orvo.INI, scrambled.
  EXPECT_EQ(folder_.ReadFile("Orvo.INI").find("geheim"), std::string::npos);
  EXPECT_EQ(GetIniWert("DB005_01", "txtConnectDBNr", ".\\Orvo.INI").substr(0, 6), "01;;&h");
  // "Save" writes no settings file; "Speichern" does.
  EXPECT_EQ(folder_.ReadFile("DB005/DBEinstellungen.cfg"), "");
  Click("cmdDatenBankNrSpeichern");
  const std::string file = folder_.ReadFile("DB005/DBEinstellungen.cfg");
  EXPECT_NE(file.find("zstaende.mdb"), std::string::npos);
  EXPECT_EQ(file.find("geheim"), std::string::npos);
  struct stat info;
  ASSERT_EQ(stat((folder_ / "DB005/DBEinstellungen.cfg").c_str(), &info), 0);
  // The settings file is readable and writable by its owner only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(GetIniWert("005", "DBNr", ".\\Orvo.INI"), "1;1;;;");

  messages_.clear();
  // The saved file is found now, so no box is shown.
  Open();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Grid().TextMatrix(1, 4), folder_.BasisFile());
  EXPECT_EQ(Grid().TextMatrix(2, 4), readings_);
  // Both closed: red; the rows that are not set up keep their colour.
  EXPECT_EQ(RowColour(1), kFarbeGeschlossen);
  EXPECT_EQ(RowColour(2), kFarbeGeschlossen);
  EXPECT_EQ(RowColour(3), 0);
}

TEST_F(DatabaseManagerFormTest, ConnectsClosesAndShowsAllConnections) {
  Open();
  SaveRow(0);
  SaveRow(1);
  // Only rows 1 and 2 are set up, so rohdaten of row 3 stays closed.
  Click("cmdConnectAlleDB");
  EXPECT_EQ(adobasis.State(), db::adStateOpen);
  EXPECT_EQ(ado_ZStaende.State(), db::adStateOpen);
  EXPECT_EQ(rohdaten.State(), db::adStateClosed);
  EXPECT_EQ(RowColour(1), kFarbeOffen);
  EXPECT_EQ(RowColour(2), kFarbeOffen);
  EXPECT_EQ(RowColour(3), 0);
  EXPECT_EQ(OleColour(CheckLabel(0)), kFarbeOffen);
  EXPECT_TRUE(Check(0)->isChecked());
  // The hourglass is gone once the handler returns.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  form_->cmdCloseAlleDB_Click();
  EXPECT_EQ(adobasis.State(), db::adStateClosed);
  EXPECT_EQ(ado_ZStaende.State(), db::adStateClosed);
  // Closing paints all four rows white; the status then paints the set-up rows red and row 3
  // white.
  for (int32_t row = 1; row <= 4; ++row) EXPECT_EQ(RowColour(row), kFarbeWeiss) << row;
  form_->GetStatusAlleDatenbanken();
  EXPECT_EQ(RowColour(1), kFarbeGeschlossen);
  EXPECT_EQ(RowColour(2), kFarbeGeschlossen);
  EXPECT_EQ(RowColour(3), kFarbeWeiss);
  EXPECT_TRUE(messages_.size() == 1u);  // only the missing settings file at the opening
}

TEST_F(DatabaseManagerFormTest, CheckBoxesConnectOneDatabaseEach) {
  Open();
  SaveRow(1);
  // The first click ticks the box and connects row 2; the second clears it and closes it.
  Check(1)->click();
  EXPECT_EQ(ado_ZStaende.State(), db::adStateOpen);
  EXPECT_EQ(RowColour(2), kFarbeOffen);
  EXPECT_EQ(OleColour(CheckLabel(1)), kFarbeOffen);
  Check(1)->click();
  EXPECT_EQ(ado_ZStaende.State(), db::adStateClosed);
  EXPECT_EQ(RowColour(2), kFarbeWeiss);
  EXPECT_EQ(OleColour(CheckLabel(1)), kFarbeWeiss);

  // A row that is not set up: ticking closes its connection and paints it white.
  ASSERT_TRUE(ADO_OeffneMDB(rohdaten, readings_));
  Check(2)->click();
  EXPECT_EQ(rohdaten.State(), db::adStateClosed);
  EXPECT_EQ(RowColour(3), kFarbeWeiss);

  // A failed connect clears the box again, which closes and paints white.
  std::filesystem::rename(readings_, readings_ + ".weg");
  Check(1)->click();
  EXPECT_FALSE(Check(1)->isChecked());
  EXPECT_EQ(ado_ZStaende.State(), db::adStateClosed);
  EXPECT_EQ(RowColour(2), kFarbeWeiss);
  EXPECT_EQ(OleColour(CheckLabel(1)), kFarbeWeiss);

  // The export box has no action.
  ASSERT_TRUE(ADO_OeffneMDB(adoExport, folder_.BasisFile()));
  // Box 3 returns at once, so the connection opened above stays open.
  Check(3)->click();
  EXPECT_EQ(adoExport.State(), db::adStateOpen);
}

TEST_F(DatabaseManagerFormTest, EngineButtonsAndGridClicksChooseWhatIsEdited) {
  Open();
  // Button 1 sets engine type 5 and fills the MySQL defaults, as nothing is stored for it.
  Engine(1)->click();
  EXPECT_EQ(DBTypBasis, 5);
  EXPECT_EQ(Box("txt_Port")->text().toStdString(), "3306");  // MySQL defaults, nothing stored
  EXPECT_EQ(Box("txt_DB")->text().toStdString(), "_");
  Engine(2)->click();
  EXPECT_EQ(DBTypBasis, 2);  // "Oracle" stands for engine type 2
  Engine(4)->click();
  EXPECT_EQ(DBTypBasis, 2);  // " frei" keeps the type

  // Row 2 gets type 5, which selects button 1; row 3 gets type 4, which has no button and keeps
  // the last one.
  Grid().SetTextMatrix(2, 1, "5");
  Grid().SetTextMatrix(3, 1, "4");
  ClickGridRow(2);
  EXPECT_EQ(Databases()->currentIndex(), 1);
  EXPECT_EQ(AktDBNr, 1);
  EXPECT_TRUE(Engine(1)->isChecked());
  EXPECT_EQ(DBTypBasis, 5);
  ClickGridRow(3);  // type 4: the database, but no engine button
  EXPECT_EQ(Databases()->currentIndex(), 2);
  EXPECT_TRUE(Engine(1)->isChecked());
  EXPECT_EQ(DBTypBasis, 5);
  ClickGridRow(0);  // the header does nothing
  EXPECT_EQ(Databases()->currentIndex(), 2);
}

TEST_F(DatabaseManagerFormTest, ConnectAlwaysConnectsTheBaseConnection) {
  Open();
  Box("txt_IP")->setText(QString::fromStdString(folder_ / "DB005/fehlt.mdb"));
  // dbConnect uses adobasis whatever DB number is chosen; a missing file is not created, and the
  // colour of txt_IP shows the result.
  Click("dbConnect");
  EXPECT_EQ(adobasis.State(), db::adStateClosed);
  EXPECT_EQ(OleColour(Box("txt_IP")), kFarbeGeschlossen);
  EXPECT_TRUE(Control<QGroupBox>("Frame12")->isVisible());
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DB005/fehlt.mdb"));

  // With the readings database in the boxes, adobasis is connected to it.
  Databases()->setCurrentIndex(1);
  Click("dbConnect");
  EXPECT_EQ(adobasis.State(), db::adStateOpen);
  EXPECT_EQ(ado_ZStaende.State(), db::adStateClosed);
  EXPECT_EQ(adobasisTyp, 1);
  EXPECT_EQ(OleColour(Box("txt_IP")), kFarbeOffen);
  // A successful connect hides the editor's frame.
  EXPECT_FALSE(Control<QGroupBox>("Frame12")->isVisible());
  form_->cmdCloseDB_Click();
  EXPECT_EQ(adobasis.State(), db::adStateClosed);
  EXPECT_EQ(OleColour(Box("txt_IP")), kFarbeGeschlossen);
}

TEST_F(DatabaseManagerFormTest, CopiesTheMeterTablesIntoTheReadingsDatabase) {
  Open();
  messages_.clear();
  // The copy asks whether the target's meter list is deleted first; the answer is Yes.
  answers_ = {ui::vbYes};  // delete the target's list first
  Click("cmdCopyTabZaehlerVonAccessNachMySQL");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            "Soll die vorhandene Zählerliste vor dem Synchronisieren gelöscht werden?");
  EXPECT_EQ(ReadingsRows("SELECT lznr, ZName FROM zaehler ORDER BY lznr"),
            (std::vector<std::string>{"1 eins", "2 zwei"}));

  Click("cmdStartSync");
  // Row 8 of the readings table is gone; only the base's row 7 remains.
  EXPECT_EQ(ReadingsRows("SELECT Nr, Bez FROM MB_Indexliste"), (std::vector<std::string>{"7 neu"}));

  QTest::mouseDClick(Control<QLabel>("Label4(1)"), Qt::LeftButton);
  QComboBox* tables = Control<QComboBox>("Combo1");
  std::vector<std::string> names;
  for (int i = 0; i < tables->count(); ++i) names.push_back(tables->itemText(i).toStdString());
  EXPECT_NE(std::find(names.begin(), names.end(), "Zaehler"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "MB_Indexliste"), names.end());
}

TEST_F(DatabaseManagerFormTest, ACopyWithoutBaseDatabaseSaysSo) {
  // DB 0 now points to a missing file, so ADO_ConnectBasis fails and the hourglass must still be
  // released on the early return.
  ADO_DBConnectSpeichern(0, 1, "", "", folder_ / "DB005/fehlt.mdb", "", "", "");
  Open();
  messages_.clear();
  Click("cmdCopyTabZaehlerVonAccessNachMySQL");
  EXPECT_EQ(messages_, (std::vector<std::string>{"Fehler beim öffnen der ADO Datenbank"}));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DatabaseManagerFormTest, CompressesAnAccessFileOfTheCurrentRowAfterTwoQuestions) {
  Open();
  // Puts the base file into row 1's server column, which the compress handler reads.
  SaveRow(0);
  messages_.clear();
  Grid().SetRow(1);
  answers_ = {ui::vbYes, ui::vbYes};
  Click("cmdCompressDatabase");
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_NE(messages_[0].find("!!!!ACHTUNG!!!"), std::string::npos);
  EXPECT_EQ(messages_[1],
            "Datenbank " + folder_.BasisFile() + " komprimieren. Wollen Sie fortfahren?");
  int backups = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "DB005")) {
    const std::string name = entry.path().filename().string();
    // Compaction leaves exactly one other file ending in basis.mdb beside the database.
    if (name != "basis.mdb" && name.ends_with("basis.mdb")) ++backups;
  }
  EXPECT_EQ(backups, 1);

  // A server address: the warning, then nothing.
  messages_.clear();
  // A path without ".MDB" gets the first warning (answered Yes) and then nothing.
  Grid().SetTextMatrix(2, 4, "127.0.0.1");
  Grid().SetRow(2);
  answers_ = {ui::vbYes};
  Click("cmdCompressDatabase");
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(DatabaseManagerFormTest, AFailedExportConnectShowsNoPasswordOrConnectionText) {
  // DB 3, the export connection, on engine type 5 with a user and a password; the connect is
  // expected to fail.
  ADO_DBConnectSpeichern(3, 5, "root", "geheim", "127.0.0.1", "1", "export",
                         "MySQL ODBC 5.1 Driver");
  Open();
  messages_.clear();
  Grid().SetTextMatrix(4, 4, "127.0.0.1");
  Click("cmdConnectAlleDB");
  ASSERT_EQ(messages_.size(), 1u);
  const std::string& message = messages_[0];
  EXPECT_EQ(message.rfind("Fehler DB connect  >>  _T_Orvo_Zaehlerstaende ", 0), 0u) << message;
  // The message ends with adoExportTyp, here 0.
  EXPECT_TRUE(message.ends_with("\r\n\r\n DB Flag = 0")) << message;
  for (const char* secret : {"geheim", "PWD", "UID="}) {
    EXPECT_EQ(message.find(secret), std::string::npos) << message;
  }
  // Neither the message nor the log may carry the password or connection-string keys.
  EXPECT_EQ(folder_.LogText().find("geheim"), std::string::npos);
  // The failed export row is painted red.
  EXPECT_EQ(RowColour(4), kFarbeGeschlossen);
}

}  // namespace
}  // namespace orvo
