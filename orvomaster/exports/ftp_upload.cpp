/*
 * Uploads one local file to an FTP or FTPS server through libcurl and keeps a single logged-in
 * connection in a function-local static. FTP_Verbinden builds a new transfer, logs in with a
 * request that carries no body and leaves that connection open in the easy handle.
 * FTP_DateiHochladen reuses the handle, pointing its URL at the remote name and switching it to an
 * upload. FTP_Trennen destroys the transfer, and FTP_DateiSenden chains connect, store and
 * disconnect so that every call ends with no connection held. FtpSendePfade works on its own: it
 * splits the file field into a local path and a remote name.
 */
#include "orvomaster/exports/ftp_upload.h"

#include <cstdio>
#include <memory>

#include "orvomaster/exports/curl_transfer.h"
#include "platform/env/environment_setting.h"
#include "platform/fs/path_map.h"

namespace orvo {

namespace {

// The connection of the module: the transfer whose easy handle holds the logged-in connection,
// and the server's URL.
struct FtpVerbindung {
  // A null transfer means there is no connection, and FTP_DateiHochladen refuses to store without
  // one.
  std::unique_ptr<CurlTransfer> transfer;
  std::string basis;  // "ftp://host:port/"
};
// All functions in this file share the one instance, which is built on first use.
FtpVerbindung& Verbindung() {
  static FtpVerbindung v;
  return v;
}

std::string Basis(const std::string& server) {
  const size_t doppelpunkt = server.rfind(':');
  const bool tls = doppelpunkt != std::string::npos && server.substr(doppelpunkt + 1) == "990";
  return (tls ? "ftps://" : "ftp://") + server + "/";
}

}  // namespace

bool FTP_Verbinden(const std::string& server, const std::string& user, const std::string& pass) {
  // Any earlier transfer is destroyed before a new one replaces it, so there is at most one
  // connection.
  FTP_Trennen();
  if (server.empty()) return false;
  FtpVerbindung& v = Verbindung();
  v.transfer = std::make_unique<CurlTransfer>();
  v.basis = Basis(server);
  CURL* easy = v.transfer->easy();
  NetzEinstellungenSetzen(easy);
  curl_easy_setopt(easy, CURLOPT_URL, v.basis.c_str());
  curl_easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
  curl_easy_setopt(easy, CURLOPT_PASSWORD, pass.c_str());
  // Active mode is used unless the variable is exactly "1"; an unset variable defaults to "0". The
  // value "-" lets libcurl choose the local address for PORT.
  if (platform::EnvironmentSetting("ORVO_FTP_PASSIVE", "0") != "1") {
    curl_easy_setopt(easy, CURLOPT_FTPPORT, "-");
  }
  // Log in and list nothing: the connection stays in the handle for the store.
  curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  std::string fehler;
  // A failed login drops the transfer, so a later upload finds no connection and returns false.
  if (v.transfer->BisZumEnde(fehler) != CURLE_OK) {
    FTP_Trennen();
    return false;
  }
  return true;
}

bool FTP_DateiHochladen(const std::string& localFile, const std::string& remoteFile,
                        int32_t /*flags*/) {
  FtpVerbindung& v = Verbindung();
  if (!v.transfer || remoteFile.empty()) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> datei(
      std::fopen(platform::fs::ResolvePath(localFile).c_str(), "rb"), &std::fclose);
  if (!datei) return false;
  // The file length is found by seeking to the end, then rewind puts the position back so the
  // upload starts at byte 0.
  std::fseek(datei.get(), 0, SEEK_END);
  const long groesse = std::ftell(datei.get());
  std::rewind(datei.get());
  CURL* easy = v.transfer->easy();
  // The whole name is percent-escaped, a "/" included, so it forms one path segment under the
  // login folder.
  char* name = curl_easy_escape(easy, remoteFile.c_str(), static_cast<int>(remoteFile.size()));
  const std::string url = v.basis + name;
  curl_free(name);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // NOBODY was set to 1 for the login; it must go back to 0 or no data would be sent.
  curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
  // The file stays open until the function returns, which is after BisZumEnde has finished reading
  // it.
  curl_easy_setopt(easy, CURLOPT_READDATA, datei.get());
  curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(groesse));
  // The transfer is binary, so CR LF and every other byte arrive unchanged.
  curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L);
  std::string fehler;
  return v.transfer->BisZumEnde(fehler) == CURLE_OK;
}

void FTP_Trennen() { Verbindung().transfer.reset(); }

int32_t FTP_DateiSenden(const std::string& server, const std::string& user, const std::string& pass,
                        const std::string& localPath, const std::string& remoteName) {
  if (!FTP_Verbinden(server, user, pass)) {
    FTP_Trennen();
    return -2;
  }
  // A missing local file lands here as well, so it gives -1, not -2.
  const int32_t ergebnis = FTP_DateiHochladen(localPath, remoteName, 0) ? 0 : -1;
  FTP_Trennen();
  return ergebnis;
}

void FtpSendePfade(const std::string& dateiFeld, const std::string& exportPfad,
                   std::string& localPath, std::string& remoteName) {
  // A leading "/" or "\" or any ":" (as in "C:\Daten\x.csv") marks a full path.
  const bool vollerPfad = (!dateiFeld.empty() && (dateiFeld[0] == '/' || dateiFeld[0] == '\\')) ||
                          dateiFeld.find(':') != std::string::npos;
  if (vollerPfad) {
    localPath = dateiFeld;
  } else {
    std::string ordner = exportPfad;
    // For example ".\Export" plus "x.csv" gives ".\Export\x.csv", and an empty folder gives
    // "\x.csv".
    if (ordner.empty() || ordner.back() != '\\') ordner += "\\";
    localPath = ordner + dateiFeld;
  }
  // The remote name is what follows the last "/" or "\": "C:\Daten\x.csv" gives "x.csv".
  const size_t p = dateiFeld.find_last_of("/\\");
  remoteName = p == std::string::npos ? dateiFeld : dateiFeld.substr(p + 1);
}

}  // namespace orvo
