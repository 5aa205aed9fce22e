#pragma once

#include <cstdint>
#include <string>

// The FTP upload of the CSV export files: one connection per file, binary transfer, then the
// connection closed. libcurl carries it (active mode unless ORVO_FTP_PASSIVE is "1"; TLS by AUTH
// TLS whenever the server offers it, at once on port 990; the settings of curl_transfer.h).
// The module keeps one connection at a time; the caller waits while the event loop runs.
namespace orvo {

// Closes a connection left from an earlier call, then logs in at `server` ("host" or
// "host:port"). True when logged in.
bool FTP_Verbinden(const std::string& server, const std::string& user, const std::string& pass);
// Stores the local file (a stored path) under `remoteFile`, relative to the login folder, on
// the open connection; `flags` is kept for the callers (every transfer is binary). True on
// success; false without a connection or local file, or when the server refuses.
bool FTP_DateiHochladen(const std::string& localFile, const std::string& remoteFile,
                        int32_t flags = 0);
// Closes the connection, when there is one.
void FTP_Trennen();
// Connect, store, disconnect: 0 stored, -1 connected but the store failed, -2 no connection
// (server unreachable, login refused, a certificate that fails the check). Every handle is
// closed on every path.
int32_t FTP_DateiSenden(const std::string& server, const std::string& user, const std::string& pass,
                        const std::string& localPath, const std::string& remoteName);

// The local path and the remote name of the file field "Dateiname : " (Text10(8)): a bare
// name lies in the export folder `exportPfad` ("\" added when missing); a full path (from the
// chooser) is taken as it is. The remote name is always the file's base name.
void FtpSendePfade(const std::string& dateiFeld, const std::string& exportPfad,
                   std::string& localPath, std::string& remoteName);

}  // namespace orvo
