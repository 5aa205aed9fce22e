/*
 * Runs the helpers of the network tests as child processes through QProcess: the Python peer
 * servers, openssl for a test PKI and the Python mail splitter. Run waits up to a minute and turns
 * a timeout or a nonzero exit, with the program's standard error, into a gtest failure. PythonPeer
 * reads its port from the peer's first output line and ends the peer by closing its standard
 * input.
 */
#include "orvomaster/exports/testing/net_peers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace orvo::testing {

namespace {

void Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  ASSERT_TRUE(p.waitForFinished(60000)) << program.toStdString();
  ASSERT_EQ(p.exitCode(), 0) << program.toStdString() << " " << args.join(' ').toStdString()
                             << p.readAllStandardError().toStdString();
}

}  // namespace

PythonPeer::PythonPeer(const std::string& script, const QStringList& args) {
  // The peer's standard error goes straight to the test's, so only its standard output is read for
  // the port line.
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(
      "/usr/bin/python3",
      QStringList{QString::fromStdString(std::string(ORVO_PEERS_DIR) + "/" + script)} + args);
  // Waits up to 30 seconds in 500 ms steps; without a whole line, readLine gives "", the port
  // stays 0 and EXPECT_GT reports it.
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string zeile;
  while (std::chrono::steady_clock::now() < ende && !process_.canReadLine()) {
    process_.waitForReadyRead(500);
  }
  zeile = process_.readLine().trimmed().toStdString();
  const size_t doppelpunkt = zeile.rfind(':');
  if (doppelpunkt != std::string::npos) port_ = std::stoi(zeile.substr(doppelpunkt + 1));
  EXPECT_GT(port_, 0) << "peer " << script << " did not start: " << zeile;
}

PythonPeer::~PythonPeer() {
  // A closed standard input tells the peer to end; after 10 seconds it is killed instead.
  process_.closeWriteChannel();
  if (!process_.waitForFinished(10000)) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

void TestZertifikate(const std::string& folder) {
  const QString f = QString::fromStdString(folder) + "/";
  const QString san = "subjectAltName=IP:127.0.0.1";
  Run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3650", "-subj",
                  "/CN=Orvo Test CA", "-keyout", f + "ca.key", "-out", f + "ca.pem"});
  Run("openssl", {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                  f + "server.key", "-out", f + "server.csr"});
  {
    // x509 -req reads the extension only from a file; the block closes the stream so ext.cnf is
    // complete before openssl reads it.
    std::ofstream ext((folder + "/ext.cnf").c_str());
    ext << san.toStdString() << "\n";
  }
  Run("openssl",
      {"x509", "-req", "-in", f + "server.csr", "-CA", f + "ca.pem", "-CAkey", f + "ca.key",
       "-CAcreateserial", "-days", "3650", "-extfile", f + "ext.cnf", "-out", f + "server.pem"});
  Run("openssl",
      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3650", "-subj", "/CN=127.0.0.1",
       "-addext", san, "-keyout", f + "fremd.key", "-out", f + "fremd.pem"});
}

void MailZerlegen(const std::string& eml, const std::string& folder) {
  Run("/usr/bin/python3", {QString::fromStdString(std::string(ORVO_PEERS_DIR) + "/mail_parts.py"),
                           QString::fromStdString(eml), QString::fromStdString(folder)});
}

std::string Lesen(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace orvo::testing
