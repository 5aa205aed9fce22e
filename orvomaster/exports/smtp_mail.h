#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct curl_slist;

// The mail component the mail form hands each mail to: it takes the settings and the content
// as properties, builds the message (mail_message.h) and sends it over SMTP through libcurl
// from the event loop, and reports Progress, SendFailed, SendSuccesful and Status on the
// window thread. STARTTLS is used whenever the server offers it, port 465 speaks TLS at once;
// certificates are verified and a failed check fails the send. Status texts are the
// component's own and never show the login; "Closing Connection" comes when the connection
// has ended, after the final event.
namespace orvo {

class CurlTransfer;

class SendMail {
 public:
  SendMail();
  ~SendMail();

  std::string SMTPHost;
  std::string From;
  std::string FromDisplayName;
  std::string Recipient;    // ";"-separated list
  std::string CcRecipient;  // ";"-separated list
  std::string ReplyToAddress;
  std::string Subject;
  std::string Message;
  std::vector<std::string> Attachments;  // stored paths
  bool AsHTML = false;
  int EncodeType = 0;  // 0 MIME, 1 UUEncode
  bool UseAuthentication = true;
  std::string Username;
  std::string Password;
  long SMTPPort = 25;

  std::function<void(int percent)> Progress;
  std::function<void(const std::string& explanation)> SendFailed;
  std::function<void()> SendSuccesful;
  std::function<void(const std::string& status)> Status;

  // Starts the send and returns; the final event follows from the event loop. Attachments are
  // read before it returns. A mail that cannot be built (no recipient, an attachment that
  // cannot be read) fails at once through SendFailed.
  void Send();
  bool Busy() const;

 private:
  std::unique_ptr<CurlTransfer> transfer_;
  std::string text_;
  size_t gelesen_ = 0;
  std::vector<std::string> empfaenger_;
  ::curl_slist* rcpt_ = nullptr;

  static size_t Lesen(char* buffer, size_t size, size_t n, void* self);
  static int Fortschritt(void* self, long long, long long, long long ulTotal, long long ulNow);
  void Ende(bool ok, const std::string& grund);
};

}  // namespace orvo
