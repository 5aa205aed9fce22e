/*
 * Reads, derives and saves the folders that the settings form shows, through the shared globals
 * MandantNr, DBPath, DatenPath, ProgDir and AktVerzeichnis and through the INI helpers. Saving
 * writes the keys and then reads the file back, so the globals hold what the file now says.
 */
#include "orvomaster/database/settings_folders.h"

#include "orvomaster/foundation/command_line.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "platform/ini/ini_file.h"

namespace orvo {
namespace {

// Both separator kinds are accepted, so "C:\Daten\..." and "/srv/orvo/..." split alike.
constexpr const char* kSeparators = "\\/";

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

// The folder that holds `path` (a file or a folder without a trailing separator): the text
// before the last separator, or the separator itself for a folder in the root. Nothing when
// the path has no separator.
std::optional<std::string> ParentFolder(const std::string& path) {
  const size_t pos = path.find_last_of(kSeparators);
  if (pos == std::string::npos) return std::nullopt;
  // A separator at position 0 means the root: "/DB005" gives "/".
  if (pos == 0) return path.substr(0, 1);
  return path.substr(0, pos);
}

}  // namespace

EinstellungenOrdner EinstellungenLesen() {
  BasisDBName = "basis.mdb";
  KommandozeileAuswerten(MandantNr);
  MandantSuffix = MandantNr;
  IniPfadeLesen(".\\orvo.ini", MandantNr, DBPath, DatenPath);
  if (ProgDir.empty()) ProgDir = kStandardProgDir;
  return {MandantNr, DBPath, DatenPath, ProgDir};
}

std::optional<OrdnerAusDatei> OrdnerAusBasisDatei(const std::string& datei) {
  std::optional<std::string> db = ParentFolder(datei);
  // A database folder that is itself a separator means the file lies in the root ("/basis.mdb"
  // gives "/"), so there is no folder above it.
  if (!db || EndsInSeparator(*db)) return std::nullopt;
  std::optional<std::string> daten = ParentFolder(*db);
  // For "DB005\basis.mdb" the folder "DB005" has no separator, so no data folder exists.
  if (!daten) return std::nullopt;
  return OrdnerAusDatei{*db, *daten};
}

std::string EinstellungenIniDatei() {
  // With no start folder known, the relative path falls back to the current directory.
  if (AktVerzeichnis.empty()) return ".\\Orvo.INI";
  return AktVerzeichnis + (EndsInSeparator(AktVerzeichnis) ? "" : "\\") + "Orvo.INI";
}

void EinstellungenSpeichern(const std::string& dbPath, const std::string& datenPath,
                            std::string& progDir) {
  using platform::ini::WritePrivateProfileString;
  const std::string ini = EinstellungenIniDatei();
  const std::string& m = MandantNr;
  WritePrivateProfileString(m, "DatenPath", datenPath, ini);
  WritePrivateProfileString("Orvo", "DBPATH" + m, dbPath, ini);
  // The caller's text gets the "\" before both writes, so the two keys and the caller see the same
  // value.
  if (!EndsInSeparator(progDir)) progDir += "\\";
  WritePrivateProfileString("Orvo", "OrvoProgDir" + m, progDir, ini);
  WritePrivateProfileString(m, "OrvoProgDir" + m, progDir, ini);
  // Reading back after writing lets the globals take the form IniPfadeLesen gives: a saved
  // "E:\Daten\DB005" returns as "E:\Daten\DB005\".
  ProgDir = GetIniWert("Orvo", "OrvoProgDir" + m, ini);
  IniPfadeLesen(ini, MandantNr, DBPath, DatenPath);
}

}  // namespace orvo
