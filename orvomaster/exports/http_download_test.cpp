#include "orvomaster/exports/http_download.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "orvomaster/exports/testing/net_peers.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

using testing::Lesen;
using testing::PythonPeer;

TEST(HttpAdresseTeilenTest, HostAndPath) {
  struct Fall {
    const char* adresse;
    const char* host;
    const char* pfad;
  } faelle[] = {
      {"http://update.example.de/updates/orvo_versionen.txt", "update.example.de",
       "/updates/orvo_versionen.txt"},
      {"http://update.example.de", "update.example.de", "/"},
      {"http://127.0.0.1:8080/x", "127.0.0.1:8080", "/x"},
  };
  for (const Fall& f : faelle) {
    std::string host, pfad;
    HttpAdresseTeilen(f.adresse, host, pfad);
    EXPECT_EQ(host, f.host) << f.adresse;
    EXPECT_EQ(pfad, f.pfad) << f.adresse;
  }
}

// A served folder with a file of every byte value, and the peer on it.
class HttpDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3000; ++i) inhalt_.push_back(static_cast<char>(i * 7 % 256));
    folder_.WriteFile("server/updates/ORVO.EXE", inhalt_);
    folder_.WriteFile("server/updates/leer.txt", "");
    folder_.WriteFile("local/.keep", "");
    setenv("ORVO_NET_STALL_TIMEOUT", "2", 1);
  }
  void TearDown() override { unsetenv("ORVO_NET_STALL_TIMEOUT"); }
  std::string Adresse(const PythonPeer& peer, const std::string& pfad) const {
    return "http://127.0.0.1:" + std::to_string(peer.port()) + pfad;
  }
  std::string Ziel() const { return folder_ / "local/orvo.e32"; }

  platform::fs::TempFolder folder_;
  std::string inhalt_;
};

// The body arrives byte for byte, in one packet, split with a header over several packets and
// a lower-case length, and gzip-compressed; the request carries the fixed header lines as
// HTTP/1.0; progress ends at the length.
TEST_F(HttpDownloadTest, WholeBodyInEveryShape) {
  PythonPeer peer("http_peer.py", {QString::fromStdString(folder_ / "server")});
  for (const char* weg :
       {"/updates/ORVO.EXE", "/split/updates/ORVO.EXE", "/gzip/updates/ORVO.EXE"}) {
    HttpDownload download;
    int64_t letzter = -1, maximum = -1;
    download.fortschritt = [&](int64_t wert, int64_t max) {
      letzter = wert;
      maximum = max;
    };
    EXPECT_EQ(download.LadenUndWarten(Adresse(peer, weg), Ziel()), "") << weg;
    EXPECT_EQ(Lesen(Ziel()), inhalt_) << weg;
    if (std::string(weg).find("gzip") == std::string::npos) {
      EXPECT_EQ(letzter, 3000) << weg;
      EXPECT_EQ(maximum, 3000) << weg;
    }
  }
  const std::string anfrage = Lesen(folder_ / "server/last_request.txt");
  EXPECT_EQ(anfrage.rfind("GET /gzip/updates/ORVO.EXE HTTP/1.0\r\n", 0), 0u) << anfrage;
  for (const char* zeile :
       {"\r\nAccept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
        "application/vnd.ms-powerpoint, application/vnd.ms-excel, application/msword, "
        "application/x-comet, */*\r\n",
        "\r\nAccept-Language: en\r\n", "\r\nAccept-Encoding: gzip , deflate\r\n",
        "\r\nCache-Control: no-cache\r\n", "\r\nProxy-Connection: Keep-Alive\r\n",
        "\r\nUser-Agent: Velt Agent 1.0\r\n", "\r\nHost: 127.0.0.1:"}) {
    EXPECT_NE(anfrage.find(zeile), std::string::npos) << zeile;
  }
  HttpDownload download;
  EXPECT_EQ(download.LadenUndWarten(Adresse(peer, "/updates/leer.txt"), Ziel()), "");
  EXPECT_EQ(Lesen(Ziel()), "");
}

// A 404, a truncated body, a silent server and no server at all end with an error text and
// leave the target as it was, with no temporary file behind.
TEST_F(HttpDownloadTest, FailuresLeaveTheTargetAlone) {
  PythonPeer peer("http_peer.py", {QString::fromStdString(folder_ / "server")});
  folder_.WriteFile("local/orvo.e32", "alt");
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& adresse :
       {Adresse(peer, "/updates/fehlt.exe"), Adresse(peer, "/kurz/updates/ORVO.EXE"),
        Adresse(peer, "/still/updates/ORVO.EXE"), std::string("http://127.0.0.1:1/x")}) {
    HttpDownload download;
    EXPECT_NE(download.LadenUndWarten(adresse, Ziel()), "") << adresse;
    EXPECT_EQ(Lesen(Ziel()), "alt") << adresse;
    EXPECT_FALSE(std::filesystem::exists(Ziel() + ".part")) << adresse;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

// A second download while one runs, an address other than http:// and an unwritable target
// folder do not start.
TEST_F(HttpDownloadTest, RefusedStarts) {
  PythonPeer peer("http_peer.py", {QString::fromStdString(folder_ / "server")});
  HttpDownload download;
  bool fertig = false;
  EXPECT_EQ(download.HttpDateiLaden(Adresse(peer, "/still/updates/ORVO.EXE"), Ziel(),
                                    [&](const std::string&) { fertig = true; }),
            "");
  EXPECT_NE(download.HttpDateiLaden(Adresse(peer, "/updates/ORVO.EXE"), Ziel(), nullptr), "");
  HttpDownload zweiter;
  EXPECT_NE(zweiter.HttpDateiLaden("ftp://127.0.0.1/x", Ziel(), nullptr), "");
  EXPECT_NE(zweiter.HttpDateiLaden(Adresse(peer, "/updates/ORVO.EXE"), folder_ / "fehlt/orvo.e32",
                                   nullptr),
            "");
  EXPECT_FALSE(fertig);
}

}  // namespace
}  // namespace orvo
