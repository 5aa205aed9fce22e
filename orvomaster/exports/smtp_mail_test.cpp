#include "orvomaster/exports/smtp_mail.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <chrono>
#include <string>
#include <vector>

#include "orvomaster/exports/testing/net_peers.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

using testing::Lesen;
using testing::PythonPeer;

// Runs the event loop until `fertig` holds or `sekunden` pass (steady clock).
bool Warten(const std::function<bool()>& fertig, int sekunden) {
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(sekunden);
  while (!fertig() && std::chrono::steady_clock::now() < ende) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return fertig();
}

// The component with its events recorded, against a peer in a fresh folder.
class SmtpMailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("mails/.keep", "");
    folder_.WriteFile("pki/.keep", "");
    folder_.WriteFile("LPEX.txt", std::string("LPEX V3.0\r\nM\xFC;1,5;W\r\n\x1A\x00\xFF", 22));
    folder_.WriteFile("zwei.csv", "a;b;\r\n");
    mail_.Status = [this](const std::string& s) { status_.push_back(s); };
    mail_.SendFailed = [this](const std::string& s) {
      fehler_ = s;
      ende_ = true;
    };
    mail_.SendSuccesful = [this] {
      ok_ = true;
      ende_ = true;
    };
    mail_.From = "orvo@example.org";
    mail_.FromDisplayName = "Jürgen Müller";
    mail_.Recipient = "a@example.org; b@example.org";
    mail_.CcRecipient = "c@example.org";
    mail_.ReplyToAddress = "orvo@example.org";
    mail_.Subject = "Grüße aus Orvo_Master";
    mail_.Message = "Gas Daten bis 08.12.2026\r\nZeile zwei";
    mail_.Attachments = {folder_ / "LPEX.txt", folder_ / "zwei.csv"};
    mail_.SMTPHost = "127.0.0.1";
    mail_.Username = "orvo";
    mail_.Password = "geheim";
    unsetenv("ORVO_TLS_CA_FILE");
    unsetenv("ORVO_NET_STALL_TIMEOUT");
  }
  void TearDown() override {
    unsetenv("ORVO_TLS_CA_FILE");
    unsetenv("ORVO_NET_STALL_TIMEOUT");
  }
  QStringList Args(QStringList more = {}) const {
    return QStringList{QString::fromStdString(folder_ / "mails"), "--user", "orvo", "--password",
                       "geheim"} +
           more;
  }
  bool Senden(const PythonPeer& peer, int sekunden = 60) {
    mail_.SMTPPort = peer.port();
    mail_.Send();
    return Warten([this] { return ende_ && !mail_.Busy(); }, sekunden);
  }

  platform::fs::TempFolder folder_;
  SendMail mail_;
  std::vector<std::string> status_;
  std::string fehler_;
  bool ok_ = false;
  bool ende_ = false;
};

// One mail to two recipients and a copy, with a display name and a subject in umlauts and two
// attachments: the envelope holds all three, Python's parser reads the headers back and the
// attachments byte for byte; the last status is "Closing Connection" and no status shows the
// password.
TEST_F(SmtpMailTest, SendsHeadersAndAttachmentsExactly) {
  PythonPeer peer("mail_peer.py", Args());
  ASSERT_TRUE(Senden(peer));
  ASSERT_TRUE(ok_) << fehler_;
  EXPECT_EQ(Lesen(folder_ / "mails/1.env"),
            "orvo@example.org\na@example.org\nb@example.org\nc@example.org\n");
  testing::MailZerlegen(folder_ / "mails/1.eml", folder_ / "teile");
  const std::string kopf = Lesen(folder_ / "teile/kopf.txt");
  EXPECT_NE(kopf.find("Subject: Grüße aus Orvo_Master\n"), std::string::npos) << kopf;
  EXPECT_NE(kopf.find("From: Jürgen Müller <orvo@example.org>\n"), std::string::npos) << kopf;
  EXPECT_NE(kopf.find("To: a@example.org, b@example.org\n"), std::string::npos) << kopf;
  EXPECT_NE(kopf.find("Cc: c@example.org\n"), std::string::npos) << kopf;
  EXPECT_EQ(Lesen(folder_ / "teile/text.txt"), "Gas Daten bis 08.12.2026\r\nZeile zwei");
  EXPECT_EQ(Lesen(folder_ / "teile/LPEX.txt"), Lesen(folder_ / "LPEX.txt"));
  EXPECT_EQ(Lesen(folder_ / "teile/zwei.csv"), "a;b;\r\n");
  ASSERT_FALSE(status_.empty());
  EXPECT_EQ(status_.back(), "Closing Connection");
  for (const std::string& s : status_) EXPECT_EQ(s.find("geheim"), std::string::npos) << s;
}

// UUEncode puts the files into the body as blocks that uudecode reads back.
TEST_F(SmtpMailTest, UuencodeBlocksDecode) {
  PythonPeer peer("mail_peer.py", Args());
  mail_.EncodeType = 1;
  mail_.Attachments = {folder_ / "LPEX.txt"};
  ASSERT_TRUE(Senden(peer));
  ASSERT_TRUE(ok_) << fehler_;
  testing::MailZerlegen(folder_ / "mails/1.eml", folder_ / "teile");
  const std::string text = Lesen(folder_ / "teile/text.txt");
  EXPECT_NE(text.find("begin 644 LPEX.txt\r\n"), std::string::npos);
  folder_.WriteFile("uu.txt", text);
  QProcess uu;
  uu.setWorkingDirectory(QString::fromStdString(folder_ / "teile"));
  uu.start("uudecode", {"-o", QString::fromStdString(folder_ / "teile/dekodiert"),
                        QString::fromStdString(folder_ / "uu.txt")});
  ASSERT_TRUE(uu.waitForFinished(30000));
  EXPECT_EQ(Lesen(folder_ / "teile/dekodiert"), Lesen(folder_ / "LPEX.txt"));
}

// STARTTLS with a certificate of the CA named by ORVO_TLS_CA_FILE goes through; a self-signed
// certificate outside it fails the send with the reason, and nothing is delivered.
TEST_F(SmtpMailTest, StartTlsVerifiesTheCertificate) {
  testing::TestZertifikate(folder_ / "pki");
  setenv("ORVO_TLS_CA_FILE", (folder_ / "pki/ca.pem").c_str(), 1);
  {
    PythonPeer peer("mail_peer.py",
                    Args({"--cert", QString::fromStdString(folder_ / "pki/server.pem"), "--key",
                          QString::fromStdString(folder_ / "pki/server.key")}));
    ASSERT_TRUE(Senden(peer));
    EXPECT_TRUE(ok_) << fehler_;
  }
  ok_ = ende_ = false;
  folder_.WriteFile("mails/1.eml", "");
  {
    PythonPeer peer("mail_peer.py",
                    Args({"--cert", QString::fromStdString(folder_ / "pki/fremd.pem"), "--key",
                          QString::fromStdString(folder_ / "pki/fremd.key")}));
    ASSERT_TRUE(Senden(peer));
    EXPECT_FALSE(ok_);
    EXPECT_NE(fehler_.find("certificate"), std::string::npos) << fehler_;
    EXPECT_EQ(Lesen(folder_ / "mails/1.eml"), "");
  }
}

// Refusals and a stalled server, as a table: each ends with SendFailed and its reason, the
// stall within its time-out.
TEST_F(SmtpMailTest, RefusalsAndStallFail) {
  struct Case {
    const char* name;
    QStringList args;
    const char* password;
    const char* grund;
  };
  setenv("ORVO_NET_STALL_TIMEOUT", "2", 1);
  const Case cases[] = {
      {"falsches Passwort", {}, "falsch", "Login denied"},
      {"550", {"--mode", "refuse"}, "geheim", "550"},
      {"stall", {"--mode", "stall"}, "geheim", "Timeout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ok_ = ende_ = false;
    fehler_.clear();
    mail_.Password = c.password;
    PythonPeer peer("mail_peer.py", Args(c.args));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Senden(peer, 30));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(25));
    EXPECT_FALSE(ok_);
    EXPECT_NE(fehler_.find(c.grund), std::string::npos) << fehler_;
  }
}

}  // namespace
}  // namespace orvo
