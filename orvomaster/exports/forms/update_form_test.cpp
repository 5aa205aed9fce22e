#include "orvomaster/exports/forms/update_form.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QtCore/QProcess>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/exports/testing/net_peers.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

using testing::Lesen;
using testing::PythonPeer;

void Openssl(const QStringList& args) {
  QProcess p;
  p.start("openssl", args);
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// A program folder with blanks holding the running "orvomaster", an update server folder with
// a signed list naming "orvomaster_2.bin", the trusted key, and the message boxes collected.
class UpdateFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("Orvo Programm/orvomaster", "alt");
    folder_.WriteFile("server/updates/orvomaster_2.bin", neu_);
    Openssl({"genpkey", "-algorithm", "ed25519", "-out", Pfad("key.pem")});
    Openssl({"pkey", "-in", Pfad("key.pem"), "-pubout", "-out", Pfad("key.pub")});
    Openssl({"genpkey", "-algorithm", "ed25519", "-out", Pfad("fremd.pem")});
    Liste("[Name]\r\norvomaster=orvomaster_2.bin\r\n[Update]\r\norvomaster=2.0.1\r\n");
    setenv("ORVO_UPDATE_KEY", (folder_ / "key.pub").c_str(), 1);
    setenv("ORVO_NET_STALL_TIMEOUT", "2", 1);
    platform::ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen_.push_back(text);
      return platform::ui::vbOK;
    });
  }
  void TearDown() override {
    platform::ui::SetMsgBoxAnswerer(nullptr);
    unsetenv("ORVO_UPDATE_SERVER");
    unsetenv("ORVO_UPDATE_KEY");
    unsetenv("ORVO_NET_STALL_TIMEOUT");
  }
  QString Pfad(const std::string& name) const { return QString::fromStdString(folder_ / name); }
  // Writes the list with the SHA-256 of the new file, signed with `schluessel`.
  void Liste(const std::string& text, const std::string& schluessel = "key.pem") {
    folder_.WriteFile("server/updates/neu.bin", neu_);
    QProcess sha;
    sha.start("sha256sum", {Pfad("server/updates/neu.bin")});
    sha.waitForFinished(30000);
    const std::string hex = sha.readAllStandardOutput().toStdString().substr(0, 64);
    folder_.WriteFile("server/updates/orvo_versionen.txt",
                      text + "[SHA256]\r\norvomaster=" + hex + "\r\n");
    Openssl({"pkeyutl", "-sign", "-rawin", "-inkey", Pfad(schluessel), "-in",
             Pfad("server/updates/orvo_versionen.txt"), "-out",
             Pfad("server/updates/orvo_versionen.txt.sig")});
  }
  void Server(const PythonPeer& peer, const std::string& praefix = "") {
    setenv("ORVO_UPDATE_SERVER",
           ("http://127.0.0.1:" + std::to_string(peer.port()) + praefix).c_str(), 1);
  }
  // Runs events until the form's downloads have ended (bounded by the stall time-out).
  void Warten(frmOrvoUpdate& form) {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int ruhig = 0;
    while (std::chrono::steady_clock::now() < ende && ruhig < 20) {
      platform::ui::DoEvents();
      ruhig = form.Laeuft() ? 0 : ruhig + 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::unique_ptr<frmOrvoUpdate> Form() {
    auto form = std::make_unique<frmOrvoUpdate>();
    form->ProgrammDateiSetzen(folder_ / "Orvo Programm/orvomaster");
    return form;
  }
  std::string Programm() const { return Lesen(folder_ / "Orvo Programm/orvomaster"); }
  bool Rest() const {
    return std::filesystem::exists(folder_ / "Orvo Programm/orvomaster.e32") ||
           std::filesystem::exists(folder_ / "Orvo Programm/orvomaster.e32.part");
  }

  platform::fs::TempFolder folder_;
  const std::string neu_{
      "\x7f"
      "ELF neu\r\n\x00\xff",
      12};
  std::vector<std::string> meldungen_;
};

// A signed list offers the update; "Start Update" fetches the named file, checks it and
// exchanges the program, keeping the previous one as ".old".
TEST_F(UpdateFormTest, SignedListAndFileInstall) {
  PythonPeer peer("http_peer.py", {Pfad("server")});
  Server(peer);
  auto form = Form();
  EXPECT_TRUE(form->cmdStartUpdate->isHidden());
  form->cmdStart_Click();
  Warten(*form);
  EXPECT_TRUE(meldungen_.empty()) << meldungen_[0];
  EXPECT_FALSE(form->cmdStartUpdate->isHidden());
  EXPECT_EQ(form->Label3[1]->text().toStdString(), "orvomaster  2.0.1");
  form->cmdStartUpdate_Click();
  EXPECT_EQ(form->Label3[2]->text().toStdString(), "Lade Datei : " + form->txtSource);
  Warten(*form);
  EXPECT_EQ(Programm(), neu_);
  EXPECT_EQ(Lesen(folder_ / "Orvo Programm/orvomaster.old"), "alt");
  EXPECT_FALSE(Rest());
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0], "Dateidownload " + form->txtSource +
                               " abgeschlossen!\nBitte die Anwendung beenden und neu starten.");
  EXPECT_NE(form->txtSource.find("/updates/orvomaster_2.bin"), std::string::npos);
  EXPECT_TRUE(form->Label3[2]->isHidden());
  EXPECT_FALSE(form->cmdStart->isHidden());
}

// A foreign signature, no trusted key and a list without the program's entry offer nothing;
// the first two report "Fehler Update : ".
TEST_F(UpdateFormTest, UnverifiedListOffersNothing) {
  PythonPeer peer("http_peer.py", {Pfad("server")});
  Server(peer);
  Liste("[Name]\r\norvomaster=orvomaster_2.bin\r\n", "fremd.pem");
  auto form = Form();
  form->cmdStart_Click();
  Warten(*form);
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0].rfind("Fehler Update : Signatur ungültig", 0), 0u) << meldungen_[0];
  EXPECT_TRUE(form->cmdStartUpdate->isHidden());

  Liste("[Name]\r\norvomaster=orvomaster_2.bin\r\n");
  unsetenv("ORVO_UPDATE_KEY");
  form->cmdStart_Click();
  Warten(*form);
  ASSERT_EQ(meldungen_.size(), 2u);
  EXPECT_EQ(meldungen_[1].rfind("Fehler Update : ", 0), 0u);
  EXPECT_TRUE(form->cmdStartUpdate->isHidden());

  setenv("ORVO_UPDATE_KEY", (folder_ / "key.pub").c_str(), 1);
  Liste("[Name]\r\nQuelm=quelm.bin\r\n");
  form->cmdStart_Click();
  Warten(*form);
  EXPECT_EQ(meldungen_.size(), 2u);
  EXPECT_TRUE(form->cmdStartUpdate->isHidden());
  EXPECT_EQ(form->Label3[1]->text().toStdString(), "orvomaster: Kein Update vorhanden.");
  EXPECT_EQ(Programm(), "alt");
}

// After a verified list: a changed file, a 404, a truncated body and a silent server install
// nothing, report "Fehler Update : " and leave no download behind.
TEST_F(UpdateFormTest, BadDownloadsInstallNothing) {
  PythonPeer peer("http_peer.py", {Pfad("server")});
  struct Fall {
    const char* praefix;
    const char* datei;  // the server's file, changed after signing when not empty
  } faelle[] = {{"", "server/updates/orvomaster_2.bin"},
                {"", nullptr},
                {"/kurz", nullptr},
                {"/still", nullptr}};
  for (const Fall& f : faelle) {
    meldungen_.clear();
    Server(peer);
    auto form = Form();
    form->cmdStart_Click();
    Warten(*form);
    ASSERT_FALSE(form->cmdStartUpdate->isHidden());
    if (f.datei != nullptr) {
      folder_.WriteFile(f.datei, neu_ + "x");
    } else if (f.praefix[0] == '\0') {
      std::filesystem::remove(folder_ / "server/updates/orvomaster_2.bin");
    }
    Server(peer, f.praefix);
    form->cmdStartUpdate_Click();
    Warten(*form);
    ASSERT_EQ(meldungen_.size(), 1u) << f.praefix;
    EXPECT_EQ(meldungen_[0].rfind("Fehler Update : ", 0), 0u) << meldungen_[0];
    EXPECT_EQ(Programm(), "alt") << f.praefix;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Orvo Programm/orvomaster.old"));
    EXPECT_FALSE(Rest()) << f.praefix;
    folder_.WriteFile("server/updates/orvomaster_2.bin", neu_);
  }
}

// "DB Update" enables the form again and shows its button also when the update fails, and
// reports the failure; each run appends the database folder to the caption.
TEST_F(UpdateFormTest, DbUpdateEnablesTheFormOnEveryPath) {
  auto form = Form();
  int laeufe = 0;
  form->SchemaUpdate = [&] {
    ++laeufe;
    EXPECT_FALSE(form->isEnabled());
    throw std::runtime_error("Rohdaten gesperrt");
  };
  // Without a basis in the test folder the opening reports it first and the update goes on.
  auto fehlerUpdate = [&] {
    int n = 0;
    for (const std::string& m : meldungen_) n += m == "Fehler Update : Rohdaten gesperrt";
    return n;
  };
  form->cmdBasisUpdate_Click();
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(form->cmdBasisUpdate->isHidden());
  EXPECT_EQ(fehlerUpdate(), 1);
  form->SchemaUpdate = [&] { ++laeufe; };
  form->cmdBasisUpdate_Click();
  EXPECT_EQ(laeufe, 2);
  EXPECT_TRUE(form->isEnabled());
  EXPECT_EQ(fehlerUpdate(), 1);
  EXPECT_EQ(form->windowTitle().count("  "), 2);
}

// On a new Mandant's databases both schema updates run and the form is enabled again.
TEST(UpdateFormDbTest, DbUpdateOnANewMandant) {
  MeterBasis basis;
  std::vector<std::string> meldungen;
  platform::ui::SetMsgBoxAnswerer([&](const std::string& text, int, const std::string&) {
    meldungen.push_back(text);
    return platform::ui::vbOK;
  });
  frmOrvoUpdate form;
  form.cmdBasisUpdate_Click();
  platform::ui::SetMsgBoxAnswerer(nullptr);
  EXPECT_TRUE(form.isEnabled());
  EXPECT_FALSE(form.cmdBasisUpdate->isHidden());
  EXPECT_TRUE(meldungen.empty()) << meldungen[0];
  EXPECT_NE(basis.LogText().find("Starte Basis und Rohdaten Update"), std::string::npos);
  EXPECT_NE(form.windowTitle().toStdString().find("  " + DBPath), std::string::npos);
}

}  // namespace
}  // namespace orvo
