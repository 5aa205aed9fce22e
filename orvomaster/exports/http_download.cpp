/*
 * Downloads one file with an HTTP/1.0 GET through libcurl into a ".part" file beside the target
 * and renames it into place on success. HttpDateiLaden checks the address, opens the temporary
 * file, configures the reused easy handle and starts the transfer. While the transfer runs,
 * Schreiben writes each chunk to the file and Fortschritt forwards progress. When the transfer
 * ends, Beenden checks the libcurl code and the HTTP status, flushes, syncs and closes the file,
 * then either renames it or deletes it before calling fertig. The members datei_, temp_, ziel_,
 * fertig_ and kopf_ stay valid from the start until Beenden. LadenUndWarten adds a nested Qt event
 * loop for callers that need to wait.
 */
#include "orvomaster/exports/http_download.h"

#include <curl/curl.h>
#include <unistd.h>

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <filesystem>

#include "orvomaster/exports/curl_transfer.h"

namespace orvo {

namespace {

// libcurl passes groesse as 1, so fwrite's item count is the byte count. A short write, such as on
// a full disk, makes libcurl stop with a write error, and that error reaches Beenden.
size_t Schreiben(char* daten, size_t groesse, size_t anzahl, void* datei) {
  return std::fwrite(daten, groesse, anzahl, static_cast<std::FILE*>(datei));
}

// Returning 0 lets the transfer go on; gesamt stays 0 until a Content-Length is known.
int Fortschritt(void* selbst, curl_off_t gesamt, curl_off_t jetzt, curl_off_t, curl_off_t) {
  auto* download = static_cast<HttpDownload*>(selbst);
  if (download->fortschritt) download->fortschritt(jetzt, gesamt);
  return 0;
}

}  // namespace

void HttpAdresseTeilen(const std::string& adresse, std::string& host, std::string& pfad) {
  const std::string rest = adresse.size() > 7 ? adresse.substr(7) : "";
  const size_t strich = rest.find('/');
  host = rest.substr(0, strich);
  pfad = strich == std::string::npos ? "/" : rest.substr(strich);
}

HttpDownload::HttpDownload() : transfer_(std::make_unique<CurlTransfer>()) {}

// The transfer is destroyed first, before the file it writes to is closed and before the header
// list it points to is freed. A temporary file left from an unfinished download is then removed.
HttpDownload::~HttpDownload() {
  transfer_.reset();
  if (datei_ != nullptr) std::fclose(datei_);
  if (!temp_.empty()) std::remove(temp_.c_str());
  curl_slist_free_all(kopf_);
}

bool HttpDownload::Laeuft() const { return transfer_->Laeuft(); }

std::string HttpDownload::HttpDateiLaden(const std::string& adresse, const std::string& ziel,
                                         std::function<void(const std::string&)> fertig) {
  if (Laeuft()) return "Es läuft schon ein Download";
  // rfind starting at position 0 only matches at the start, so this tests for the prefix.
  if (adresse.rfind("http://", 0) != 0) return "Keine http-Adresse: " + adresse;
  std::string host, pfad;
  HttpAdresseTeilen(adresse, host, pfad);
  if (host.empty()) return "Keine http-Adresse: " + adresse;
  // The temporary file lies beside the target so that the rename stays in one file system.
  temp_ = ziel + ".part";
  datei_ = std::fopen(temp_.c_str(), "wb");
  if (datei_ == nullptr) {
    temp_.clear();
    // temp_ is cleared so that the destructor does not remove a file this call never created.
    return "Datei kann nicht angelegt werden: " + ziel + ".part";
  }
  ziel_ = ziel;
  fertig_ = std::move(fertig);

  CURL* easy = transfer_->easy();
  // The reset clears the previous download's options, the old header-list pointer among them,
  // before that list is freed below.
  curl_easy_reset(easy);
  NetzEinstellungenSetzen(easy);
  curl_slist_free_all(kopf_);
  kopf_ = nullptr;
  for (const char* zeile :
       {"Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
        "application/vnd.ms-powerpoint, application/vnd.ms-excel, application/msword, "
        "application/x-comet, */*",
        "Accept-Language: en", "Cache-Control: no-cache", "Proxy-Connection: Keep-Alive",
        "User-Agent: Velt Agent 1.0"}) {
    kopf_ = curl_slist_append(kopf_, zeile);
  }
  curl_easy_setopt(easy, CURLOPT_URL, ("http://" + host + pfad).c_str());
  // Only http is allowed, and with FOLLOWLOCATION off a 3xx reply is not followed; it then fails
  // the 2xx check in Beenden.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, kopf_);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip , deflate");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // A status of 400 or above ends the transfer with an error code instead of writing the error
  // page to the file.
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Schreiben);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, datei_);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, Fortschritt);
  // Fortschritt casts this pointer back, so the object must outlive the running transfer.
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  if (fortschritt) fortschritt(0, 0);
  transfer_->Start([this](CURLcode code, const std::string& detail) { Beenden(code, detail); });
  return "";
}

// fertig_ is emptied before it is called, so a callback that starts the next download installs its
// own fertig_ and it is not cleared afterwards.
void HttpDownload::Beenden(int code, const std::string& detail) {
  std::string fehler = code == CURLE_OK ? "" : detail;
  long antwort = 0;
  curl_easy_getinfo(transfer_->easy(), CURLINFO_RESPONSE_CODE, &antwort);
  // This catches replies that libcurl accepts but that are not 2xx, such as a 304.
  if (fehler.empty() && (antwort < 200 || antwort > 299)) {
    fehler = "Antwort des Servers: " + std::to_string(antwort);
  }
  // The data is flushed and synced before the rename, so the target never names a file whose bytes
  // are not yet on disk. fclose runs even when the sync failed.
  const bool geschrieben = std::fflush(datei_) == 0 && fsync(fileno(datei_)) == 0;
  const bool geschlossen = std::fclose(datei_) == 0;
  datei_ = nullptr;
  if (fehler.empty() && !(geschrieben && geschlossen)) fehler = "Datei nicht geschrieben: " + ziel_;
  if (fehler.empty()) {
    std::error_code ec;
    std::filesystem::rename(temp_, ziel_, ec);
    if (ec) fehler = "Datei nicht geschrieben: " + ziel_ + ": " + ec.message();
  }
  // On any error the partial file is deleted and the target is left as it was.
  if (!fehler.empty()) std::remove(temp_.c_str());
  temp_.clear();
  auto fertig = std::move(fertig_);
  fertig_ = nullptr;
  if (fertig) fertig(fehler);
}

std::string HttpDownload::LadenUndWarten(const std::string& adresse, const std::string& ziel) {
  bool fertig = false;
  std::string ergebnis;
  // The lambda captures locals by reference; when the start fails it never runs, and otherwise the
  // function only returns after it has run.
  const std::string start = HttpDateiLaden(adresse, ziel, [&](const std::string& fehler) {
    ergebnis = fehler;
    fertig = true;
  });
  if (!start.empty()) return start;
  // libcurl's connect and stall time-outs end every transfer, so this wait is bounded.
  QEventLoop schleife;
  // A 10 ms timer polls the flag and quits the loop. The check before exec skips the loop when the
  // download has already finished.
  QTimer pruefen;
  QObject::connect(&pruefen, &QTimer::timeout, &schleife, [&] {
    if (fertig) schleife.quit();
  });
  pruefen.start(10);
  if (!fertig) schleife.exec();
  return ergebnis;
}

}  // namespace orvo
