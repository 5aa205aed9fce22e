#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

// The HTTP download of the self-update: one HTTP/1.0 GET per file, carried by libcurl on the
// window thread (curl_transfer.h, whose time-outs bound a dead or silent server). The body goes
// into a temporary file beside the target, which is renamed into place only when the reply is
// a 2xx with its body complete; any other end deletes the temporary file and leaves the target
// as it was. A gzip or deflate body is decoded.
struct curl_slist;

namespace orvo {

class CurlTransfer;

// The request line's path and the Host line of an address "http://" host path: the host runs
// up to the first "/", the path from there on, "/" when the address has none.
void HttpAdresseTeilen(const std::string& adresse, std::string& host, std::string& pfad);

// One download at a time; `fortschritt` receives the bytes arrived and the Content-Length (0
// while it is unknown), `fertig` the result ("" on success, else the error text).
class HttpDownload {
 public:
  HttpDownload();
  ~HttpDownload();
  HttpDownload(const HttpDownload&) = delete;
  HttpDownload& operator=(const HttpDownload&) = delete;

  std::function<void(int64_t wert, int64_t maximum)> fortschritt;

  // Starts the download of `adresse` into `ziel`. Returns "" when it runs, else the reason it
  // could not start (a download already running, an address that is not "http://", a target
  // folder that cannot be written); `fertig` then does not run.
  std::string HttpDateiLaden(const std::string& adresse, const std::string& ziel,
                             std::function<void(const std::string& fehler)> fertig);
  bool Laeuft() const;
  // Starts and waits for the end while the event loop runs; returns the error text.
  std::string LadenUndWarten(const std::string& adresse, const std::string& ziel);

 private:
  void Beenden(int code, const std::string& detail);

  std::unique_ptr<CurlTransfer> transfer_;
  ::curl_slist* kopf_ = nullptr;
  std::FILE* datei_ = nullptr;
  std::string ziel_;
  std::string temp_;
  std::function<void(const std::string&)> fertig_;
};

}  // namespace orvo
