// The built program started unattended, as the scheduler of the operating system starts it:
// "orvomaster AUTO -M600" in the start folder of Mandant 600, offscreen, TZ=Europe/Berlin, its
// clock started at the instant the simulated Tolv logger takes as its "now" too. The collectors
// are S0001 (the logger on loopback, meter 11 on its first input, portal meter 701), S0002
// (a port that refuses) and S0003 (address "GESCHLOSSEN"); readings and portal databases on
// SQLite, the status mail to an SMTP peer, and two scripts that record their arguments.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/schema/testing/run_program.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/exports/testing/net_peers.h"
#include "orvomaster/foundation/day_numbers.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/fs/path_map.h"
#include "platform/text/codepage.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

extern char** environ;

namespace orvo {
namespace {

namespace vb = platform::vb;
using Rows = std::vector<std::string>;

// The logger's first record: 01.07.2024 11:00:00; "now" is 60 s after its eighth record.
constexpr int64_t kErsterSatz = 1719831600;
constexpr int64_t kJetzt = kErsterSatz + 900 * 7 + 60;

// A script that appends its name, argument count and arguments to lauf.txt, then sleeps for
// the seconds of ORVO_TEST_SCHLAF (0 unless set).
std::string Aufzeichner(const std::string& name) {
  return "echo \"" + name +
         " $# $*\" >> \"$(dirname \"$0\")/lauf.txt\"\nsleep \"${ORVO_TEST_SCHLAF:-0}\"\n";
}

// A port on 127.0.0.1 where nothing listens.
int FreierPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
  socklen_t n = sizeof(a);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

class AutoStartTest : public ::testing::Test {
 protected:
  AutoStartTest() {
    peers::TolvLoggerConfig config;
    config.inputs = 8;
    config.peak_slots = 24;
    config.first_record_tm = kErsterSatz;
    logger_ = std::make_shared<peers::TolvLogger>(config);
    // The logger's clock runs on from the instant the program's clock starts at.
    const auto beginn = std::chrono::steady_clock::now();
    logger_->SetClock([beginn] {
      return kJetzt + std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::steady_clock::now() - beginn)
                          .count();
    });
    const int port = server_.ServeOnTcp(logger_);
    server_.Start();

    b_.Basis({
        "INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
        "IP_Port, TmOutRead, TmOutConnect) VALUES (1, 'S0001', 12, 'TCP', '127.0.0.1', 8, "
        "'Tolv', " +
            std::to_string(port) + ", 1, 2)",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
        "IP_Port, TmOutRead, TmOutConnect) VALUES (2, 'S0002', 13, 'TCP', '127.0.0.1', 8, "
        "'Tolv', " +
            std::to_string(FreierPort()) + ", 1, 1)",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
        "IP_Port, TmOutRead, TmOutConnect) VALUES (3, 'S0003', 14, 'TCP', 'GESCHLOSSEN', 8, "
        "'Tolv', 1, 1, 1)",
        "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, STUFE, FAKTOR, IMPULSE, TARIF, TARIFGRP, "
        "TaGemessen, OFFSET, ZNR, QuelmTyp, ZNAME) VALUES (11, 'S0001', 1, 1, 1, 1, '1;', 2, 0, "
        "0, 'Z', 0, 'Z11')",
        "INSERT INTO Firmendaten (Nr, FirmenName, GJahr, FirmaBuLaNr, SpeicherModell) VALUES (1, "
        "'Stadtwerke Orvo', 2024, 9, 4)",
    });
    ReadingsBasis::Readings({"INSERT INTO zaehler (lznr, zname) VALUES (11, 'Z11')"});
    ReadingsBasis::Portal({
        "ALTER TABLE lumio_databoxes ADD COLUMN databox_last_successful_read INTEGER",
        "INSERT INTO lumio_databoxes VALUES (1, 50, 'S0001', Null)",
        "INSERT INTO lumio_meters VALUES (701, 1, 1)",
    });
    Ini("AnzDurchgang", "2");
    Ini("chkImportZStand", "1");
    Ini("eMailStatus", "status@example.org");
    Ini("eMailccStatus", "cc@example.org");
    Ini("eMailSendIntervall", "1");
    Ini("MasterBatchStart", ".\\Daten\\Vor.bat");
    Ini("MasterBatch", ".\\Daten\\Nach.bat");
    b_.WriteFile("Daten/Vor.sh", Aufzeichner("Vor"));
    b_.WriteFile("Daten/Nach.sh", Aufzeichner("Nach"));
    b_.WriteFile("mails/.keep", "");
    sendmail_ = b_ / "SendMail.INI";
    Mail("EMailKonto", "1");
    Mail("SMTPServer", "127.0.0.1");
    Mail("EigEMail", "orvo@example.org");
    mail_ = std::make_unique<testing::PythonPeer>(
        "mail_peer.py", QStringList{QString::fromStdString(b_ / "mails")});
    Mail("Port", std::to_string(mail_->port()));
    Schliessen();
  }
  ~AutoStartTest() override {
    for (pid_t pid : laufend_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    server_.Stop();
  }

  static void Ini(const char* key, const std::string& wert) {
    ReadingsBasis::SetIni("ADOMaster600", key, wert);
  }
  void Mail(const char* key, const std::string& wert) {
    platform::ini::WritePrivateProfileString("600", key, wert, sendmail_);
  }
  // The test's connections closed, so that the program has the files to itself.
  static void Schliessen() {
    adobasis.Close();
    rohdaten.Close();
    ado_ZStaende.Close();
    adoExport.Close();
    daoBasis.Close();
  }

  // Starts the program in the start folder with `words`; `extra` adds environment settings.
  pid_t Starten(std::vector<std::string> words, std::vector<std::string> extra = {}) {
    std::string program = ORVOMASTER_PATH;
    std::vector<char*> argv{program.data()};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int32_t jetzt = static_cast<int32_t>(kJetzt);
    std::vector<std::string> env_text{
        "QT_QPA_PLATFORM=offscreen", "TZ=Europe/Berlin", "ORVO_SENDMAIL_INI=" + sendmail_,
        "ORVO_CLOCK_START=" + vb::Format(TmToDateTage(jetzt), "yyyy-mm-dd hh:nn:ss")};
    env_text.insert(env_text.end(), extra.begin(), extra.end());
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string s(*e);
      if (s.rfind("QT_QPA_PLATFORM=", 0) != 0 && s.rfind("TZ=", 0) != 0) env_text.push_back(s);
    }
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) return -1;
    laufend_.push_back(pid);
    return pid;
  }
  // The exit status of `pid`, -1 when it had not ended after a minute (then it is killed).
  int Warten(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::erase(laufend_, pid);
    if (status == -1) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
  }
  int Lauf(std::vector<std::string> words, std::vector<std::string> extra = {}) {
    return Warten(Starten(std::move(words), std::move(extra)));
  }

  // Every daily log of the run, as UTF-8, and its lines without date and time.
  std::string Logs() {
    std::string text;
    const std::string ordner = b_ / "DB600/LOG600";
    if (!std::filesystem::exists(ordner)) return text;
    for (const auto& entry : std::filesystem::directory_iterator(ordner)) {
      if (entry.path().extension() != ".log") continue;
      text += platform::text::Cp1252ToUtf8(
          b_.ReadFile("DB600/LOG600/" + entry.path().filename().string()));
    }
    return text;
  }
  std::vector<std::string> LogZeilen() {
    std::vector<std::string> zeilen;
    std::istringstream in(Logs());
    std::string zeile;
    while (std::getline(in, zeile)) {
      if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
      const size_t tab = zeile.find('\t');
      zeilen.push_back(tab == std::string::npos ? zeile : zeile.substr(tab + 1));
    }
    return zeilen;
  }
  // Query results on a connection of the test's own.
  Rows Query(const std::string& file, const std::string& sql) {
    platform::db::Connection c;
    c.Open(MeterBasis::Jet(b_ / file));
    return RawRows(c, sql);
  }
  // The scripts' runs ("Vor 0 ", "Nach 2 <date> <time>", ...), once `n` are there.
  Rows Skripte(size_t n = 0) {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
      text = b_.ReadFile("Daten/lauf.txt");
      if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= n) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Rows zeilen;
    std::istringstream in(text);
    std::string zeile;
    while (std::getline(in, zeile)) zeilen.push_back(zeile);
    return zeilen;
  }
  int Mails() {
    int n = 0;
    while (std::filesystem::exists(b_ / ("mails/" + std::to_string(n + 1) + ".eml"))) ++n;
    return n;
  }
  std::string Betreff(int n) {
    const std::string ordner = b_ / ("zerlegt" + std::to_string(n));
    testing::MailZerlegen(b_ / ("mails/" + std::to_string(n) + ".eml"), ordner);
    const std::string kopf = testing::Lesen(ordner + "/kopf.txt");
    const size_t at = kopf.find("Subject: ");
    return at == std::string::npos ? "" : kopf.substr(at + 9, kopf.find('\n', at) - at - 9);
  }
  void Entfernen(const std::string& name) { std::filesystem::remove(b_ / name); }

  ReadingsBasis b_{true, "600"};
  std::shared_ptr<peers::TolvLogger> logger_;
  peers::PeerServer server_;
  std::unique_ptr<testing::PythonPeer> mail_;
  std::string sendmail_;
  std::vector<pid_t> laufend_;
};

// The whole unattended road: status 0 within a minute, the log's lines in their order, the
// logger's records in the raw table, MinMaxTm, the counter file, the readings table and the
// portal, the status mail naming the unread collectors, and the scripts' runs.
TEST_F(AutoStartTest, OneCycleRunsEndToEndAndEndsWithStatusZero) {
  const auto beginn = std::chrono::steady_clock::now();
  ASSERT_EQ(Lauf({"AUTO", "-M600"}), 0) << Logs();
  EXPECT_LT(std::chrono::steady_clock::now() - beginn, std::chrono::seconds(60));

  const std::vector<std::string> erwartet = {
      "Starte MasterbatchStart .\\Daten\\Vor.bat",
      "Starte Orvo Master mit Autostart : DB600 Orvo Master V2.63c  .\\DB600\\basis.mdb",
      "Starte Masterbatch .\\Daten\\Nach.bat",
      "Beende Orvo Master mit Autostart : ",
      " beendet auf Computer ",
      "Starte .\\Daten\\Nach.bat",
      "ExitProcess orvomaster"};
  const std::vector<std::string> zeilen = LogZeilen();
  size_t bei = 0;
  for (const std::string& teil : erwartet) {
    while (bei < zeilen.size() && zeilen[bei].find(teil) == std::string::npos) ++bei;
    EXPECT_LT(bei, zeilen.size()) << "fehlt in der Reihenfolge: " << teil << "\n" << Logs();
  }
  EXPECT_EQ(Logs().find("Fehler load ADO_Master"), std::string::npos) << Logs();

  // The eight records of the logger, MinMaxTm up to the newest.
  const Rows roh =
      Query("DB600/Rohdaten.mdb", "SELECT Count(*), Max(TM) FROM S0001 WHERE DateiNr = 0");
  EXPECT_EQ(roh, (Rows{"8|" + std::to_string(kJetzt - 60)}));
  EXPECT_EQ(Query("DB600/Rohdaten.mdb", "SELECT MAXTM FROM MINMAXTM WHERE TABELLE = 'S0001'"),
            (Rows{std::to_string(kJetzt - 60)}));
  EXPECT_TRUE(
      std::filesystem::exists(platform::fs::ResolvePath(RB6_DateiName(".\\DB600\\", 11, 1))));
  EXPECT_NE(Query("DB600/zst.mdb", "SELECT Count(*) FROM zaehlerstaende WHERE lznr = 11"),
            (Rows{"0"}))
      << Logs();
  EXPECT_NE(Query("DB600/portal.mdb",
                  "SELECT Count(*) FROM lumio_meter_readings_600 WHERE meter_id = 701"),
            (Rows{"0"}));
  EXPECT_EQ(Query("DB600/portal.mdb",
                  "SELECT databox_last_successful_read FROM lumio_databoxes WHERE databox_id = 1"),
            (Rows{std::to_string(kJetzt - 60 - 3600)}));

  // One mail, to the status addresses, naming the unread collectors in its subject.
  ASSERT_EQ(Mails(), 1);
  EXPECT_EQ(testing::Lesen(b_ / "mails/1.env"),
            "orvo@example.org\nstatus@example.org\ncc@example.org\n");
  EXPECT_EQ(Betreff(1), "Orvo_Master_600_Fehler festgestellt");
  const std::string text = testing::Lesen(b_ / "zerlegt1/text.txt");
  const size_t von = text.find("Starte Datenholen alle");
  const size_t bis = text.find("Datenholen beendet ");
  EXPECT_NE(von, std::string::npos) << text;
  EXPECT_NE(bis, std::string::npos) << text;
  EXPECT_LT(von, bis);

  // The start script once without arguments, the end script with date and time, then without
  // (the two end runs start a moment apart, so their lines may come in either order).
  Rows skripte = Skripte(3);
  ASSERT_EQ(skripte.size(), 3u);
  EXPECT_EQ(skripte[0], "Vor 0 ");
  std::sort(skripte.begin() + 1, skripte.end());
  EXPECT_EQ(skripte[2], "Nach 2 01.07.2024 " + skripte[2].substr(18));
  EXPECT_EQ(skripte[2].size(), 26u) << skripte[2];
  EXPECT_EQ(skripte[1], "Nach 0 ");
}

// The raw data of a new Mandant as orvo-new-mandant writes them hold no table: the first
// unattended start asks no missing table (neither the repair passes nor the collector list
// before the raw-data update makes MinMaxTm), logs the repaired count 0, and the cycle books
// the logger's records in the new MinMaxTm.
TEST_F(AutoStartTest, AFreshMandantsFirstStartAsksNoMissingTable) {
  std::filesystem::create_directories(b_ / "neu/DB600");
  ASSERT_EQ(RunProgram(ORVO_NEW_MANDANT_PROGRAM, {b_ / "neu/DB600"}, "/dev/null"), 0);
  std::filesystem::copy_file(b_ / "neu/DB600/Rohdaten.mdb", b_ / "DB600/Rohdaten.mdb",
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(Lauf({"AUTO", "-M600", "NOMAIL"}), 0) << Logs();
  EXPECT_EQ(Logs().find("no such table"), std::string::npos) << Logs();
  const std::vector<std::string> zeilen = LogZeilen();
  EXPECT_NE(std::find(zeilen.begin(), zeilen.end(),
                      "MinTm eingetragen für 0 Datensammler und DateiNummern"),
            zeilen.end())
      << Logs();
  EXPECT_EQ(Query("DB600/Rohdaten.mdb", "SELECT MAXTM FROM MINMAXTM WHERE TABELLE = 'S0001'"),
            (Rows{std::to_string(kJetzt - 60)}));
}

// The mail variants, one run each: all loggers answering, NOMAIL, and once a day with the last
// mail of today and of yesterday.
TEST_F(AutoStartTest, TheMasterMailFollowsTheRunAndItsSettings) {
  const int32_t heute = DateToJuldat(vb::Variant(vb::DateSerial(2024, 7, 1)));
  struct Fall {
    const char* name;
    std::vector<std::string> worte;
    std::function<void()> vorher;
    int mails;            // mails in the sink after the run
    const char* betreff;  // subject of the newest one
  };
  const std::vector<Fall> faelle = {
      {"alle lesbar",
       {"AUTO", "-M600"},
       [this] {
         adobasis.Open(MeterBasis::Jet(b_.BasisFile()));
         b_.Basis({"UPDATE IER SET MODEMNR = 'Offline' WHERE iernr > 1"});
         adobasis.Close();
       },
       1,
       "Orvo_Master_600"},
      {"NOMAIL", {"AUTO", "-M600", "NOMAIL"}, [] {}, 1, nullptr},
      {"heute schon",
       {"AUTO", "-M600"},
       [heute] { Ini("LastSendMailTag", std::to_string(heute)); },
       1,
       nullptr},
      {"gestern",
       {"AUTO", "-M600"},
       [heute] { Ini("LastSendMailTag", std::to_string(heute - 1)); },
       2,
       "Orvo_Master_600"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    f.vorher();
    Entfernen("DB600/LOG600/240701ed.log");
    ASSERT_EQ(Lauf(f.worte), 0) << Logs();
    EXPECT_EQ(Mails(), f.mails);
    if (f.betreff != nullptr) {
      EXPECT_EQ(Betreff(f.mails), f.betreff);
    }
    const bool versand = Logs().find("Starte EMail Versand") != std::string::npos;
    EXPECT_EQ(versand, f.betreff != nullptr) << Logs();
    EXPECT_EQ(Logs().find("Master EMail"), std::string::npos);
  }
}

// A second start of the Mandant while the first waits out its start delay ends at once with
// status 2; with MULTISTART it runs; a start while the ended first run's end script still
// sleeps runs.
TEST_F(AutoStartTest, ASecondInstanceIsRefusedOnlyWhileTheFirstRuns) {
  const pid_t erster = Starten({"AUTO", "-M600", "NOMAIL", "-W4"});
  for (int i = 0; i < 500 && Logs().find("Timeout Start 4") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(Logs().find("Orvo Master 600 Timeout Start 4"), std::string::npos) << Logs();
  EXPECT_EQ(Lauf({"AUTO", "-M600", "NOMAIL"}), 2);
  const std::vector<std::string> zeilen = LogZeilen();
  EXPECT_NE(std::find(zeilen.begin(), zeilen.end(), "Orvo Master 600 bereits gestartet"),
            zeilen.end())
      << Logs();
  EXPECT_EQ(Lauf({"AUTO", "-M600", "NOMAIL", "MULTISTART"}), 0);
  EXPECT_EQ(Warten(erster), 0) << Logs();

  // The end script sleeps on after the run that started it ended.
  const auto beginn = std::chrono::steady_clock::now();
  EXPECT_EQ(Lauf({"AUTO", "-M600", "NOMAIL"}, {"ORVO_TEST_SCHLAF=5"}), 0);
  EXPECT_EQ(Lauf({"AUTO", "-M600", "NOMAIL"}), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - beginn, std::chrono::seconds(60));
}

// A basis that cannot be opened ends the unattended start with status 3 and no wait; the
// readings-only start enters the stored raw rows without a peer, a mail or the end script.
TEST_F(AutoStartTest, TheReadingsOnlyRoadAndAMissingBasis) {
  adobasis.Open(MeterBasis::Jet(b_.BasisFile()));
  rohdaten.Open(MeterBasis::Jet(b_ / "DB600/Rohdaten.mdb"));
  ADO_RohdatenbankUpdate(rohdaten, true);
  testing::CreateRawTable("S0001", 8, false);
  rohdaten.BeginTrans();
  for (int64_t k = 0; k < 8; ++k) {
    rohdaten.Execute("INSERT INTO S0001 (TM, MEZ, DateiNr, SatzNr, E001, Databox_ID) VALUES (" +
                     std::to_string(kErsterSatz + 900 * k) + ", 1, 0, " + std::to_string(k + 1) +
                     ", " + std::to_string(1000 + k) + ", 1)");
  }
  rohdaten.CommitTrans();
  Schliessen();
  server_.Stop();

  EXPECT_EQ(Lauf({"-M600", "ZSTANDEINTRAGEN"}), 0) << Logs();
  EXPECT_TRUE(logger_->DataHeard(9).empty());
  EXPECT_NE(Query("DB600/zst.mdb", "SELECT Count(*) FROM zaehlerstaende WHERE lznr = 11"),
            (Rows{"0"}))
      << Logs();
  EXPECT_EQ(Mails(), 0);
  EXPECT_EQ(Skripte(1), (Rows{"Vor 0 "}));
  // The end at once: the databases closed, no unload, no end script.
  const std::string log = Logs();
  EXPECT_NE(log.find("  Nur ZStände eintragen\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\tOrvo Master ZStände eintragen beendet\r\n"), std::string::npos);
  EXPECT_EQ(log.find("Unload Forms"), std::string::npos);
  EXPECT_EQ(log.find("Starte Masterbatch .\\Daten\\Nach"), std::string::npos);
  EXPECT_EQ(log.find("Starte .\\Daten\\Nach"), std::string::npos);

  Entfernen("DB600/basis.mdb");
  const auto beginn = std::chrono::steady_clock::now();
  EXPECT_EQ(Lauf({"AUTO", "-M600"}), 3) << Logs();
  EXPECT_LT(std::chrono::steady_clock::now() - beginn, std::chrono::seconds(30));
  EXPECT_NE(Logs().find("Fehler beim öffnen der Datenbank .\\DB600\\basis.mdb"), std::string::npos)
      << Logs();
  EXPECT_FALSE(std::filesystem::exists(b_ / "DB600/basis.mdb"));
}

// The same run with the portal on the private MariaDB server, in the tables of the portal's own
// installation: customer 600 with databox S0001 and meter 701. Skipped without the server
// (failing instead under CI, as every test of the server does).
class AutoStartMariaDbTest : public AutoStartTest {
 protected:
  void SetUp() override {
    const std::optional<platform::db::testing::MariaDbServer> server =
        platform::db::testing::TestMariaDbServer();
    if (!server) {
      if (std::getenv("CI") != nullptr) FAIL() << "der MariaDB-Server fehlt";
      GTEST_SKIP() << "ohne MariaDB-Server";
    }
    server_db_ = *server;
    portal_ = std::make_unique<platform::db::testing::ScratchDatabase>(server_db_);
    adoExport = platform::db::Connection();
    adoExport.SetCursorLocation(platform::db::adUseClient);
    adoExport.Open(portal_->ConnectionText());
    testing::LoadPortalSchema(adoExport);
    ReadingsBasis::Portal({
        "INSERT INTO lumio_customers (customer_id, customer_name, customer_db_number) VALUES "
        "(60, 'Stadtwerke', '600')",
        "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_name) VALUES "
        "(1, 60, 'S0001'), (2, 60, 'S0002')",
        "INSERT INTO lumio_meters (meter_id, meter_databox_id, meter_io_nr) VALUES (701, 1, 1)",
    });
    adoExport.Close();
    ReadingsBasis::SetIni("DB600_03", "txtConnectDBNr",
                          "05;" + server_db_.user + ";" + PasswortFuerIni(server_db_.password) +
                              ";" + server_db_.host + ";" + server_db_.port + ";" +
                              portal_->name() + ";MySQL ODBC 5.1 Driver;");
  }
  void TearDown() override { adoExport.Close(); }

  Rows Portal(const std::string& sql) {
    platform::db::Connection c;
    c.Open(portal_->ConnectionText());
    return RawRows(c, sql);
  }

  platform::db::testing::MariaDbServer server_db_;
  std::unique_ptr<platform::db::testing::ScratchDatabase> portal_;
};

TEST_F(AutoStartMariaDbTest, TheCycleFeedsThePortalOnTheServer) {
  ASSERT_EQ(Lauf({"AUTO", "-M600", "NOMAIL"}), 0) << Logs();
  EXPECT_NE(Portal("SELECT Count(*) FROM lumio_meter_readings_600 WHERE meter_id = 701"),
            (Rows{"0"}))
      << Logs();
  EXPECT_EQ(Portal("SELECT databox_last_successful_read FROM lumio_databoxes ORDER BY databox_id"),
            (Rows{std::to_string(kJetzt - 60 - 3600), "NULL"}))
      << Logs();
  EXPECT_EQ(Query("DB600/Rohdaten.mdb", "SELECT Count(*) FROM S0001 WHERE DateiNr = 0"),
            (Rows{"8"}));
  EXPECT_EQ(Logs().find("Fehler load ADO_Master"), std::string::npos) << Logs();
}

}  // namespace
}  // namespace orvo
