#include "orvomaster/program/scheduler_tick.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/acquisition/raw_record_grid_import.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/exports/forms/mail_form.h"
#include "orvomaster/exports/state.h"
#include "orvomaster/exports/testing/lpex_basis.h"
#include "orvomaster/exports/testing/net_peers.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/state.h"
#include "orvomaster/program/read_schedule.h"
#include "orvomaster/readings/operator_presence.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/unattended.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;
using testing::Lesen;
using testing::PythonPeer;

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Days from 01.01.1900 to the day, counted with std::chrono.
int32_t TagNr(int y, int m, int d) {
  using namespace std::chrono;
  const sys_days tag = year{y} / month{static_cast<unsigned>(m)} / static_cast<unsigned>(d);
  return static_cast<int32_t>((tag - sys_days(year{1900} / January / 1)).count());
}

// The tick on the plain state of a window: a Mandant with the mail settings of an SMTP peer,
// the clock in the test's hand, the cycle and the other long operations recorded as events.
class SchedulerTickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetExportsState();
    ResetAcquisitionState();
    basis_.WriteFile("mails/.keep", "");
    ini_ = basis_ / "SendMail.INI";
    setenv("ORVO_SENDMAIL_INI", ini_.c_str(), 1);
    for (const char* sektion : {"005", "6500", "5000"}) {
      Mail(sektion, "EMailKonto", "1");
      Mail(sektion, "SMTPServer", "127.0.0.1");
      Mail(sektion, "EigEMail", "orvo@example.org");
      Mail(sektion, "Username", "orvo");
      Mail(sektion, "PW", "geheim");
    }
    FirmenName = "Muster GmbH";
    AktVerzeichnis = basis_.path();
    SetProcessExit([](int) {});
    Stelle(2026, 12, 10, 10, 0, 0);
    grid_.SetCols(2);
    grid_.SetRows(1);
    text10_[2] = "status@example.org";
    text10_[3] = "kopie@example.org";
    TolvListe.assign(1, TolvTyp());
    f_ = std::make_unique<ZeitplanFenster>(zustand_, tmNextStart_, startInfo_, tmNextMBus_,
                                           endeBatch_, zyklus_, grid_, label_);
    f_->Online = [this] { return online_; };
    f_->QuelmMBusLesen = [this] { return mbus_; };
    f_->Check3 = [this](int i) { return check3_[i]; };
    f_->Text10 = [this](int i) { return text10_[i]; };
    f_->Text10Setzen = [this](int i, const std::string& t) { text10_[i] = t; };
    f_->OnlinePass = [this] { ereignisse_.push_back("online"); };
    f_->ZStaendeVerbinden = [this] { ereignisse_.push_back("zstaende"); };
    f_->Datenholen = [this] {
      ereignisse_.push_back("datenholen " + std::to_string(Beschaeftigt) +
                            (KeinBedienerAnwesend() ? " ohne Bediener" : "") +
                            (platform::ui::ShowsDialogs() ? " mit Dialogen" : ""));
      ohneBedienerBeiDialogen_.push_back(KeinBedienerAnwesend(true));
      zyklus_.txtMasterMail = "Lauf\r";
    };
    f_->LeseplanNeu = [this] {
      ereignisse_.push_back("leseplan");
      tmNextStart_ = LeseplanBerechnen({kLeseplanAlle15Min, "01:00", "01:00", ""}).TmNextStart;
    };
    f_->ErsteZeileWaehlen = [this] { ereignisse_.push_back("erste"); };
    f_->DateiListeNeu = [this] { ereignisse_.push_back("dateiliste"); };
    f_->StationLesen = [this](TolvTyp& t) { ereignisse_.push_back("station " + t.iername); };
  }
  void TearDown() override {
    if (MailForm() != nullptr) delete MailForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    unsetenv("ORVO_SENDMAIL_INI");
    SetProcessExit(nullptr);
    ResetExportsState();
    ResetAcquisitionState();
    Beschaeftigt = 0;
    FirmenName.clear();
    Kommandozeile.clear();
  }

  void Mail(const char* sektion, const char* key, const std::string& value) {
    platform::ini::WritePrivateProfileString(sektion, key, value, ini_);
  }
  QStringList MailArgs(QStringList more = {}, const std::string& ordner = "mails") const {
    basis_.WriteFile(ordner + "/.keep", "");
    return QStringList{QString::fromStdString(basis_ / ordner), "--user", "orvo", "--password",
                       "geheim"} +
           more;
  }
  void Port(const PythonPeer& peer) {
    for (const char* sektion : {"005", "6500", "5000"}) {
      Mail(sektion, "Port", std::to_string(peer.port()));
    }
  }
  // Sets the clock.
  void Stelle(int y, int m, int d, int hh, int mm, int ss) {
    jetzt_ = DateOf(y, m, d, hh, mm, ss);
    vb::SetClockForTesting([this] { return jetzt_; });
  }
  void Weiter(double sekunden) { jetzt_ = vb::DateAdd("s", sekunden, jetzt_); }
  void Tick() { Timer2_Timer(*f_); }
  // The cyclic read is due now.
  void Faellig() {
    tmNextStart_ = DateVarToTm(vb::Variant(jetzt_));
    startInfo_ = "Starte Datenholen am : x";
  }
  std::string Log() const { return basis_.LogText(); }
  std::string GridText() const {
    std::string text;
    for (int32_t r = 1; r < grid_.Rows(); ++r) text += grid_.TextMatrix(r, 1) + "\n";
    return text;
  }
  std::string Ereignisse() const {
    std::string text;
    for (const std::string& e : ereignisse_) text += e + ";";
    return text;
  }
  // Waits (at most ten seconds) until the file has `zeilen` lines.
  std::string WarteAufZeilen(const std::string& pfad, int zeilen) const {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string text;
    while (std::chrono::steady_clock::now() < ende) {
      text = basis_.ReadFile(pfad);
      if (std::count(text.begin(), text.end(), '\n') >= zeilen) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return text;
  }
  // An executable shell script that appends its argument count and arguments to `protokoll`.
  void Skript(const std::string& name, const std::string& protokoll) {
    basis_.WriteFile(name, "#!/bin/sh\necho \"$#|$1|$2|$3\" >> \"" + (basis_ / protokoll) + "\"\n");
    chmod((basis_ / name).c_str(), 0755);
  }

  LpexBasis basis_;
  std::string ini_;
  vb::VbDate jetzt_;
  ZeitplanZustand zustand_;
  int32_t tmNextStart_ = 0;
  std::string startInfo_;
  int32_t tmNextMBus_ = 0;
  std::string endeBatch_ = basis_ / "MasterEnde.bat";
  ZyklusFelder zyklus_;
  platform::ui::FlexGrid grid_;
  PlainStatusLabel label_;
  bool online_ = false;
  bool mbus_ = false;
  std::array<bool, 4> check3_{};
  std::array<std::string, 10> text10_{};
  std::vector<std::string> ereignisse_;
  // Per cycle: whether it counted as unattended where dialogs would reach an operator.
  std::vector<bool> ohneBedienerBeiDialogen_;
  std::unique_ptr<ZeitplanFenster> f_;
};

// With nothing due the tick shows the countdown and opens no database, file or device: the
// closed connections stay closed, nothing runs, the flag is given back.
TEST_F(SchedulerTickTest, ATickWithNothingDueTouchesNothing) {
  adobasis.Close();
  rohdaten.Close();
  tmNextStart_ = DateVarToTm(vb::Variant(jetzt_)) + 100;
  startInfo_ = "Starte Datenholen am : x";
  Tick();
  EXPECT_EQ(label_.Caption(), "Starte Datenholen am : x   [in 100 sec] ");
  EXPECT_EQ(Ereignisse(), "");
  EXPECT_EQ(adobasis.State(), 0);
  EXPECT_EQ(rohdaten.State(), 0);
  EXPECT_EQ(grid_.Rows(), 1);
  EXPECT_EQ(Beschaeftigt, 0);
  // No start planned: not even the countdown.
  tmNextStart_ = 0;
  label_.SetCaption("bleibt");
  Tick();
  EXPECT_EQ(label_.Caption(), "bleibt");
}

// A tick that finds the flag held, or a fetch cycle still at its last step, counts down and
// does nothing else, not even the M-Bus pass or a due mail.
TEST_F(SchedulerTickTest, ABusyTickOnlyCountsDown) {
  TolvListe.push_back(TolvTyp());
  TolvListe[1].iername = "Z6801";
  mbus_ = true;
  online_ = true;
  MailFaellig = 1;
  zustand_.MailZeit = 1;
  Faellig();
  Beschaeftigt = 1;
  Tick();
  EXPECT_EQ(Beschaeftigt, 1);
  Beschaeftigt = 0;
  zyklus_.laeuft = true;
  Tick();
  EXPECT_EQ(Beschaeftigt, 0);
  EXPECT_EQ(Ereignisse(), "");
  EXPECT_EQ(tmNextMBus_, 0);
  EXPECT_EQ(MailFaellig, 1);
  EXPECT_EQ(label_.Caption().rfind("Starte Datenholen am : x   [in 0 sec] Sende Mail um ", 0), 0u);
}

// The start on the second with "Online": the momentary values first, then in the same tick the
// cycle, without operator and with the flag given back by the online pass; then the report
// in front of the mail text, the next start, the first row; the end script is created (not
// run) and runs with date and time at the next cyclic read.
TEST_F(SchedulerTickTest, ADueReadRunsTheCycleAndTheEndScript) {
  online_ = true;
  Faellig();
  Tick();
  EXPECT_EQ(label_.Caption(), "Starte Datenholen am : x   [in 0 sec] ");
  EXPECT_EQ(Ereignisse(), "online;zstaende;datenholen 0 ohne Bediener;leseplan;erste;");
  EXPECT_FALSE(KeinBedienerAnwesend() && platform::ui::ShowsDialogs());
  EXPECT_EQ(tmNextStart_, TmOf(2026, 12, 10, 10, 16, 5));
  EXPECT_EQ(zyklus_.txtMasterMail, "\rLauf\r");
  EXPECT_EQ(zyklus_.txtMasterMailFehler, "");
  EXPECT_NE(Log().find("DatenholenAlle Ok"), std::string::npos);
  EXPECT_EQ(basis_.ReadFile("MasterEnde.sh"),
            "#!/bin/sh\n"
            "# Dieser Batch wird immer nach dem Zyklischem Datenauslesen vom Orvo Master "
            "gestartet.\n"
            "# Als Parameter $1 wird das aktuelle Datum mit Uhrzeit übergeben\n");
  EXPECT_EQ(Beschaeftigt, 0);

  Skript("MasterEnde.sh", "ende.txt");
  Stelle(2026, 12, 10, 10, 16, 5);
  Faellig();
  Tick();
  EXPECT_EQ(WarteAufZeilen("ende.txt", 1), "2|10.12.2026|10:16:05|\n");
  EXPECT_NE(Log().find("Starte Masterbatch " + endeBatch_), std::string::npos);
}

// The cycle a tick starts has no operator even where dialogs would reach one (the test's run
// counts as attended then), and the mark ends with the cycle, also when the cycle fails.
TEST_F(SchedulerTickTest, TheTickMarksItsCycleAsRunWithoutOperator) {
  ASSERT_FALSE(KeinBedienerAnwesend(true));
  Faellig();
  Tick();
  EXPECT_EQ(ohneBedienerBeiDialogen_, std::vector<bool>{true});
  EXPECT_FALSE(KeinBedienerAnwesend(true));

  const std::function<void()> lauf = f_->Datenholen;
  f_->Datenholen = [lauf] {
    lauf();
    throw std::runtime_error("Lauf kaputt");
  };
  Weiter(1);
  Faellig();
  Tick();
  EXPECT_EQ(ohneBedienerBeiDialogen_, (std::vector<bool>{true, true}));
  EXPECT_FALSE(KeinBedienerAnwesend(true));
}

// An operator's click served while the tick's cycle waits is the operator's: its question is
// put in front of the operator. The cycle's own question, after the click, is not.
TEST_F(SchedulerTickTest, AClickDuringTheTicksCycleAsksTheOperator) {
  std::vector<std::string> boxen;
  platform::ui::SetMsgBoxAnswerer([&](const std::string& text, int, const std::string&) {
    boxen.push_back(text + (platform::ui::IsUnattended() ? " ohne Bediener" : " am Bediener"));
    return platform::ui::vbNo;
  });
  QObject empfaenger;
  f_->Datenholen = [&] {
    QMetaObject::invokeMethod(
        &empfaenger, [] { platform::ui::MsgBox("Klick", platform::ui::vbYesNo); },
        Qt::QueuedConnection);
    platform::ui::DoEvents();
    platform::ui::MsgBox("Zyklus", platform::ui::vbYesNo);
  };
  Faellig();
  Tick();
  platform::ui::SetMsgBoxAnswerer(nullptr);
  EXPECT_EQ(boxen, (std::vector<std::string>{"Klick am Bediener", "Zyklus ohne Bediener"}));
  EXPECT_FALSE(platform::ui::IsUnattended());
}

// A send folder that does not exist: the status mail shows no box, logs the folder, fails and
// stays due; nothing reaches the server.
TEST_F(SchedulerTickTest, AMissingSendFolderFailsTheStatusMailWithoutABox) {
  std::vector<std::string> boxen;
  platform::ui::SetMsgBoxAnswerer([&](const std::string& text, int, const std::string&) {
    boxen.push_back(text);
    return platform::ui::vbOK;
  });
  PythonPeer peer("mail_peer.py", MailArgs());
  Port(peer);
  Mail("005", "SendOrdner", basis_ / "fehlt");
  MailFaellig = 1;
  zustand_.MailZeit = TmOf(2026, 12, 10, 9, 59, 59);
  Tick();
  platform::ui::SetMsgBoxAnswerer(nullptr);
  EXPECT_EQ(boxen, std::vector<std::string>{});
  EXPECT_EQ(MailFaellig, 1);
  EXPECT_EQ(zustand_.MailZeit, TmOf(2026, 12, 10, 11, 0, 0));
  EXPECT_NE(Log().find("Pfad nicht gefunden  " + basis_ / "fehlt"), std::string::npos) << Log();
  EXPECT_NE(GridText().find("Fehler Send Mail an status@example.org"), std::string::npos);
  EXPECT_EQ(Lesen(basis_ / "mails/1.env"), "");
}

// A tick that comes while another send waits for the server (the operator's LPEX mailing)
// starts no status mail: the mail stays due as it was and goes out at a later tick, and the
// waiting send keeps its own result.
TEST_F(SchedulerTickTest, TheStatusMailWaitsWhileAnotherSendRuns) {
  PythonPeer peer("mail_peer.py", MailArgs());
  Port(peer);
  MailFaellig = 1;
  zustand_.MailZeit = 1;
  QObject empfaenger;
  QTimer::singleShot(0, &empfaenger, [this] { Tick(); });
  std::string an = "lpex@example.org", cc, betreff = "Orvo_Master ", text = "Gas", anhang;
  EXPECT_EQ(ADO_SendMail(an, cc, betreff, text, anhang, 60), 0);
  EXPECT_EQ(MailFaellig, 1);
  EXPECT_EQ(zustand_.MailZeit, 1);
  EXPECT_EQ(Lesen(basis_ / "mails/1.env"), "orvo@example.org\nlpex@example.org\n");
  EXPECT_EQ(Lesen(basis_ / "mails/2.env"), "");
  Tick();
  EXPECT_EQ(MailFaellig, 0);
  EXPECT_EQ(Lesen(basis_ / "mails/2.env"),
            "orvo@example.org\nstatus@example.org\nkopie@example.org\n");
}

// The raw-data database cannot be opened: the start moves one hour on and nothing else
// happens in that tick, neither the cycle nor the due mail nor the M-Bus pass.
TEST_F(SchedulerTickTest, ARawDataFailureMovesTheStartByAnHour) {
  RohdatenDBName = "fehlt/gibtsnicht/rohdaten.mdb";
  TolvListe.push_back(TolvTyp());
  TolvListe[1].iername = "Z6801";
  mbus_ = true;
  MailFaellig = 1;
  zustand_.MailZeit = 1;
  Faellig();
  const int32_t vorher = tmNextStart_;
  Tick();
  EXPECT_EQ(tmNextStart_, vorher + 3600);
  EXPECT_EQ(Ereignisse(), "");
  EXPECT_EQ(MailFaellig, 1);
  EXPECT_EQ(tmNextMBus_, 0);
  EXPECT_EQ(Beschaeftigt, 0);
  EXPECT_NE(Log().find("FEHLER OrvoMaster :Rohdatenbank konnte nicht geöffnet werden!"),
            std::string::npos);
}

// A report that fails counts as an error, not as all read: the log says rc = -1 and the mail
// gets its error mark.
TEST_F(SchedulerTickTest, AFailedReportMarksTheMail) {
  basis_.Basis({"DROP TABLE IER"});
  Faellig();
  Tick();
  EXPECT_NE(Log().find("Fehler DatenholenAlle rc = -1"), std::string::npos);
  EXPECT_EQ(Log().find("DatenholenAlle Ok"), std::string::npos);
  EXPECT_EQ(zyklus_.txtMasterMailFehler, "_Fehler festgestellt");
}

// The status mail: scheduled by the cyclic read, sent at a later tick (not in the same one)
// with its subject and body, the day stored; a 451 keeps it due and it goes out at the first
// tick after an hour; with Check3(3) a second read the same day schedules none, the next
// day's does.
TEST_F(SchedulerTickTest, TheStatusMailIsScheduledSentAndRetried) {
  check3_[1] = true;
  {
    PythonPeer peer("mail_peer.py", MailArgs());
    Port(peer);
    Faellig();
    Tick();
    EXPECT_EQ(MailFaellig, 1);
    EXPECT_EQ(zustand_.MailZeit, TmOf(2026, 12, 10, 10, 0, 0));
    EXPECT_EQ(Lesen(basis_ / "mails/1.eml"), "");
    Weiter(1);
    Tick();
    EXPECT_EQ(MailFaellig, 0);
    EXPECT_EQ(zustand_.LetzterMailTag, TagNr(2026, 12, 10));
    EXPECT_EQ(platform::ini::ReadIniString("ADOMaster005", "LastSendMailTag", kOrvoIni),
              std::to_string(TagNr(2026, 12, 10)));
    EXPECT_EQ(Lesen(basis_ / "mails/1.env"),
              "orvo@example.org\nstatus@example.org\nkopie@example.org\n");
    testing::MailZerlegen(basis_ / "mails/1.eml", basis_ / "teile");
    EXPECT_NE(Lesen(basis_ / "teile/kopf.txt").find("Subject: Orvo_Master_005_Muster GmbH"),
              std::string::npos);
    EXPECT_NE(Lesen(basis_ / "teile/text.txt").find("Lauf"), std::string::npos);
    EXPECT_NE(GridText().find(" Send Mail an status@example.org Ok"), std::string::npos);
  }
  {
    PythonPeer peer("mail_peer.py", MailArgs({"--mode", "tempfail"}));
    Port(peer);
    Faellig();
    Tick();
    Weiter(1);
    Tick();
    EXPECT_EQ(MailFaellig, 1);
    EXPECT_EQ(zustand_.MailZeit, TmOf(2026, 12, 10, 11, 0, 2));
    EXPECT_NE(GridText().find("Fehler Send Mail an status@example.org"), std::string::npos);
  }
  delete MailForm();
  {
    PythonPeer peer("mail_peer.py", MailArgs({}, "wieder"));
    Port(peer);
    tmNextStart_ = 0;
    Stelle(2026, 12, 10, 11, 0, 2);
    Tick();
    EXPECT_EQ(MailFaellig, 1);
    Weiter(1);
    Tick();
    EXPECT_EQ(MailFaellig, 0);
    EXPECT_NE(Lesen(basis_ / "wieder/1.eml"), "");
  }
  // Once a day: today's mail went out, so today's next read schedules none; tomorrow's does.
  check3_[3] = true;
  Faellig();
  Tick();
  EXPECT_EQ(MailFaellig, 0);
  Stelle(2026, 12, 11, 0, 5, 0);
  Faellig();
  Tick();
  EXPECT_EQ(MailFaellig, 1);
}

// The M-Bus pass: one minute after the next quarter-hour boundary, set before the stations
// are read; only names with an upper-case "Z" first are stations; Tandrel gets "-M", "-R" and
// the service word when the command line holds it; a missing Tandrel gives one line per
// station and the pass goes on.
TEST_F(SchedulerTickTest, TheMBusPassReadsTheStationsAndStartsTandrel) {
  mbus_ = true;
  for (const char* name : {"Z6801", "z6801", "AZ01", "Z6802"}) {
    TolvListe.push_back(TolvTyp());
    TolvListe.back().iername = name;
  }
  struct Fall {
    int hh, mm, ss;
    int32_t vorher;
    int32_t nachher;
  };
  const Fall faelle[] = {
      {10, 0, 0, 0, TmOf(2026, 12, 10, 10, 16, 0)},
      {10, 14, 59, 0, TmOf(2026, 12, 10, 10, 16, 0)},
      {10, 16, 0, TmOf(2026, 12, 10, 10, 16, 0), TmOf(2026, 12, 10, 10, 31, 0)},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.mm);
    Stelle(2026, 12, 10, f.hh, f.mm, f.ss);
    tmNextMBus_ = f.vorher;
    ereignisse_.clear();
    Tick();
    EXPECT_EQ(tmNextMBus_, f.nachher);
    EXPECT_EQ(Ereignisse(), "station Z6801;station Z6802;");
  }
  // Not yet due: nothing.
  ereignisse_.clear();
  Tick();
  EXPECT_EQ(Ereignisse(), "");
  EXPECT_EQ(Count(GridText(), "Datei " + basis_.path() + "/Tandrel nicht gefunden."), 6);

  Skript("Tandrel", "tandrel.txt");
  Kommandozeile = "-M005 dovuredodi";
  MandantNr = "005";
  tmNextMBus_ = 0;
  Tick();
  WarteAufZeilen("tandrel.txt", 2);
  Kommandozeile = "-M005";
  tmNextMBus_ = 0;
  Tick();
  const std::string protokoll = WarteAufZeilen("tandrel.txt", 4);
  EXPECT_EQ(Count(protokoll, "3|-M005|-RZ6801|dovuredodi\n"), 1) << protokoll;
  EXPECT_EQ(Count(protokoll, "3|-M005|-RZ6802|dovuredodi\n"), 1) << protokoll;
  EXPECT_EQ(Count(protokoll, "2|-M005|-RZ6801|\n"), 1) << protokoll;
  EXPECT_EQ(Count(protokoll, "2|-M005|-RZ6802|\n"), 1) << protokoll;
  EXPECT_NE(GridText().find("Nächstes Quelm_MBus Auslesen : "), std::string::npos);
}

// A tick served from the event loop of a day-file import, inside the import's open block of
// raw rows, starts nothing: the cycle and the M-Bus pass would write into that transaction or
// fail on their own. The first tick after the import runs the due cycle.
TEST_F(SchedulerTickTest, ATickServedInsideAnImportsBlockOfRawRowsWaitsForTheNext) {
  testing::CreateRawTable("K7", 2, false);
  TolvTyp k7;
  k7.iername = "K7";
  k7.AnzEing = 2;
  k7.TmBasis = 315532800;
  k7.HS_Datei[0].HS_SpalteSpPlatzNr = 0;
  k7.HS_Datei[0].HS_SpalteTm = 1;
  k7.HS_Datei[0].HS_SpalteStartEing = 2;
  k7.HS_Datei[0].HS_AnzEing = 2;
  platform::ui::FlexGrid datei;
  datei.SetCols(4);
  datei.SetRows(1);
  for (int satz = 1; satz <= 3; ++satz) {
    datei.AddItem(std::to_string(satz) + "\t" + std::to_string(300000000 + satz * 900) + "\t1\t2");
  }
  platform::ui::SetMsgBoxAnswerer(
      [](const std::string&, int, const std::string&) { return platform::ui::vbYes; });
  TolvListe.push_back(TolvTyp());
  TolvListe[1].iername = "Z6801";
  mbus_ = true;
  Faellig();

  // The first pass of the event loop comes before the import's first row; it waits a little,
  // so that the import serves the loop again at its next row, its first row written and its
  // block open. The tick runs then.
  bool gewartet = false;
  bool getickt = false;
  std::string innen = "-";
  QTimer schritte;
  schritte.setInterval(0);
  QObject::connect(&schritte, &QTimer::timeout, [&] {
    if (getickt) return;
    if (RawRows(rohdaten, "SELECT COUNT(*) FROM K7").at(0) != "0") {
      getickt = true;
      Tick();
      innen = Ereignisse();
    } else if (!gewartet) {
      gewartet = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  });
  schritte.start();
  db::Recordset rs = testing::OpenRawTable("K7");
  EXPECT_EQ(ADO_GridInKeskTabelleSpeichern(rs, k7, 0, datei, 0, "K7_0_900101.txt"), 0);
  schritte.stop();
  rs.Close();
  platform::ui::SetMsgBoxAnswerer(nullptr);
  ASSERT_TRUE(getickt);
  EXPECT_EQ(innen, "");
  EXPECT_EQ(tmNextMBus_, 0);
  EXPECT_EQ(Beschaeftigt, 0);
  EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM K7").at(0), "3");

  Tick();
  EXPECT_EQ(Ereignisse(), "zstaende;datenholen 1 ohne Bediener;leseplan;erste;station Z6801;");
}

// The log grid is cut from 701 rows to 500 and left alone at 700.
TEST_F(SchedulerTickTest, TheLogGridIsKeptShort) {
  grid_.SetRows(700);
  Tick();
  EXPECT_EQ(grid_.Rows(), 700);
  grid_.SetRows(701);
  Tick();
  EXPECT_EQ(grid_.Rows(), 500);
}

}  // namespace
}  // namespace orvo

namespace orvo {
namespace {

// Before the end script exists a failing step ends the tick; in the tick that creates it, a
// later failure is written as "Fehler Timer2 : " and the tick goes on with the next station.
TEST_F(SchedulerTickTest, AfterTheEndScriptIsCreatedFailuresAreReportedAndTheTickGoesOn) {
  mbus_ = true;
  for (const char* name : {"Z0001", "Z0002"}) {
    TolvListe.push_back(TolvTyp());
    TolvListe.back().iername = name;
  }
  f_->StationLesen = [this](TolvTyp& t) {
    ereignisse_.push_back("station " + t.iername);
    if (t.iername == "Z0001") throw std::runtime_error("Station kaputt");
  };
  Skript("MasterEnde.sh", "ende.txt");
  Tick();
  EXPECT_EQ(Ereignisse(), "station Z0001;");
  EXPECT_EQ(Count(Log(), "Fehler Timer2 : Station kaputt"), 1);
  EXPECT_EQ(Beschaeftigt, 0);

  basis_.WriteFile("MasterEnde.sh", "");
  ereignisse_.clear();
  tmNextMBus_ = 0;
  Faellig();
  Tick();
  EXPECT_NE(basis_.ReadFile("MasterEnde.sh"), "");
  EXPECT_EQ(Ereignisse(),
            "zstaende;datenholen 1 ohne Bediener;leseplan;erste;station Z0001;"
            "station Z0002;");
  EXPECT_EQ(Count(Log(), "Fehler Timer2 : Station kaputt"), 2);
  EXPECT_NE(GridText().find("Fehler Timer2 : Station kaputt"), std::string::npos);
  EXPECT_EQ(Beschaeftigt, 0);
}

// A failure between the steps (the window's check boxes asked outside any step) ends the tick
// as a step's failure does: the log line, and the flag given back, so that the next tick runs.
TEST_F(SchedulerTickTest, AFailureOutsideTheStepsEndsTheTickAndGivesTheFlagBack) {
  Faellig();
  f_->Online = []() -> bool { throw std::runtime_error("Online kaputt"); };
  EXPECT_NO_THROW(Tick());
  EXPECT_EQ(Count(Log(), "Fehler Timer2 : Online kaputt"), 1);
  EXPECT_NE(GridText().find("Fehler Timer2 : Online kaputt"), std::string::npos);
  EXPECT_EQ(Beschaeftigt, 0);
  EXPECT_EQ(Ereignisse(), "");

  f_->Online = [] { return false; };
  f_->QuelmMBusLesen = []() -> bool { throw std::runtime_error("MBus kaputt"); };
  EXPECT_NO_THROW(Tick());
  EXPECT_EQ(Count(Log(), "Fehler Timer2 : MBus kaputt"), 1);
  EXPECT_EQ(Beschaeftigt, 0);
  EXPECT_NE(Ereignisse().find("datenholen"), std::string::npos);
}

// The CSV export of Mandant 5000 after the cyclic read: nothing when the last day sent is
// yesterday; the missed days in one file named after yesterday; a last day that is no date
// reports its failure and the tick goes on with the status mail, the end script and the M-Bus
// pass.
TEST_F(SchedulerTickTest, TheCsvExportRunsAfterTheReadAndItsFailureEndsNothing) {
  MandantNr = "5000";
  check3_[2] = true;
  basis_.RawTable("T0012");
  AktTolv = TolvTyp();
  AktTolv.iername = "T0012";
  AktTolv.Eing[1].lznr = 101;
  AktTolv.Eing[1].ZNr = "Z101";
  AktTolv.HS_Datei[0].HS_AnzEing = 1;
  for (size_t datei : {0, 3, 4}) AktTolv.HS_Datei[datei].HS_PosLastReadTm = TmOf(2026, 12, 10, 6);
  basis_.WriteFile("Export/.keep", "");
  FtpExportPfad = ".\\Export";
  for (int32_t tm = TmOf(2026, 12, 7, 23, 45); tm <= TmOf(2026, 12, 10, 0, 15); tm += 900) {
    basis_.RawRow("T0012", tm, "1.25");
  }
  basis_.RawRow("T0012", TmOf(2026, 12, 8, 12), "0", "0", 3);
  basis_.RawRow("T0012", TmOf(2026, 12, 8, 12), "0", "0", 4);
  text10_[9] = "09.12.2026";
  Faellig();
  Tick();
  EXPECT_EQ(text10_[9], "09.12.2026");
  EXPECT_EQ(basis_.ReadFile("Export/T0012_20261209.csv"), "");

  text10_[9] = "07.12.2026";
  Faellig();
  Tick();
  EXPECT_NE(basis_.ReadFile("Export/T0012_20261209.csv"), "") << GridText();
  EXPECT_EQ(text10_[9], "09.12.2026");
  EXPECT_NE(Ereignisse().find("dateiliste"), std::string::npos);
  EXPECT_NE(zyklus_.txtMasterMail.find("Datei gespeichert"), std::string::npos);

  basis_.WriteFile("MasterEnde.sh", "");
  text10_[9] = "kein Datum";
  check3_[1] = true;
  mbus_ = true;
  TolvListe.push_back(TolvTyp());
  TolvListe.back().iername = "Z6801";
  ereignisse_.clear();
  Faellig();
  Tick();
  EXPECT_EQ(text10_[9], "kein Datum");
  EXPECT_NE(Log().find("Fehler Timer2 : "), std::string::npos);
  EXPECT_EQ(MailFaellig, 1);
  EXPECT_NE(basis_.ReadFile("MasterEnde.sh"), "");
  EXPECT_NE(Ereignisse().find("station Z6801"), std::string::npos) << Ereignisse();
  EXPECT_EQ(Beschaeftigt, 0);
  AktTolv = TolvTyp();
}

// Mandant 6500's LPEX file after every cyclic read, mailed to the LPEX recipients: in the
// first hour of a day that of the day before. Its send leaves a status mail due as it was.
TEST_F(SchedulerTickTest, Mandant6500MailsItsLpexFile) {
  MandantNr = "6500";
  basis_.WriteFile("Daten/.keep", "");
  basis_.RawTable("B002");
  basis_.Meter(200, "B002", 1, "2");
  basis_.Lpex(200, "x", "Gas AG");
  for (int32_t tm = TmOf(2026, 12, 7, 23); tm <= TmOf(2026, 12, 10, 6); tm += 3600) {
    basis_.RawRow("B002", tm, "1");
  }
  text10_[0] = "lpex@example.org";
  text10_[1] = "kopie@example.org";
  PythonPeer peer("mail_peer.py", MailArgs());
  Port(peer);
  MailFaellig = 1;
  zustand_.MailZeit = TmOf(2026, 12, 11);
  struct Fall {
    int hh;
    const char* datei;
  };
  const Fall faelle[] = {{0, "LPEXV3_Zuman26120800.txt"}, {1, "LPEXV3_Zuman26120901.txt"}};
  int n = 0;
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.hh);
    ++n;
    Stelle(2026, 12, 10, fall.hh, 30, 0);
    Faellig();
    Tick();
    EXPECT_EQ(Lesen(basis_ / ("mails/" + std::to_string(n) + ".env")),
              "orvo@example.org\nlpex@example.org\nkopie@example.org\n");
    const std::string teile = basis_ / ("teile" + std::to_string(n));
    testing::MailZerlegen(basis_ / ("mails/" + std::to_string(n) + ".eml"), teile);
    EXPECT_NE(Lesen(teile + "/" + fall.datei), "");
    EXPECT_NE(GridText().find("Send Mail anlpex@example.orgOk"), std::string::npos);
    EXPECT_EQ(MailFaellig, 1);
  }
}

}  // namespace
}  // namespace orvo
