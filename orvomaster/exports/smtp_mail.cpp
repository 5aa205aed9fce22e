/*
 * Drives one SMTP send through libcurl. Send copies the public properties into a MailNachricht,
 * builds the whole message into text_ and configures a CurlTransfer, whose read callback Lesen
 * hands text_ out in chunks while gelesen_ tracks the position. Fortschritt turns that position
 * into a percentage, and Ende raises the final success or failure event, then the closing status.
 * text_ and rcpt_ are held by the object while the transfer uses them.
 */
#include "orvomaster/exports/smtp_mail.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <cstring>
#include <exception>

#include "orvomaster/exports/curl_transfer.h"
#include "orvomaster/exports/mail_message.h"

namespace orvo {

SendMail::SendMail() = default;

SendMail::~SendMail() {
  // The transfer is ended before rcpt_ is freed, because curl keeps a reference to the recipient
  // list rather than a copy.
  transfer_.reset();
  if (rcpt_ != nullptr) curl_slist_free_all(rcpt_);
}

bool SendMail::Busy() const { return transfer_ && transfer_->Laeuft(); }

size_t SendMail::Lesen(char* buffer, size_t size, size_t n, void* self) {
  auto* mail = static_cast<SendMail*>(self);
  const size_t frei = size * n;
  // k is capped by rest, so gelesen_ never passes text_.size(); a return of 0 tells curl the
  // upload is complete.
  const size_t rest = mail->text_.size() - mail->gelesen_;
  const size_t k = rest < frei ? rest : frei;
  std::memcpy(buffer, mail->text_.data() + mail->gelesen_, k);
  mail->gelesen_ += k;
  return k;
}

int SendMail::Fortschritt(void* self, long long, long long, long long, long long) {
  auto* mail = static_cast<SendMail*>(self);
  if (mail->Progress && !mail->text_.empty()) {
    // Bytes handed to curl over message size: 5000 of 20000 gives 25.
    mail->Progress(static_cast<int>(mail->gelesen_ * 100 / mail->text_.size()));
  }
  return 0;
}

void SendMail::Ende(bool ok, const std::string& grund) {
  if (ok) {
    // 100 is reported only on success.
    if (Progress) Progress(100);
    if (SendSuccesful) SendSuccesful();
  } else if (SendFailed) {
    SendFailed(grund);
  }
  if (Status) Status("Closing Connection");
}

void SendMail::Send() {
  MailNachricht mail;
  mail.absender = From;
  mail.absenderName = FromDisplayName;
  mail.an = Recipient;
  mail.cc = CcRecipient;
  mail.antwortAn = ReplyToAddress;
  mail.betreff = Subject;
  mail.text = Message;
  mail.html = AsHTML;
  mail.uuencode = EncodeType == 1;
  mail.anhaenge = Attachments;
  // Envelope recipients are To then Cc: "a; b" and "c" give three RCPT entries.
  empfaenger_ = AdressListe(Recipient);
  for (const std::string& cc : AdressListe(CcRecipient)) empfaenger_.push_back(cc);
  std::string fehler;
  try {
    // Thrown so these checks share the failure path of a message that cannot be built.
    if (empfaenger_.empty()) throw std::runtime_error("Kein Empfänger angegeben");
    if (SMTPHost.empty()) throw std::runtime_error("Kein SMTP-Server angegeben");
    const std::string datum = QDateTime::currentDateTime().toString(Qt::RFC2822Date).toStdString();
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    text_ = NachrichtBauen(mail, datum, "=_orvo_" + id, id + "@orvomaster");
  } catch (const std::exception& e) {
    fehler = e.what();
  }
  if (!fehler.empty()) {
    // Reported from the event loop, as a failure of the server would be.
    QTimer::singleShot(0, [this, fehler] { Ende(false, fehler); });
    return;
  }
  // The read position restarts for every send, since the object can send again.
  gelesen_ = 0;
  transfer_ = std::make_unique<CurlTransfer>();
  CURL* easy = transfer_->easy();
  // A port of 0 or less means 25; only 465 gets the smtps scheme.
  const long port = SMTPPort > 0 ? SMTPPort : 25;
  const std::string schema = port == 465 ? "smtps://" : "smtp://";
  const std::string url = schema + SMTPHost + ":" + std::to_string(port);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  NetzEinstellungenSetzen(easy);
  const std::string von = "<" + From + ">";
  curl_easy_setopt(easy, CURLOPT_MAIL_FROM, von.c_str());
  // A list left from an earlier send is freed before the new one is built.
  if (rcpt_ != nullptr) curl_slist_free_all(rcpt_);
  rcpt_ = nullptr;
  for (const std::string& e : empfaenger_)
    rcpt_ = curl_slist_append(rcpt_, ("<" + e + ">").c_str());
  curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, rcpt_);
  // An empty username sends without a login even when authentication is on.
  if (UseAuthentication && !Username.empty()) {
    curl_easy_setopt(easy, CURLOPT_USERNAME, Username.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, Password.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(easy, CURLOPT_READFUNCTION, &SendMail::Lesen);
  curl_easy_setopt(easy, CURLOPT_READDATA, this);
  curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(text_.size()));
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &SendMail::Fortschritt);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  if (Status) Status("Verbinde mit " + SMTPHost + ":" + std::to_string(port));
  // Ende receives curl's result; any code other than CURLE_OK reports grund through SendFailed.
  transfer_->Start(
      [this](CURLcode code, const std::string& grund) { Ende(code == CURLE_OK, grund); });
}

}  // namespace orvo
