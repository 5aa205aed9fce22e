// The master mail of the AUTO road against the SMTP peer on loopback: sent, once a day, and the
// three tries against a server that answers 451, with the pauses between them shortened.
#include "orvomaster/program/startup_roads.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/exports/forms/mail_form.h"
#include "orvomaster/exports/state.h"
#include "orvomaster/exports/testing/net_peers.h"
#include "orvomaster/foundation/day_numbers.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/text/codepage.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;
using testing::Lesen;
using testing::PythonPeer;

// Mandant 600 with its SendMail.INI (own account, no login) and the mails kept in "mails"; the
// pauses of platform/ui recorded instead of slept.
class MasterMailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts from fresh exports state, so no mail form or setting from another test carries over.
    ResetExportsState();
    start_.WriteFile("mails/.keep", "");
    ini_ = start_ / "SendMail.INI";
    // ORVO_SENDMAIL_INI points the mail settings at this test's file; every key goes under section
    // "600".
    setenv("ORVO_SENDMAIL_INI", ini_.c_str(), 1);
    Ini("EMailKonto", "1");
    Ini("SMTPServer", "127.0.0.1");
    Ini("EigEMail", "orvo@example.org");
    // The mail form's short waits sleep; the long pauses between tries are only recorded.
    platform::ui::SetSleepForTesting([this](int32_t ms) {
      // Waits of 1000 ms or more are only recorded, so the 61 s pauses take no time, while shorter
      // waits still sleep.
      if (ms >= 1000) {
        pausen_.push_back(ms);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      }
    });
    // A process exit that does nothing keeps the test process alive if any call ends it.
    SetProcessExit([](int) {});
    daten_.an = "status@example.org";
    daten_.cc = "cc@example.org";
    // The body has two parts split by "\r", and each is looked for in the sent text.
    daten_.txtMasterMail = "Starte Datenholen alle\rDatenholen beendet \r";
    daten_.txtMasterMailFehler = "_Fehler festgestellt";
  }
  void TearDown() override {
    // Deletes the mail form the last try left and flushes deferred deletes, so no form outlives
    // the test.
    if (MailForm() != nullptr) delete MailForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::SetSleepForTesting({});
    SetProcessExit(nullptr);
    unsetenv("ORVO_SENDMAIL_INI");
    ResetExportsState();
  }
  void Ini(const char* key, const std::string& value) {
    platform::ini::WritePrivateProfileString("600", key, value, ini_);
  }
  void Peer(const char* modus) {
    peer_ = std::make_unique<PythonPeer>(
        "mail_peer.py", QStringList{QString::fromStdString(start_ / "mails"), "--mode", modus});
    // The port goes into the INI only after the peer has started and reported it.
    Ini("Port", std::to_string(peer_->port()));
  }
  std::string Log() const { return platform::text::Cp1252ToUtf8(start_.Log()); }

  MandantStartFolder start_{"600"};
  std::string ini_;
  std::unique_ptr<PythonPeer> peer_;
  std::vector<int32_t> pausen_;
  MasterMailDaten daten_;
};

TEST_F(MasterMailTest, ASentMailCarriesTheStatusAndMarksTheDay) {
  Peer("ok");
  int32_t tag = 0;
  // With the "ok" peer a single try succeeds, the day becomes today and no pause is recorded.
  EXPECT_EQ(MasterMailSenden(daten_, tag), 1);
  EXPECT_EQ(tag, DateToJuldat(vb::Variant(vb::Date())));
  EXPECT_TRUE(pausen_.empty());
  // The envelope file holds sender, recipient and cc, one per line.
  EXPECT_EQ(Lesen(start_ / "mails/1.env"),
            "orvo@example.org\nstatus@example.org\ncc@example.org\n");
  testing::MailZerlegen(start_ / "mails/1.eml", start_ / "zerlegt");
  const std::string kopf = Lesen(start_ / "zerlegt/kopf.txt");
  // The subject joins "Orvo_Master_", the Mandant 600 and the error mark.
  EXPECT_NE(kopf.find("Subject: Orvo_Master_600_Fehler festgestellt"), std::string::npos) << kopf;
  const std::string text = Lesen(start_ / "zerlegt/text.txt");
  EXPECT_NE(text.find("Starte Datenholen alle"), std::string::npos) << text;
  EXPECT_NE(text.find("Datenholen beendet "), std::string::npos) << text;
  // A first-try success logs no retry line.
  EXPECT_EQ(Log().find("Versuch Nr"), std::string::npos);
}

TEST_F(MasterMailTest, OnceADayAndWithoutRecipientsNoMailIsTried) {
  const int32_t heute = DateToJuldat(vb::Variant(vb::Date()));
  struct Fall {
    bool einmal;
    int32_t tag;
    const char* an;
    int32_t versuche;
  };
  Peer("ok");
  // Today with once a day gives 0 tries; yesterday gives 1; today without once a day gives 1; no
  // recipient gives 0.
  const std::vector<Fall> faelle = {{true, heute, "status@example.org", 0},
                                    {true, heute - 1, "status@example.org", 1},
                                    {false, heute, "status@example.org", 1},
                                    {false, 0, "", 0}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.tag) + " " + f.an);
    MasterMailDaten d = daten_;
    d.einmalAmTag = f.einmal;
    d.an = f.an;
    int32_t tag = f.tag;
    EXPECT_EQ(MasterMailSenden(d, tag), f.versuche);
    // The day changes only when a mail went out, and then always to today.
    EXPECT_EQ(tag, f.versuche > 0 ? heute : f.tag);
  }
}

TEST_F(MasterMailTest, AServerThatStaysBusyGetsThreeTriesSixtyOneSecondsApart) {
  Peer("tempfail");
  int32_t tag = 5;
  EXPECT_EQ(MasterMailSenden(daten_, tag), 3);
  // Failed tries leave the day at its old value of 5.
  EXPECT_EQ(tag, 5);
  // Three tries give two pauses, with none after the last failure.
  EXPECT_EQ(pausen_, (std::vector<int32_t>{61000, 61000}));
  const std::string log = Log();
  // Each log line's text follows a tab; the positions found must run from retry 1 to retry 2 to
  // the final failure line.
  const size_t eins =
      log.find("\tVersuch Nr 1 Senden der Master EMail_Fehler festgestellt  Starte");
  const size_t zwei = log.find("\tVersuch Nr 2 Senden der Master EMail_Fehler festgestellt  ");
  const size_t aus = log.find("\tFehler beim senden der Master EMail_Fehler festgestellt  Starte");
  ASSERT_NE(eins, std::string::npos) << log;
  ASSERT_NE(zwei, std::string::npos) << log;
  ASSERT_NE(aus, std::string::npos) << log;
  EXPECT_LT(eins, zwei);
  EXPECT_LT(zwei, aus);
  // The third failure logs only the final line, never "Versuch Nr 3".
  EXPECT_EQ(log.find("Versuch Nr 3"), std::string::npos);
}

}  // namespace
}  // namespace orvo
