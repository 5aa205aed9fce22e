#pragma once

#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <string>

// For tests: the SMTP and FTP servers of tests/peers (aiosmtpd, pyftpdlib) on 127.0.0.1, a test
// CA with a server certificate for 127.0.0.1 and a self-signed one outside it (openssl), and
// Python's e-mail parser as the oracle of a sent message.
namespace orvo::testing {

// A peer script started with its arguments; its first line names its port. Ends it when it
// goes (its standard input closes).
class PythonPeer {
 public:
  PythonPeer(const std::string& script, const QStringList& args);
  ~PythonPeer();
  int port() const { return port_; }

 private:
  QProcess process_;
  int port_ = 0;
};

// The files of a test PKI in `folder`: ca.pem, server.pem and server.key (signed by the CA, for
// 127.0.0.1), fremd.pem and fremd.key (self-signed).
void TestZertifikate(const std::string& folder);

// Takes the message file apart into `folder` (kopf.txt, text.txt, attachments).
void MailZerlegen(const std::string& eml, const std::string& folder);

// The bytes of a file, "" when missing.
std::string Lesen(const std::string& path);

}  // namespace orvo::testing
