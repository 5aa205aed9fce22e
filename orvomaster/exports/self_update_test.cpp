#include "orvomaster/exports/self_update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QProcess>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

std::string Lesen(const std::string& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the openssl command line or sha256sum, the independent signer and digest.
std::string Ausfuehren(const QString& programm, const QStringList& args) {
  QProcess p;
  p.start(programm, args);
  EXPECT_TRUE(p.waitForFinished(60000)) << programm.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString()
                             << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput().toStdString();
}

// An Ed25519 key pair and a second one, a signed version list in Windows-1252 with CR LF.
class SelfUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("neu/orvomaster.e32", std::string("\x7f"
                                                        "ELF neu\x00\xff",
                                                        11));
    for (const char* name : {"key", "fremd"}) {
      const QString k = Pfad(std::string(name) + ".pem");
      Ausfuehren("openssl", {"genpkey", "-algorithm", "ed25519", "-out", k});
      Ausfuehren("openssl",
                 {"pkey", "-in", k, "-pubout", "-out", Pfad(std::string(name) + ".pub")});
    }
    const std::string sha = Ausfuehren("sha256sum", {Pfad("neu/orvomaster.e32")}).substr(0, 64);
    folder_.WriteFile("orvo_versionen.txt",
                      "[Name]\r\norvomaster=orvomaster_2.exe\r\n"
                      "Tremola=tremola.exe\r\n[Update]\r\n"
                      "orvomaster=Version 2.0 f\xfcr alle\r\n"
                      "[SHA256]\r\norvomaster=" +
                          sha + "\r\n");
    Signieren("key.pem");
  }
  QString Pfad(const std::string& name) const { return QString::fromStdString(folder_ / name); }
  void Signieren(const std::string& schluessel) {
    Ausfuehren("openssl", {"pkeyutl", "-sign", "-rawin", "-inkey", Pfad(schluessel), "-in",
                           Pfad("orvo_versionen.txt"), "-out", Pfad("orvo_versionen.txt.sig")});
  }
  std::string Pruefen(const std::string& schluessel = "key.pub") const {
    return SignaturPruefen(folder_ / "orvo_versionen.txt", folder_ / "orvo_versionen.txt.sig",
                           schluessel.empty() ? "" : folder_ / schluessel);
  }

  platform::fs::TempFolder folder_;
};

// The list's entry, and its signature: valid with the trusted key; refused with another key,
// a private key file, no key set, a missing signature, a changed list and a foreign signer.
TEST_F(SelfUpdateTest, SignatureOfTheList) {
  const VersionsEintrag e = VersionsEintragLesen(folder_ / "orvo_versionen.txt", "orvomaster");
  EXPECT_EQ(e.datei, "orvomaster_2.exe");
  EXPECT_EQ(e.update, "Version 2.0 für alle");  // read from Windows-1252
  EXPECT_EQ(e.sha256.size(), 64u);
  EXPECT_EQ(VersionsEintragLesen(folder_ / "orvo_versionen.txt", "Quelm").datei, "");

  EXPECT_EQ(Pruefen(), "");
  EXPECT_NE(Pruefen("fremd.pub"), "");
  EXPECT_NE(Pruefen(""), "");
  EXPECT_NE(Pruefen("fehlt.pub"), "");
  std::filesystem::copy_file(folder_ / "orvo_versionen.txt.sig", folder_ / "sig");
  std::filesystem::remove(folder_ / "orvo_versionen.txt.sig");
  EXPECT_NE(Pruefen(), "");
  std::filesystem::copy_file(folder_ / "sig", folder_ / "orvo_versionen.txt.sig");
  EXPECT_EQ(Pruefen(), "");
  std::ofstream(folder_ / "orvo_versionen.txt", std::ios::app) << " ";
  EXPECT_NE(Pruefen(), "");
  Signieren("fremd.pem");
  EXPECT_NE(Pruefen(), "");
}

// The file's digest against the list: equal (in either letter case), changed, missing.
TEST_F(SelfUpdateTest, DigestOfTheFile) {
  const std::string neu = folder_ / "neu/orvomaster.e32";
  const std::string sha = VersionsEintragLesen(folder_ / "orvo_versionen.txt", "orvomaster").sha256;
  EXPECT_EQ(Sha256Datei(neu), sha);
  EXPECT_EQ(DateiPruefen(neu, sha), "");
  std::string gross = sha;
  for (char& c : gross) c = static_cast<char>(toupper(c));
  EXPECT_EQ(DateiPruefen(neu, gross), "");
  EXPECT_NE(DateiPruefen(neu, ""), "");
  EXPECT_NE(DateiPruefen(folder_ / "fehlt", sha), "");
  std::ofstream(neu, std::ios::app) << "x";
  EXPECT_NE(DateiPruefen(neu, sha), "");
}

// The exchange in a program folder with blanks: the new file becomes the executable program,
// the previous one stays as ".old" (an older ".old" replaced); a missing new file changes
// nothing.
TEST_F(SelfUpdateTest, ExchangeKeepsThePreviousProgram) {
  folder_.WriteFile("Orvo Programm/orvomaster", "alt");
  folder_.WriteFile("Orvo Programm/orvomaster.old", "uralt");
  const std::string programm = folder_ / "Orvo Programm/orvomaster";
  const std::string neu = folder_ / "Orvo Programm/orvomaster.e32";
  std::filesystem::copy_file(folder_ / "neu/orvomaster.e32", neu);
  EXPECT_EQ(ProgrammTauschen(neu, programm), "");
  EXPECT_EQ(Lesen(programm), Lesen(folder_ / "neu/orvomaster.e32"));
  EXPECT_EQ(access(programm.c_str(), X_OK), 0);
  EXPECT_EQ(Lesen(programm + ".old"), "alt");
  EXPECT_FALSE(std::filesystem::exists(neu));
  EXPECT_NE(ProgrammTauschen(neu, programm), "");
  EXPECT_EQ(Lesen(programm), Lesen(folder_ / "neu/orvomaster.e32"));
  EXPECT_EQ(Lesen(programm + ".old"), "alt");
}

// A program folder the user cannot write (a package install) is reported, nothing changes.
TEST_F(SelfUpdateTest, UnwritableFolderChangesNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes every folder";
  folder_.WriteFile("paket/orvomaster", "alt");
  const std::string programm = folder_ / "paket/orvomaster";
  chmod((folder_ / "paket").c_str(), 0555);
  EXPECT_NE(ProgrammTauschen(folder_ / "neu/orvomaster.e32", programm), "");
  chmod((folder_ / "paket").c_str(), 0755);
  EXPECT_EQ(Lesen(programm), "alt");
  EXPECT_FALSE(std::filesystem::exists(programm + ".old"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "neu/orvomaster.e32"));
}

}  // namespace
}  // namespace orvo
