/*
 * Tests the main window frmZuvereDirere on a CollectorBasis database for Mandant 005. The set-up
 * steps are called in start-up order and checked for views, size, layout and the collector grid.
 * Further tests cover the run switches and their Orvo.INI lines, both timers, the event loop's net
 * for throwing handlers, the program end with its end script, resizing, the panel menus, the
 * raw-data check, the memory-file grid, the date fields and the line-state timer. The fixture
 * records exit codes instead of ending the process and answers every message box with 1, so no
 * step waits for the operator.
 */
#include "orvomaster/program/forms/main_window.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "orvomaster/acquisition/operating_hours_panel.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/counterfiles/forms/pulse_value_panel.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/developer_mode.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/main_window_layout.h"
#include "orvomaster/program/forms/run_switches.h"
#include "orvomaster/program/forms/window_texts.h"
#include "orvomaster/program/forms/window_views.h"
#include "orvomaster/program/operator_scripts.h"
#include "orvomaster/rawtools/forms/raw_check_form.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "platform/fs/path_map.h"
#include "platform/ini/ini_file.h"
#include "platform/serial/testing/recording_serial_port.h"
#include "platform/ui/application.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace ui = platform::ui;

// Returns the text of a label or a line edit; any other widget is taken as a button.
std::string Text(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text().toStdString();
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text().toStdString();
  return qobject_cast<const QAbstractButton*>(w)->text().toStdString();
}

// Reads the whole file. A missing file gives an empty string, which the end-script test polls on.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search goes on one character after each hit, so overlapping hits count too: "aa" occurs
  // twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The line "key=value" of Orvo.INI for the Mandant's section as written, "" when missing.
std::string IniZeile(const std::string& key) {
  // Reads Orvo.INI in the working directory and returns the first line in the file that begins
  // with "key=", whatever its section.
  std::istringstream in(ReadFile("Orvo.INI"));
  std::string line;
  while (std::getline(in, line)) {
    // Drops a trailing carriage return, so lines written with CRLF endings still compare.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(key + "=", 0) == 0) return line;
  }
  return "";
}

// The window on Mandant 005 (CollectorBasis): TCP collectors of every listed prefix and some
// that the grid leaves out. The program end returns to the test; message boxes are answered.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program end reports its status here instead of leaving the process, and every message
    // box gets 1 as its answer.
    SetProcessExit([this](int status) { exits_.push_back(status); });
    ui::SetMsgBoxAnswerer([](const std::string&, int, const std::string&) { return 1; });
    basis_ = std::make_unique<CollectorBasis>();
    fenster_ = std::make_unique<frmZuvereDirere>();
    ConnectProgram(fenster_.get());
  }
  void TearDown() override {
    // Teardown runs in reverse: the window goes before the database. The globals that tests
    // change, Kommandozeile and UhrzeitMESZ, are reset last.
    fenster_.reset();
    basis_.reset();
    ui::SetMsgBoxAnswerer({});
    SetProcessExit(nullptr);
    Kommandozeile.clear();
    UhrzeitMESZ = -1;
  }

  void Sammler() {
    rohdatenTyp = 1;
    basis_->Basis({
        "INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')",
        "INSERT INTO MODEM (ModemName, Com) VALUES ('V11', 'COM3')",
    });
    // The lambda takes nr by reference, so each call inserts the next iernr and KNOTENADR (iernr +
    // 100): 1 and 101, 2 and 102, and so on.
    int nr = 1;
    auto ier = [&](const std::string& name, const std::string& verbindung,
                   const std::string& modem) {
      basis_->Basis(
          {"INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, "
           "IERTyp, IP_POrt) VALUES (" +
           std::to_string(nr) + ", '" + name + "', " + std::to_string(100 + nr) + ", '" +
           verbindung + "', '" + modem + "', 2, 'Tolv', 10000)"});
      ++nr;
    };
    // Only the first five rows pass the grid's prefixes and its condition; each of the others
    // fails on one point, named at its line.
    ier("Z2519", "TCP", "127.0.0.1");
    ier("S0012", "TCP", "127.0.0.1");
    ier("P0003", "TCP", "127.0.0.1");
    ier("O0004", "TCP", "127.0.0.1");
    ier("X0005", "TCP", "127.0.0.1");
    ier("T0006", "TCP", "127.0.0.1");  // another prefix
    ier("S0007", "V11", "127.0.0.1");  // serial line
    ier("S0008", "TCP", "Offline");
    ier("S0009", "TCP", "Ausgebaut");
    ier("S0010", "TCP", "");
  }

  std::unique_ptr<CollectorBasis> basis_;
  std::unique_ptr<frmZuvereDirere> fenster_;
  std::vector<int> exits_;
};

// --- Views, title and labels -------------------------------------------------------------

TEST_F(MainWindowTest, TheTwoViewsShowTheirControlsAndBorder) {
  struct Fall {
    const char* kommandozeile;
    bool entwickler;
  };
  // The word is matched by case: "vaspo" opens the developer view, "VASPO" does not.
  const Fall faelle[] = {{"-M005 vaspo", true}, {"-M005 VASPO", false}, {"-M005", false}};
  Sammler();
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.kommandozeile);
    frmZuvereDirere fenster;
    ConnectProgram(&fenster);
    Kommandozeile = fall.kommandozeile;
    // These are the start-up's steps in its order. AnsichtSetzen comes before
    // GroesseUndPanelsSetzen, which keeps the view's choice of a fixed or sizable window.
    fenster.StartWerteSetzen();
    fenster.AnsichtSetzen(EntwicklerModus());
    fenster.GroesseUndPanelsSetzen();
    fenster.TitelSetzen();
    fenster.InfoLabelsFuellen();
    fenster.ErsteLogZeilen();
    fenster.DatensammlerListeLaden();
    fenster.AuswahlUndListen();
    fenster.GridKoepfeSetzen();
    // Only the normal view is fixed, with equal minimum and maximum sizes.
    EXPECT_EQ(fenster.minimumSize() == fenster.maximumSize(), !fall.entwickler);
    EXPECT_EQ(fenster.size(),
              QSize(fensterlage::kFensterBreite / 15, fensterlage::kFensterHoehe / 15));
    for (const AnsichtZeile& zeile : AnsichtTabelle()) {
      QObject* ziel = fenster.findChild<QObject*>(zeile.name);
      // Controls of panels placed later (the single-collector panel) are not there yet.
      if (ziel == nullptr) continue;
      const Sicht sicht = fall.entwickler ? zeile.entwickler : zeile.normal;
      // isHidden is used instead of isVisible because the window is not shown yet, and every child
      // of an unshown window counts as not visible.
      const bool sichtbar = qobject_cast<QAction*>(ziel)
                                ? qobject_cast<QAction*>(ziel)->isVisible()
                                : !qobject_cast<QWidget*>(ziel)->isHidden();
      // Rows marked kWieEntworfen keep the design's state and are checked separately below.
      if (sicht != Sicht::kWieEntworfen) {
        EXPECT_EQ(sichtbar, sicht == Sicht::kSichtbar) << zeile.name;
      }
    }
    // As designed: the mail button hidden, the LPEX button shown, the log shown after start.
    if (!fall.entwickler) {
      EXPECT_TRUE(fenster.cmdMailEinstellungen->isHidden());
      EXPECT_FALSE(fenster.findChild<QWidget*>("Command2")->isHidden());
    }
    // Frame4 was hidden by StartWerteSetzen and shown again by ErsteLogZeilen. Frame11 was hidden
    // by GroesseUndPanelsSetzen.
    EXPECT_FALSE(fenster.Frame4->isHidden());
    EXPECT_TRUE(fenster.Frame11->isHidden());
    fenster.show();
    ui::testing::SaveSnapshot(
        fenster, fall.entwickler ? "main_window_developer_view" : "main_window_normal_view");
  }
}

// The frame "Daten holen" in both views: each of its controls lies whole inside it, none
// covers another (a start button and its cancel button share one place, only one shown),
// every caption fits its control, and no other panel lies over the frame. The lower panels
// fit whole into the window below it.
TEST_F(MainWindowTest, TheFetchFrameShowsEveryControlWholeAndNoPanelCoversIt) {
  Sammler();
  for (const char* kommandozeile : {"-M005", "-M005 vaspo"}) {
    SCOPED_TRACE(kommandozeile);
    frmZuvereDirere f;
    ConnectProgram(&f);
    Kommandozeile = kommandozeile;
    f.StartWerteSetzen();
    f.AnsichtSetzen(EntwicklerModus());
    f.GroesseUndPanelsSetzen();
    f.ErsteLogZeilen();
    f.DatensammlerListeLaden();
    f.AuswahlUndListen();
    f.show();
    // The events are processed so that the shown window's geometry is settled before it is
    // measured.
    QApplication::processEvents();

    // Only the frame's direct children are checked; 22 is the fewest it must hold.
    const QList<QWidget*> teile = f.Frame13->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(teile.size(), 22);
    const QRect rahmen = f.Frame13->rect();
    // Each start button and its cancel button share one place; both orders of a pair are skipped
    // below.
    const std::set<std::pair<std::string, std::string>> gleicherPlatz = {
        {"cmdASCIIDatenholen", "cmdASCIIDatenholenAbbrechen"},
        {"cmdASCIIDatenholenAlle", "cmdAbbrechenAlle"}};
    for (QWidget* teil : teile) {
      const std::string name = teil->objectName().toStdString() + " " + Text(teil);
      EXPECT_TRUE(rahmen.contains(teil->geometry())) << name;
      // Below the frame's caption.
      EXPECT_GE(teil->y(), 240 / 15) << name;
      if (auto* knopf = qobject_cast<QAbstractButton*>(teil)) {
        const int text = knopf->fontMetrics().horizontalAdvance(knopf->text());
        // A push button needs its text plus 8 pixels. A check box or radio button needs its
        // sizeHint, which includes the indicator.
        const int noetig = qobject_cast<QPushButton*>(knopf) ? text + 8 : knopf->sizeHint().width();
        EXPECT_LE(noetig, knopf->width()) << name;
      }
      if (auto* label = qobject_cast<QLabel*>(teil)) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << name;
      }
      for (QWidget* anderes : teile) {
        if (anderes == teil) continue;
        const std::pair<std::string, std::string> paar(teil->objectName().toStdString(),
                                                       anderes->objectName().toStdString());
        const std::pair<std::string, std::string> umgekehrt(paar.second, paar.first);
        if (gleicherPlatz.count(paar) > 0 || gleicherPlatz.count(umgekehrt) > 0) continue;
        EXPECT_FALSE(teil->geometry().intersects(anderes->geometry()))
            << name << " / " << anderes->objectName().toStdString();
      }
    }
    // Control-array members are named with their index in brackets, as in Option1(2).
    for (const char* name : {"Option1(0)", "Option1(2)", "Option1(6)", "Option1(4)", "Text2(1)",
                             "Text5(2)", "cmdASCIIDatenholenAlle", "Text4(2)"}) {
      QWidget* teil = f.Frame13->findChild<QWidget*>(name);
      ASSERT_NE(teil, nullptr) << name;
      EXPECT_TRUE(teil->isVisible()) << name;
    }
    // Chk_MESZ is shown only in the developer view.
    EXPECT_EQ(f.Chk_MESZ->isVisible(), EntwicklerModus());

    // No other panel over the frame; the lower panels below it and whole in the window.
    const QRect flaeche = f.Hauptflaeche->rect();
    const std::vector<QWidget*> andere = {f.Frame4, f.Frame2, f.Frame6, f.Frame10,  f.Frame12,
                                          f.Frame1, f.Frame5, f.Frame9, f.lbstatus, f.MSFlexGrid1};
    for (QWidget* panel : andere) {
      EXPECT_FALSE(f.Frame13->geometry().intersects(panel->geometry()))
          << panel->objectName().toStdString();
    }
    // The lower panels are all kUntenHoehe/15 pixels high and lie wholly inside the main area.
    for (QWidget* panel : std::vector<QWidget*>{f.Frame4, f.Frame2, f.Frame6, f.Frame12}) {
      EXPECT_TRUE(flaeche.contains(panel->geometry())) << panel->objectName().toStdString();
      EXPECT_EQ(panel->height(), fensterlage::kUntenHoehe / 15);
    }
    // QRect::bottom is top + height - 1.
    EXPECT_GE(f.Frame10->y(), f.Frame13->geometry().bottom());
    EXPECT_TRUE(f.Frame4->isVisible());
    // The import panel comes back at its place below the frame.
    f.mnuImport->trigger();
    EXPECT_FALSE(f.Frame13->geometry().intersects(f.Frame6->geometry()));
    f.mnuImport->trigger();
    ui::testing::SaveSnapshot(
        f, EntwicklerModus() ? "fetch_frame_developer_view" : "fetch_frame_normal_view");
  }
}

TEST_F(MainWindowTest, TheDeveloperWordIsASetting) {
  ::setenv("ORVO_DEVELOPER_WORD", "geheimwort", 1);
  Kommandozeile = "-M005 vaspo";
  EXPECT_FALSE(EntwicklerModus());
  Kommandozeile = "-M005 geheimwort";
  EXPECT_TRUE(EntwicklerModus());
  ::unsetenv("ORVO_DEVELOPER_WORD");
  EXPECT_EQ(DeveloperWord(), "vaspo");
}

// This test needs no fixture. It sets up Mandant 600 itself and clears Kommandozeile and the
// database state at its end.
TEST(MainWindowTitleTest, Mandant600OnTheDefaultConnectionFileNamesItsBasisFile) {
  MandantStartFolder start("600");
  Kommandozeile = "-M600";
  ReadStartConnection();
  frmZuvereDirere fenster;
  ConnectProgram(&fenster);
  fenster.TitelSetzen();
  EXPECT_EQ(fenster.windowTitle().toStdString(),
            "DB600 Orvo Master V2.63c  " + DBPath + "basis.mdb");
  fenster.InfoLabelsFuellen();
  EXPECT_EQ(Text(fenster.Label3[1]), DBPath + "basis.mdb");
  EXPECT_EQ(Text(fenster.Label3[2]), "basis.mdb");
  // The raw data on the embedded engine: its file.
  EXPECT_EQ(Text(fenster.Label3[11]), DBPath + "Rohdaten.mdb");
  Kommandozeile.clear();
  ResetDatabaseState();
}

// --- The collector grid ------------------------------------------------------------------

TEST_F(MainWindowTest, TheGridListsTheTcpCollectorsHeadedWithTheFirstSelected) {
  Sammler();
  int klicks = 0;
  // Counts calls of the combo-box handler; AuswahlUndListen must call it exactly once.
  fenster_->Combo1Click = [&] { ++klicks; };
  fenster_->DatensammlerListeLaden();
  fenster_->AuswahlUndListen();
  fenster_->GridKoepfeSetzen();

  ui::FlexGrid& grid = *fenster_->MSFlexGrid1;
  std::vector<std::string> namen;
  for (int32_t r = 1; r < grid.Rows(); ++r) namen.push_back(grid.TextMatrix(r, 1));
  // The rows come by name, O before P before S, not in the order they were inserted (Z2519 first).
  EXPECT_EQ(namen, (std::vector<std::string>{"O0004", "P0003", "S0012", "X0005", "Z2519"}));
  EXPECT_EQ(grid.Cols(), 10);
  EXPECT_EQ(grid.TextMatrix(0, 8), "Gelesen bis");
  EXPECT_EQ(grid.TextMatrix(0, 9), "SatzNr");
  EXPECT_EQ(grid.ColWidth(3), 0);
  EXPECT_EQ(grid.ColWidth(5), 0);
  EXPECT_FALSE(grid.isHidden());
  EXPECT_EQ(fenster_->Grid1->TextMatrix(0, 0), "Datum");
  EXPECT_EQ(fenster_->Grid1->TextMatrix(0, 1), "Text");

  // AuswahlUndListen selected grid row 1, so its collector O0004 became AktTolv.
  EXPECT_EQ(fenster_->AktTolvZeile, 1);
  EXPECT_EQ(AktTolv.iername, "O0004");
  ASSERT_EQ(fenster_->Combo1->count(), 5);
  EXPECT_EQ(fenster_->Combo1->itemText(4).toStdString(), "Z2519");
  EXPECT_EQ(fenster_->Combo1->currentIndex(), 0);
  EXPECT_EQ(klicks, 1);

  // A click on another row selects its collector.
  grid.SetRow(3);
  fenster_->MSFlexGrid1_Click();
  EXPECT_EQ(fenster_->AktTolvZeile, 3);
  EXPECT_EQ(AktTolv.iername, "S0012");
}

TEST_F(MainWindowTest, AGridWithoutRowsFailsToSelectTheFirstEntry) {
  // Only the header row is left, so no entries reach the combo box.
  fenster_->MSFlexGrid1->SetRows(1);
  try {
    fenster_->AuswahlUndListen();
    ADD_FAILURE() << "no error";
  } catch (const platform::vb::VbError& e) {
    // 380 is raised before any entry is selected; the cleared combo box stays empty.
    EXPECT_EQ(e.Number(), 380);
  }
  EXPECT_EQ(fenster_->Combo1->count(), 0);
}

TEST_F(MainWindowTest, TheFirstLogLinesStandNewestOnTop) {
  fenster_->StartWerteSetzen();
  fenster_->TitelSetzen();
  fenster_->ErsteLogZeilen();
  ui::FlexGrid& log = *fenster_->Grid1;
  // The header and two log lines make three rows, the later line in row 1.
  ASSERT_EQ(log.Rows(), 3);
  EXPECT_EQ(log.TextMatrix(1, 1), "Lade Tolv/Kesk  Liste ");
  EXPECT_EQ(log.TextMatrix(2, 1),
            "Master gestartet " + fenster_->windowTitle().toStdString() + std::string(85, ' '));
  EXPECT_FALSE(log.TextMatrix(1, 0).empty());
  EXPECT_FALSE(fenster_->Frame4->isHidden());
}

// --- Run switches and timers ---------------------------------------------------------------

TEST_F(MainWindowTest, EachRunSwitchStoresItsKeyAndSetsItsState) {
  struct Fall {
    QCheckBox* box;
    const char* key;
    const char* an;
    const char* aus;
  };
  // Each case holds a switch, its INI key and the lines it writes when ticked and unticked. The
  // MESZ key writes a space after "=".
  const Fall faelle[] = {
      {fenster_->Chk_MESZ, "chkMESZ", "chkMESZ= 1", "chkMESZ= 0"},
      {fenster_->Chk_Uhrzeitsetzen, "Settime", "Settime=1", "Settime=0"},
      {fenster_->chkOnline, "OnlineGMlesen", "OnlineGMlesen=1", "OnlineGMlesen=0"},
      {fenster_->chkQuelm_MBusLesen, "MBusQuelmLesen", "MBusQuelmLesen=1", "MBusQuelmLesen=0"},
  };
  for (const Fall& fall : faelle) {
    // Ticking or unticking a box runs its click handler through ConnectProgram's wiring, which
    // writes the line at once.
    fall.box->setChecked(true);
    EXPECT_EQ(IniZeile(fall.key), fall.an);
    fall.box->setChecked(false);
    EXPECT_EQ(IniZeile(fall.key), fall.aus);
  }
  // The section name is "ADOMaster" plus the Mandant suffix, here 005.
  EXPECT_NE(ReadFile("Orvo.INI").find("[ADOMaster005]"), std::string::npos);

  fenster_->Chk_MESZ->setChecked(true);
  // Ticked MESZ gives 0, and unticked gives -1.
  EXPECT_EQ(UhrzeitMESZ, 0);
  fenster_->Chk_MESZ->setChecked(false);
  EXPECT_EQ(UhrzeitMESZ, -1);
  fenster_->Chk_Uhrzeitsetzen->setChecked(true);
  EXPECT_EQ(fenster_->MitUhrzeitSetzen, 1);
  fenster_->Chk_Uhrzeitsetzen->setChecked(false);
  EXPECT_EQ(fenster_->MitUhrzeitSetzen, 0);
  // Checking the M-Bus box makes the quarter-hour read due at the next tick.
  fenster_->TmNextMBus = 1700000000;
  // Any planned time, here 1700000000, is reset to 0 when the box is ticked.
  fenster_->chkQuelm_MBusLesen->setChecked(true);
  EXPECT_EQ(fenster_->TmNextMBus, 0);
}

TEST_F(MainWindowTest, TheTimerButtonsSwitchTheTimers) {
  frmZuvereDirere& f = *fenster_;
  // Timer2 runs at first, so the first press stops it and labels the button "Start".
  f.Timer2.SetEnabled(true);
  f.cmdTimer2Stop->click();
  EXPECT_FALSE(f.Timer2.Enabled());
  EXPECT_EQ(Text(f.cmdTimer2Stop), "Start");
  f.cmdTimer2Stop->click();
  EXPECT_TRUE(f.Timer2.Enabled());
  // Switching Timer2 on always sets its interval to 1000 ms.
  EXPECT_EQ(f.Timer2.Interval(), 1000);
  EXPECT_EQ(Text(f.cmdTimer2Stop), "Stop");

  // After the manual schedule (interval 0, off) one press ticks every second again.
  f.Timer2.SetInterval(0);
  f.Timer2.SetEnabled(false);
  f.cmdTimer2Stop->click();
  EXPECT_TRUE(f.Timer2.Running());
  EXPECT_EQ(f.Timer2.Interval(), 1000);

  // Timer1 keeps its interval 0: switched on it still does not tick.
  f.Timer1.SetInterval(0);
  // The Timer1 button passes 0, so its interval stays 0: the timer is Enabled but not Running.
  f.cmdTimer1Stop->click();
  EXPECT_TRUE(f.Timer1.Enabled());
  EXPECT_FALSE(f.Timer1.Running());
  EXPECT_EQ(Text(f.cmdTimer1Stop), "Stop");
  f.cmdTimer1Stop->click();
  EXPECT_FALSE(f.Timer1.Enabled());
}

// VbTimer ticks only when it is enabled and has an interval above 0, and stops at once when
// disabled.
TEST(VbTimerTest, AnIntervalOfZeroNeverTicks) {
  VbTimer timer;
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetEnabled(true);
  QElapsedTimer uhr;
  uhr.start();
  while (uhr.elapsed() < 100) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(ticks, 0);
  timer.SetInterval(5);
  uhr.restart();
  while (ticks == 0 && uhr.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_GT(ticks, 0);
  timer.SetEnabled(false);
  const int danach = ticks;
  uhr.restart();
  while (uhr.elapsed() < 50) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(ticks, danach);
}

// --- The safety net of the event loop ---------------------------------------------------

// An exception that leaves a handler the event loop calls (a button's click, a timer's tick, a
// queued slot) ends that handler only: the daily log holds "Fehler" with the handler's name and
// the text, the timer ticks on, and the program's event loop runs until it is told to end.
TEST_F(MainWindowTest, AHandlerThatThrowsIsLoggedAndTheProgramGoesOn) {
  // The net that catches a throwing handler needs the application to be a ui::Application.
  ASSERT_NE(dynamic_cast<ui::Application*>(QCoreApplication::instance()), nullptr);
  fenster_->show();
  auto* taste = new QPushButton("Probe", fenster_.get());
  // The object name gives the handler name "cmdProbe_Click" used in the log.
  taste->setObjectName("cmdProbe");
  taste->show();
  QObject::connect(taste, &QPushButton::clicked,
                   [] { throw platform::vb::VbError(platform::vb::kErrOverflow); });
  int ticks = 0;
  // Each tick throws, so two or more ticks show that the timer goes on after a throw.
  fenster_->Timer1.OnTimer = [&] {
    ++ticks;
    throw std::runtime_error("Tick kaputt");
  };
  fenster_->Timer1.SetInterval(10);
  fenster_->Timer1.SetEnabled(true);
  // Queued calls run only once exec starts, so the throws happen inside the event loop. A slot on
  // the window is logged as frmZuvereDirere_MetaCall.
  QMetaObject::invokeMethod(
      fenster_.get(), [] { throw std::runtime_error("Slot kaputt"); }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(
      fenster_.get(), [&] { QTest::mouseClick(taste, Qt::LeftButton); }, Qt::QueuedConnection);
  QTimer ende;
  QElapsedTimer uhr;
  uhr.start();
  // The loop ends after two ticks, or after 10 s at most; exec must return 0.
  QObject::connect(&ende, &QTimer::timeout, [&] {
    if (ticks >= 2 || uhr.elapsed() > 10000) QCoreApplication::quit();
  });
  ende.start(10);
  EXPECT_EQ(QApplication::exec(), 0);
  fenster_->Timer1.SetEnabled(false);
  EXPECT_GE(ticks, 2);
  const std::string log = basis_->LogText();
  EXPECT_EQ(Count(log, "Fehler cmdProbe_Click : Überlauf"), 1) << log;
  EXPECT_EQ(Count(log, "Fehler frmZuvereDirere_MetaCall : Slot kaputt"), 1) << log;
  // Each throw is logged once per run, and every tick adds one line.
  EXPECT_GE(Count(log, "Fehler Timer1_Timer : Tick kaputt"), 2) << log;
}

// --- The program end -----------------------------------------------------------------------

TEST_F(MainWindowTest, EndButtonAndWindowCloseRunTheStopOrderOnce) {
  // The script's echo writes "$#", its argument count, to this file.
  const std::string ausgabe = platform::fs::ResolvePath(DBPath + "ende.txt");
  const std::string batch = DBPath + "Master Ende.bat";
  ASSERT_TRUE(CreateOperatorScript(batch, {"echo \"$#\" >> \"" + ausgabe + "\""}));
  // The program end closes every window: only the window under test may be open.
  fenster_.reset();
  // Three ways lead to the end: the button, closing the window, and calling ProgrammBeenden
  // directly.
  for (const char* weg : {"cmdEnde", "close", "ProgrammBeenden"}) {
    SCOPED_TRACE(weg);
    std::remove(ausgabe.c_str());
    exits_.clear();
    // Only log lines written after this point count for this run.
    const size_t logVorher = basis_->Log().size();
    frmZuvereDirere fenster;
    ConnectProgram(&fenster);
    fenster.EndeBatchPfad = batch;
    fenster.TitelSetzen();
    fenster.show();
    if (weg == std::string("cmdEnde")) fenster.cmdEnde->click();
    if (weg == std::string("close")) fenster.close();
    if (weg == std::string("ProgrammBeenden")) ProgrammBeenden();
    // Whatever comes after the end changes nothing.
    fenster.close();
    fenster.cmdEnde->click();
    const std::string log = basis_->Log().substr(logVorher);
    EXPECT_EQ(Count(log, fenster.windowTitle().toStdString() + " beendet auf Computer "), 1);
    EXPECT_EQ(Count(log, "Starte " + batch), 1);
    ASSERT_FALSE(exits_.empty());
    // The first exit code recorded is 0.
    EXPECT_EQ(exits_.front(), 0);
    // The script runs once, without arguments.
    QElapsedTimer uhr;
    uhr.start();
    // The output can come after the call returns, so the file is polled for up to 10 s. The extra
    // 100 ms lets a second run's line show up too.
    while (ReadFile(ausgabe).empty() && uhr.elapsed() < 10000) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // One line with 0 means the script ran once, with no arguments.
    EXPECT_EQ(ReadFile(ausgabe), "0\n");
  }
}

TEST_F(MainWindowTest, WithoutAnEndScriptTheProgramEndsAtOnce) {
  // The script file does not exist, so OperatorScriptPresent fails and nothing is started.
  fenster_->EndeBatchPfad = DBPath + "Fehlt.bat";
  const size_t logVorher = basis_->Log().size();
  fenster_->cmdEnde->click();
  const std::string log = basis_->Log().substr(logVorher);
  EXPECT_EQ(Count(log, "Starte "), 0);
  EXPECT_EQ(Count(log, " beendet auf Computer "), 1);
  // The program still ends once, with code 0.
  EXPECT_EQ(exits_, std::vector<int>{0});
}

// --- Shell buttons, menus and fields -------------------------------------------------------

// The raw-data panel reaches up to the button column and down to the window's bottom edge,
// whatever the window's size; its tables and the right-hand column follow.
TEST_F(MainWindowTest, ResizeFitsTheRawDataPanelAndPassesOverWhatCannotFit) {
  frmZuvereDirere& f = *fenster_;
  f.show();
  // Both the design height and 900 pixels are tried.
  for (const int hoehe : {fensterlage::kFensterHoehe / 15, 900}) {
    f.resize(1000, hoehe);
    QApplication::processEvents();
    // 120 twips are 8 pixels. Frame10 starts at x 0, so its width is Frame9's x minus 8.
    EXPECT_EQ(f.Frame10->width(), f.Frame9->x() - 8);
    EXPECT_EQ(f.Frame10->y() + f.Frame10->height(), f.Hauptflaeche->height());
    EXPECT_EQ(f.Frame14->width(), f.Frame10->width() - f.Frame14->x());
    EXPECT_LE(f.Frame14->y() + f.Frame14->height(), f.Frame10->height());
    EXPECT_EQ(f.MSFlexGrid17->x(), f.Frame14->width() - f.MSFlexGrid17->width() - 8);
    EXPECT_EQ(f.MSFlexGrid13->width(), f.MSFlexGrid17->x() - f.MSFlexGrid13->x() - 8);
    EXPECT_LE(f.MSFlexGrid13->y() + f.MSFlexGrid13->height(), f.Frame14->height());
    EXPECT_EQ(f.cmdAenderungenAusfuehren->x(), f.MSFlexGrid17->x());
    EXPECT_LE(f.MSFlexGrid17->y() + f.MSFlexGrid17->height(), f.cmdAenderungenAusfuehren->y());
    EXPECT_LE(f.cmdAenderungenAusfuehren->y() + f.cmdAenderungenAusfuehren->height(),
              f.Frame14->height());
    EXPECT_EQ(f.frame23->width(), f.Frame9->x() - 8);
  }

  // Too low for the raw-data panel: its height stays, the steps after it still run.
  const int hoehe10 = f.Frame10->height();
  // At 300 pixels the main area ends above Frame10's top. The panel's height in twips would be
  // negative, Hoehe raises 380, and SkipOnFault passes over that step.
  f.resize(1000, 300);
  QApplication::processEvents();
  ASSERT_LT(f.Hauptflaeche->height(), f.Frame10->y());
  EXPECT_EQ(f.Frame10->height(), hoehe10);
  EXPECT_EQ(f.Frame10->width(), f.Frame9->x() - 8);
  // The steps after the failed one still place the right-hand column.
  EXPECT_EQ(f.cmdAenderungenAusfuehren->x(), f.MSFlexGrid17->x());
}

TEST_F(MainWindowTest, LogButtonTogglesTheLogAndHidesTheOtherPanels) {
  frmZuvereDirere& f = *fenster_;
  f.show();
  // The single-collector panel and the import panel are shown first, so the log button must hide
  // them.
  f.Frame2->show();
  f.Frame2->raise();
  ui::testing::SaveSnapshot(f, "main_window_single_collector");
  f.Frame6->show();
  const bool vorher = !f.Frame4->isHidden();
  f.cmdLogEinAus->click();
  // Each press of the log button flips Frame4, and two presses restore its first state.
  EXPECT_EQ(!f.Frame4->isHidden(), !vorher);
  f.cmdLogEinAus->click();
  EXPECT_EQ(!f.Frame4->isHidden(), vorher);
  EXPECT_TRUE(f.Frame2->isHidden());
  EXPECT_TRUE(f.Frame6->isHidden());
  EXPECT_EQ(f.Frame4->x(), 0);
  // GetTolvZeile always returns an empty Variant.
  EXPECT_TRUE(f.GetTolvZeile("S0012").IsEmpty());

  // "Slave-Info Ein/Aus" shows the single-collector panel of the selected collector and hides
  // it again.
  Sammler();
  f.DatensammlerListeLaden();
  f.AuswahlUndListen();
  f.cmdSlaveInfoEinAus->click();
  EXPECT_FALSE(f.Frame2->isHidden()) << f.lbstatus->text().toStdString();
  f.cmdSlaveInfoEinAus->click();
  EXPECT_TRUE(f.Frame2->isHidden());
}

TEST_F(MainWindowTest, MenusToggleTheirPanels) {
  frmZuvereDirere& f = *fenster_;
  f.show();
  f.mnuImport->trigger();
  EXPECT_FALSE(f.Frame6->isHidden());
  // The import panel appears at the lower panels' place, kUntenOben/15 pixels down.
  EXPECT_EQ(f.Frame6->pos(), QPoint(0, fensterlage::kUntenOben / 15));
  f.mnuImport->trigger();
  EXPECT_TRUE(f.Frame6->isHidden());

  f.mnuTblZStaende->trigger();
  EXPECT_FALSE(f.frame18->isHidden());
  EXPECT_EQ(f.frame18->pos(), QPoint(0, 0));
  // The caption comes from ZStaendeTitel and the program's file name; it contains the version
  // part.
  EXPECT_NE(f.frame18->title().toStdString().find(" V2.63 (0) Orvo Master"), std::string::npos);
  f.mnuTblZStaende->trigger();
  EXPECT_TRUE(f.frame18->isHidden());

  // The operating-hours panel lies where the other lower panels lie, and hides what is
  // beneath it.
  f.mnuTolvCfg->trigger();
  EXPECT_TRUE(f.frame23->isVisible());
  EXPECT_EQ(f.frame23->pos(), QPoint(0, fensterlage::kUntenOben / 15));
  EXPECT_TRUE(f.frame23->autoFillBackground());
  f.mnuTolvCfg->trigger();
  EXPECT_FALSE(f.frame23->isVisible());

  // The mail settings are shown each time, never hidden by the menu.
  for (int i = 0; i < 2; ++i) {
    f.mnuMaileinstellungen->trigger();
    EXPECT_FALSE(f.Frame7->isHidden());
    EXPECT_EQ(f.Frame7->title().toStdString(), "Einstellungen [Rev0]");
    EXPECT_EQ(f.Frame7->pos(), QPoint(0, 2280 / 15));
  }
  f.show();
  ui::testing::SaveSnapshot(f, "main_window_mail_settings");

  // The raw-data check stops both timers and gets the collector grid.
  const ui::FlexGrid* uebergeben = nullptr;
  f.RohdatenPruefenZeigen = [&](const ui::FlexGrid& liste) { uebergeben = &liste; };
  f.Timer1.SetEnabled(true);
  f.Timer2.SetEnabled(true);
  f.mnuRohdatenPruefen->trigger();
  // The check turns both timers off, after saving whether each one was on.
  EXPECT_FALSE(f.Timer1.Enabled());
  EXPECT_FALSE(f.Timer2.Enabled());
  EXPECT_EQ(uebergeben, f.MSFlexGrid1);
}

TEST_F(MainWindowTest, TheRawDataCheckCopiesTheCollectorListAndRunsTheTimersAgainWhenClosed) {
  frmZuvereDirere& f = *fenster_;
  ui::FlexGrid& liste = *f.MSFlexGrid1;
  // A 3 × 6 grid with the text "z" + (10 × row + column) in each cell, so row 2, column 5 reads
  // "z25".
  liste.SetCols(6);
  liste.SetRows(3);
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t c = 0; c < 6; ++c) liste.SetTextMatrix(r, c, "z" + std::to_string(r * 10 + c));
  }
  f.Timer1.SetEnabled(false);
  f.Timer2.SetEnabled(true);
  // Nothing is stubbed here, so the program's own wiring opens frmRohdatenPruefen.
  f.mnuRohdatenPruefen->trigger();
  EXPECT_FALSE(f.Timer2.Enabled());
  auto* form = dynamic_cast<frmRohdatenPruefen*>(f.findChild<QWidget*>("frmRohdatenPruefen"));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  ASSERT_EQ(form->ListGrid->Rows(), 3);
  // The form's list takes all three rows but only five columns.
  EXPECT_EQ(form->ListGrid->Cols(), 5);
  for (int32_t r = 0; r < 3; ++r) {
    EXPECT_EQ(form->ListGrid->TextMatrix(r, 0), liste.TextMatrix(r, 0));
    EXPECT_EQ(form->ListGrid->TextMatrix(r, 1), liste.TextMatrix(r, 1));
  }
  // A second click while it is open shows the same form; closing it restores the first state.
  f.mnuRohdatenPruefen->trigger();
  EXPECT_EQ(f.findChildren<QWidget*>("frmRohdatenPruefen").size(), 1);
  form->close();
  // Closing the form gives each timer the state saved when the check opened: Timer1 off, Timer2
  // on.
  EXPECT_FALSE(f.Timer1.Enabled());
  EXPECT_TRUE(f.Timer2.Enabled());
}

TEST(ZStaendeTitelTest, TheCaptionNamesTheProgramOrTheStationStart) {
  EXPECT_EQ(ZStaendeTitel("orvomaster"),
            "orvomaster: Kein Update vorhanden. V2.63 (0) Orvo Master");
  // A station start's file name gives a caption of its own instead of the update text.
  EXPECT_EQ(ZStaendeTitel("Tremola_Start"), "Quelm_Start  V2.63 (0) Orvo Master");
}

TEST_F(MainWindowTest, AClickOnTheMemoryFileGridFillsThePositionFields) {
  frmZuvereDirere& f = *fenster_;
  ui::FlexGrid grid;
  grid.SetCols(6);
  grid.SetRows(5);
  grid.SetTextMatrix(2, 3, "150");
  grid.SetTextMatrix(2, 5, "");
  grid.SetTextMatrix(3, 3, "0");
  grid.SetTextMatrix(3, 5, "12.03.2024 10:00");
  AktTolv.HS_Datei[1].HS_Nr = 4;
  AktTolv.HS_Datei[1].HS_PosLastRead = 17;
  AktTolv.HS_Datei[2].HS_Nr = 7;
  AktTolv.HS_Datei[2].HS_PosLastRead = 4711;
  QLineEdit von, datum, nr;
  // The window is given the test's grid and three fields: start position, date and file number.
  f.MSFlexGrid6 = &grid;
  f.Text12 = {&von, &datum, &nr};
  struct Fall {
    int zeile;
    const char* von;
    const char* datum;
    const char* nr;
  };
  // The file taken is the grid row minus one. Column 3 is the start, and a start of 0 takes that
  // file's last read position; column 5 is the date.
  const Fall faelle[] = {
      {3, "4711", "12.03.2024 10:00", "7"},  // start 0: the last read position of file 2
      {2, "150", "0", "4"},                  // no date: "0"
      {0, "", "0", "4"},                     // the header row names no file: its steps skip
  };
  for (const Fall& fall : faelle) {
    grid.SetRow(fall.zeile == 0 ? 1 : fall.zeile);
    if (fall.zeile == 0) {
      // The header text is cleared and the fixed rows dropped, so row 0 can be selected like a
      // data row.
      grid.SetTextMatrix(0, 3, "");
      grid.SetFixedRows(0);
      grid.SetRow(0);
    }
    f.MSFlexGrid6_Click();
    EXPECT_EQ(von.text().toStdString(), fall.von) << fall.zeile;
    EXPECT_EQ(datum.text().toStdString(), fall.datum) << fall.zeile;
    EXPECT_EQ(nr.text().toStdString(), fall.nr) << fall.zeile;
  }
  // The window's pointers to the grid and fields, which are locals here, are cleared before those
  // locals go away.
  f.MSFlexGrid6 = nullptr;
  f.Text12 = {};
}

TEST_F(MainWindowTest, DateFieldsTakeThePickersChoice) {
  frmZuvereDirere& f = *fenster_;
  std::string wahl;
  f.DatumWaehlen = [&] { return wahl; };
  auto doppelklick = [](QLineEdit* feld) {
    // A real double-click event goes to the field, so the window's event wiring calls
    // Datumsfeld_DblClick.
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(feld, &event);
  };
  struct Fall {
    QLineEdit* feld;
    const char* wahl;
    const char* danach;
  };
  // Text15(2) takes only a date; Text20 and Text22 any choice; no choice leaves the field.
  const Fall faelle[] = {
      {f.frame17->Text15[2], "01.03.2024  10:00", "01.03.2024  10:00"},
      {f.frame17->Text15[2], "31.02.2024", "01.03.2024  10:00"},
      {f.frame25->Text20, "05.05.2024  00:00", "05.05.2024  00:00"},
      {f.frame25->Text20, "", "05.05.2024  00:00"},
      {f.frame18->Text22[1], "kein Datum", "kein Datum"},
  };
  for (const Fall& fall : faelle) {
    wahl = fall.wahl;
    doppelklick(fall.feld);
    EXPECT_EQ(fall.feld->text().toStdString(), fall.danach) << fall.wahl;
  }
}

TEST_F(MainWindowTest, TheTwoIniFieldsAreStoredAsTheyChange) {
  frmZuvereDirere& f = *fenster_;
  f.Text3->setText("abc");
  EXPECT_EQ(IniZeile("MaxDat"), "MaxDat=abc");
  // Text4(2) is stored only while its text is numeric, and Text3 is stored whatever it holds.
  f.Text4[2]->setText("3");
  EXPECT_EQ(IniZeile("AnzDurchgang"), "AnzDurchgang=3");
  f.Text4[2]->setText("drei");
  // "drei" is not numeric, so the stored 3 stays.
  EXPECT_EQ(IniZeile("AnzDurchgang"), "AnzDurchgang=3");
}

TEST_F(MainWindowTest, TheLineStateTimerShowsTheSerialLines) {
  frmZuvereDirere& f = *fenster_;
  auto zustand = [&] {
    std::string s;
    for (QCheckBox* box : f.Check1) s += box->isChecked() ? '1' : '0';
    return s;
  };
  // Without a serial control, and with a closed port, the boxes stay unticked.
  f.Timer1_Timer();
  // Without Comm1, every state stays false.
  EXPECT_EQ(zustand(), "0000");
  platform::serial::testing::RecordingSerialPort port;
  f.Comm1 = &port;
  f.Timer1_Timer();
  // A closed port reports no line as set.
  EXPECT_EQ(zustand(), "0000");
  port.SetPortOpen(true);
  port.SetClearToSend(true);
  port.SetCarrier(true);
  port.SetDTREnable(false);
  port.SetRTSEnable(true);
  f.Timer1_Timer();
  // The boxes read, in order, CTS, DTR, CD and RTS: here 1, 0, 1, 1.
  EXPECT_EQ(zustand(), "1011");
  // The busy flag is given back after the tick.
  EXPECT_EQ(f.Timer1Laeuft, 0);
  // A tick while one runs does nothing.
  f.Timer1Laeuft = 1;
  port.SetCarrier(false);
  f.Timer1_Timer();
  EXPECT_EQ(zustand(), "1011");
  // Comm1 is cleared so the window keeps no pointer to the local port.
  f.Comm1 = nullptr;
}

}  // namespace
}  // namespace orvo
