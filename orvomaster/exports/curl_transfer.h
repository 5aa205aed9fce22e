#pragma once

#include <curl/curl.h>

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <functional>
#include <string>

// One libcurl transfer driven by its multi interface from the Qt event loop: no thread, so
// what the transfer reports reaches the window thread between other events. The settings of
// every connection of the program (time-outs, TLS, the CA file) are applied here.
namespace orvo {

// The network settings of mail and FTP, read from the environment at each transfer:
// ORVO_TLS_CA_FILE (a further CA file to trust), ORVO_TLS_REQUIRED ("1": refuse to log in
// without TLS), ORVO_NET_CONNECT_TIMEOUT (seconds, default 30) and ORVO_NET_STALL_TIMEOUT
// (seconds without a byte moving or without an answer of the server, default 60).
// Certificates are always verified. libcurl waits for the answer to the end of a mail inside
// one call, so a server that stalls there holds the event loop until that time-out.
void NetzEinstellungenSetzen(CURL* easy);

// The text of a failed transfer: libcurl's message and its detail, never a password.
std::string CurlFehlerText(CURLcode code, const char* detail);

// A transfer on one easy handle. The caller sets the handle's options, then Start; `fertig`
// runs once on the window thread with the result. The handle keeps its connection between
// transfers until the object goes.
class CurlTransfer : public QObject {
 public:
  CurlTransfer();
  ~CurlTransfer() override;
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  CURL* easy() const { return easy_; }
  // Starts the transfer; `fertig` receives libcurl's result and the error detail.
  void Start(std::function<void(CURLcode, const std::string&)> fertig);
  bool Laeuft() const { return laeuft_; }
  // Runs a started-or-not transfer to its end while the event loop keeps running, for callers
  // that wait (the FTP upload). libcurl's own time-outs bound it.
  CURLcode BisZumEnde(std::string& fehler);

 private:
  void Pumpen();

  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  QTimer timer_;
  bool laeuft_ = false;
  char fehler_[CURL_ERROR_SIZE] = {};
  std::function<void(CURLcode, const std::string&)> fertig_;
};

}  // namespace orvo
