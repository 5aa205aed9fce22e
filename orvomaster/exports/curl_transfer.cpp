/*
 * Runs one libcurl transfer at a time through a private multi handle. Start attaches the easy
 * handle and starts a 5 ms Qt timer, and each tick of Pumpen advances the transfer. When libcurl
 * reports the handle done, Pumpen detaches it, stops the timer and passes the result and a
 * readable error text to the stored callback. BisZumEnde drives the same path in its own loop for
 * callers that must wait. NetzEinstellungenSetzen puts the environment's TLS and time-out settings
 * on any easy handle.
 */
#include "orvomaster/exports/curl_transfer.h"

#include "platform/env/environment_setting.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

// An unset or empty setting, or one whose value is zero or less, gives the default. Otherwise the
// value is cut to whole seconds: "45" gives 45 and "2.9" gives 2.
long Sekunden(const char* name, long standard) {
  const std::string wert = platform::EnvironmentSetting(name, "");
  const double n = platform::vb::Val(wert);
  return wert.empty() || n <= 0 ? standard : static_cast<long>(n);
}

// libcurl's global start, once for the process.
void GlobalStart() {
  // The static local's initializer runs once for the process, however many CurlTransfer objects
  // are built.
  static const bool gestartet = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)gestartet;
}

}  // namespace

void NetzEinstellungenSetzen(CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string ca = platform::EnvironmentSetting("ORVO_TLS_CA_FILE", "");
  if (!ca.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
  const bool pflicht = platform::EnvironmentSetting("ORVO_TLS_REQUIRED", "0") == "1";
  curl_easy_setopt(easy, CURLOPT_USE_SSL, pflicht ? CURLUSESSL_ALL : CURLUSESSL_TRY);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, Sekunden("ORVO_NET_CONNECT_TIMEOUT", 30));
  // Together with LOW_SPEED_TIME, a transfer moving under one byte per second for the stall time
  // is aborted.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  const long stillstand = Sekunden("ORVO_NET_STALL_TIMEOUT", 60);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stillstand);
  // libcurl waits for the server's answer to the end of a mail inside one call; this bounds
  // that wait, during which the window thread is held.
  curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, stillstand);
}

std::string CurlFehlerText(CURLcode code, const char* detail) {
  std::string text = curl_easy_strerror(code);
  if (detail != nullptr && *detail != '\0') text += ": " + std::string(detail);
  return text;
}

CurlTransfer::CurlTransfer() {
  GlobalStart();
  multi_ = curl_multi_init();
  easy_ = curl_easy_init();
  // libcurl writes its detailed message into fehler_, which lives as long as the handle; Start
  // empties it before each transfer.
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, fehler_);
  timer_.setInterval(5);
  connect(&timer_, &QTimer::timeout, this, [this] { Pumpen(); });
}

CurlTransfer::~CurlTransfer() {
  // A handle still attached is removed from the multi before either handle is cleaned up.
  if (laeuft_) curl_multi_remove_handle(multi_, easy_);
  curl_easy_cleanup(easy_);
  curl_multi_cleanup(multi_);
}

void CurlTransfer::Start(std::function<void(CURLcode, const std::string&)> fertig) {
  fertig_ = std::move(fertig);
  fehler_[0] = '\0';
  curl_multi_add_handle(multi_, easy_);
  laeuft_ = true;
  timer_.start();
}

void CurlTransfer::Pumpen() {
  if (!laeuft_) return;
  int laufend = 0;
  curl_multi_perform(multi_, &laufend);
  int rest = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &rest)) {
    // Messages that are not completions, or that belong to another handle, are skipped.
    if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy_) continue;
    const CURLcode code = msg->data.result;
    // The handle is detached before the callback runs, so a callback that calls Start again can
    // re-add it.
    curl_multi_remove_handle(multi_, easy_);
    laeuft_ = false;
    timer_.stop();
    std::string detail;
    if (code != CURLE_OK) {
      detail = CurlFehlerText(code, fehler_);
      long antwort = 0;
      curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &antwort);
      if (antwort > 0) detail += " (Antwort des Servers: " + std::to_string(antwort) + ")";
    }
    // The callback is moved out and fertig_ cleared first, so it runs only once and a Start from
    // inside it keeps its own new callback.
    auto fertig = std::move(fertig_);
    fertig_ = nullptr;
    if (fertig) fertig(code, detail);
    return;
  }
}

CURLcode CurlTransfer::BisZumEnde(std::string& fehler) {
  CURLcode ergebnis = CURLE_OK;
  bool fertig = false;
  Start([&](CURLcode code, const std::string& text) {
    ergebnis = code;
    fehler = text;
    fertig = true;
  });
  while (!fertig) {
    int n = 0;
    // Waits at most 20 ms for socket activity, then pumps; DoEvents keeps the window responsive
    // between rounds.
    curl_multi_poll(multi_, nullptr, 0, 20, &n);
    Pumpen();
    if (!fertig) platform::ui::DoEvents();
  }
  return ergebnis;
}

}  // namespace orvo
