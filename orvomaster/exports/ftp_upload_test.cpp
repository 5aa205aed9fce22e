#include "orvomaster/exports/ftp_upload.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "orvomaster/exports/testing/net_peers.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

using testing::Lesen;
using testing::PythonPeer;

// A file with CR LF, a 0x1A byte and a NUL, and an FTP peer serving server/ for "export".
class FtpUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("server/.keep", "");
    folder_.WriteFile("pki/.keep", "");
    folder_.WriteFile("Export/T0012_20261209.csv", inhalt_);
    unsetenv("ORVO_FTP_PASSIVE");
    unsetenv("ORVO_TLS_CA_FILE");
  }
  void TearDown() override {
    unsetenv("ORVO_FTP_PASSIVE");
    unsetenv("ORVO_TLS_CA_FILE");
  }
  QStringList Args(QStringList more = {}) const {
    return QStringList{QString::fromStdString(folder_ / "server"), "--user", "export", "--password",
                       "geheim"} +
           more;
  }
  int32_t Senden(const PythonPeer& peer, const char* pass = "geheim",
                 const std::string& datei = "T0012_20261209.csv") {
    return FTP_DateiSenden("127.0.0.1:" + std::to_string(peer.port()), "export", pass,
                           folder_ / ("Export/" + datei), "T0012_20261209.csv");
  }

  platform::fs::TempFolder folder_;
  const std::string inhalt_{"Datum Uhrzeit;Z101;\r\n08.12.2026 00:15;2,25;\r\n\x1A\x00\xFF", 46};
};

// Active mode (the default) and passive mode store the file byte for byte, also twice in a
// row; a wrong password gives -2 and a correct send after it works.
TEST_F(FtpUploadTest, StoresExactlyInBothModes) {
  PythonPeer peer("ftp_peer.py", Args());
  EXPECT_EQ(Senden(peer), 0);
  EXPECT_EQ(Lesen(folder_ / "server/T0012_20261209.csv"), inhalt_);
  EXPECT_EQ(Senden(peer), 0);
  EXPECT_EQ(Senden(peer, "falsch"), -2);
  setenv("ORVO_FTP_PASSIVE", "1", 1);
  folder_.WriteFile("server/T0012_20261209.csv", "");
  EXPECT_EQ(Senden(peer), 0);
  EXPECT_EQ(Lesen(folder_ / "server/T0012_20261209.csv"), inhalt_);
}

// A refused store and a missing local file give -1; a server that is not there gives -2.
TEST_F(FtpUploadTest, StoreAndConnectFailures) {
  {
    PythonPeer peer("ftp_peer.py", Args({"--readonly"}));
    EXPECT_EQ(Senden(peer), -1);
  }
  PythonPeer peer("ftp_peer.py", Args());
  EXPECT_EQ(Senden(peer, "geheim", "fehlt.csv"), -1);
  EXPECT_EQ(FTP_DateiSenden("127.0.0.1:1", "export", "geheim", folder_ / "Export/x", "x"), -2);
}

// The descriptors of the process: the count of /proc/self/fd.
int OffeneDateien() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Every path of a send closes what it opened: the local file and the connection, after a
// success, a wrong password, a refused store and a missing local file.
TEST_F(FtpUploadTest, EveryPathClosesItsHandles) {
  PythonPeer peer("ftp_peer.py", Args());
  PythonPeer nurLesen("ftp_peer.py", Args({"--readonly"}));
  ASSERT_EQ(Senden(peer), 0);  // libcurl's one-time set-up is done
  const int vorher = OffeneDateien();
  EXPECT_EQ(Senden(peer), 0);
  EXPECT_EQ(OffeneDateien(), vorher) << "gesendet";
  EXPECT_EQ(Senden(nurLesen), -1);
  EXPECT_EQ(OffeneDateien(), vorher) << "abgelehnt";
  EXPECT_EQ(Senden(peer, "geheim", "fehlt.csv"), -1);
  EXPECT_EQ(OffeneDateien(), vorher) << "ohne Datei";
  EXPECT_EQ(Senden(peer, "falsch"), -2);
  EXPECT_EQ(OffeneDateien(), vorher) << "falsches Passwort";
}

// A server offering AUTH TLS with a self-signed certificate outside the trusted CA fails the
// connection (-2) and nothing is stored: the upload never falls back to plain text.
TEST_F(FtpUploadTest, UntrustedCertificateFailsTheConnection) {
  testing::TestZertifikate(folder_ / "pki");
  setenv("ORVO_TLS_CA_FILE", (folder_ / "pki/ca.pem").c_str(), 1);
  PythonPeer peer("ftp_peer.py",
                  Args({"--cert", QString::fromStdString(folder_ / "pki/fremd.pem"), "--key",
                        QString::fromStdString(folder_ / "pki/fremd.key")}));
  EXPECT_EQ(Senden(peer), -2);
  EXPECT_EQ(Lesen(folder_ / "server/T0012_20261209.csv"), "");
}

// The file field: a bare name lies in the export folder, a full path is the local path; the
// remote name is the base name either way.
TEST(FtpSendePfade, BareNameAndFullPath) {
  std::string local, remote;
  FtpSendePfade("T0012_20261209.csv", ".\\Export", local, remote);
  EXPECT_EQ(local, ".\\Export\\T0012_20261209.csv");
  EXPECT_EQ(remote, "T0012_20261209.csv");
  FtpSendePfade("C:\\Daten\\x.csv", ".\\Export\\", local, remote);
  EXPECT_EQ(local, "C:\\Daten\\x.csv");
  EXPECT_EQ(remote, "x.csv");
  FtpSendePfade("/srv/orvo/y.csv", ".\\Export\\", local, remote);
  EXPECT_EQ(local, "/srv/orvo/y.csv");
  EXPECT_EQ(remote, "y.csv");
}

}  // namespace
}  // namespace orvo
