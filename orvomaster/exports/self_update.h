#pragma once

#include <string>

// The checks and the exchange of the self-update. Downloaded code is installed only when the
// version list carries a valid Ed25519 signature of the trusted key and the downloaded file's
// SHA-256 equals the one the list names. The exchange renames the file over the program
// (atomic; the running process keeps its image) and keeps the previous file beside it.
namespace orvo {

// What the version list names for one program: section "Name" (the file on the server),
// section "Update" (the version text shown) and section "SHA256" (the file's digest in hex).
struct VersionsEintrag {
  std::string datei;
  std::string update;
  std::string sha256;
};

// The entry of `programm` in the list file `liste` (an INI file).
VersionsEintrag VersionsEintragLesen(const std::string& liste, const std::string& programm);

// Checks the detached Ed25519 signature in file `signatur` over the bytes of file `daten`
// against the public key in the PEM file `schluessel`. "" when it holds, else the reason.
std::string SignaturPruefen(const std::string& daten, const std::string& signatur,
                            const std::string& schluessel);

// The SHA-256 of a file's bytes in lower-case hex, "" when it cannot be read.
std::string Sha256Datei(const std::string& pfad);

// "" when the file's digest equals `sha256Hex` (any letter case), else the reason.
std::string DateiPruefen(const std::string& pfad, const std::string& sha256Hex);

// Replaces `programmDatei` by the verified file `neu`: makes it executable and renames it over
// the program; the previous program stays as `programmDatei` + ".old". Returns "" or the
// reason; a program folder that cannot be written changes nothing.
std::string ProgrammTauschen(const std::string& neu, const std::string& programmDatei);

}  // namespace orvo
