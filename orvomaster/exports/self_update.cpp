/*
 * Verifies and installs a downloaded program with OpenSSL and std::filesystem.
 * VersionsEintragLesen reads a program's entry from the INI version list, SignaturPruefen checks
 * the list's detached Ed25519 signature, and DateiPruefen compares the downloaded file's SHA-256
 * with the entry before ProgrammTauschen renames it over the program. Each check returns an empty
 * string on success and a German reason otherwise, so callers test for emptiness.
 */
#include "orvomaster/exports/self_update.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "orvomaster/foundation/ini_paths.h"

namespace orvo {

namespace {

// Reads the whole file in binary; false when it cannot be opened or a read error occurs, while an
// empty file gives true and empty inhalt.
bool DateiLesen(const std::string& pfad, std::string& inhalt) {
  std::ifstream in(pfad, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  inhalt = s.str();
  return !in.bad();
}

// Locale-independent ASCII lower-casing, so "AB12" becomes "ab12" to match the output of
// Sha256Datei.
std::string Klein(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

// Each field comes from the section of that meaning with programm as key; a program missing from
// the list gives an empty datei.
VersionsEintrag VersionsEintragLesen(const std::string& liste, const std::string& programm) {
  return {GetIniWert("Name", programm, liste), GetIniWert("Update", programm, liste),
          GetIniWert("SHA256", programm, liste)};
}

std::string SignaturPruefen(const std::string& daten, const std::string& signatur,
                            const std::string& schluessel) {
  if (schluessel.empty()) return "Kein Schlüssel für die Prüfung eingestellt";
  std::string text, sig;
  if (!DateiLesen(daten, text)) return "Datei fehlt: " + daten;
  if (!DateiLesen(signatur, sig)) return "Signatur fehlt: " + signatur;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> pem(std::fopen(schluessel.c_str(), "rb"),
                                                      std::fclose);
  if (!pem) return "Schlüssel fehlt: " + schluessel;
  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(
      PEM_read_PUBKEY(pem.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
  // A file that does not parse as a public key, such as a private key PEM, or a key of another
  // type is refused here.
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
    return "Kein Ed25519-Schlüssel: " + schluessel;
  }
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Ed25519 signs the raw message, so no digest is given to the init and the one-shot
  // EVP_DigestVerify runs over all bytes of the list.
  const bool gut =
      ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
      EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
  return gut ? "" : "Signatur ungültig: " + daten;
}

std::string Sha256Datei(const std::string& pfad) {
  std::string inhalt;
  if (!DateiLesen(pfad, inhalt)) return "";
  unsigned char wert[EVP_MAX_MD_SIZE];
  unsigned int laenge = 0;
  // SHA-256 yields 32 bytes, so the hex text is 64 characters.
  if (EVP_Digest(inhalt.data(), inhalt.size(), wert, &laenge, EVP_sha256(), nullptr) != 1) {
    return "";
  }
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  // Each byte becomes two digits, high nibble first: 0xA5 gives "a5".
  for (unsigned int i = 0; i < laenge; ++i) {
    hex.push_back(kHex[wert[i] >> 4]);
    hex.push_back(kHex[wert[i] & 15]);
  }
  return hex;
}

std::string DateiPruefen(const std::string& pfad, const std::string& sha256Hex) {
  if (sha256Hex.empty()) return "Keine Prüfsumme in der Versionsliste";
  const std::string ist = Sha256Datei(pfad);
  if (ist.empty()) return "Datei fehlt: " + pfad;
  // Only the expected value needs lower-casing, since the computed one is already lower case.
  return ist == Klein(sha256Hex) ? "" : "Prüfsumme falsch: " + pfad;
}

std::string ProgrammTauschen(const std::string& neu, const std::string& programmDatei) {
  namespace fs = std::filesystem;
  const fs::path programm(programmDatei);
  const std::string ordner = programm.parent_path().string();
  // Checked first so an unwritable folder returns before chmod or any file change; an empty parent
  // means the current directory.
  if (access(ordner.empty() ? "." : ordner.c_str(), W_OK) != 0) {
    return "Programmordner nicht beschreibbar: " + ordner;
  }
  std::error_code ec;
  if (!fs::is_regular_file(neu, ec)) return "Datei fehlt: " + neu;
  if (chmod(neu.c_str(), 0755) != 0) return "Datei nicht ausführbar: " + neu;
  const std::string alt = programmDatei + ".old";
  // An older backup is removed first, since create_hard_link fails when its target exists.
  fs::remove(alt, ec);
  if (fs::exists(programm, ec)) {
    // A hard link keeps the previous program without a copy and without a moment in which
    // the program file is missing.
    fs::create_hard_link(programm, alt, ec);
    if (ec) {
      ec.clear();
      // When linking fails the backup is made by copying instead.
      fs::copy_file(programm, alt, ec);
      if (ec) return "Alte Datei nicht gesichert: " + alt + ": " + ec.message();
    }
  }
  // Renaming over the existing program replaces it in one step; it fails when neu lies on another
  // file system.
  fs::rename(neu, programm, ec);
  if (ec) {
    std::error_code egal;
    // On failure the backup made above is dropped again.
    fs::remove(alt, egal);
    return "Programm nicht getauscht: " + programmDatei + ": " + ec.message();
  }
  return "";
}

}  // namespace orvo
