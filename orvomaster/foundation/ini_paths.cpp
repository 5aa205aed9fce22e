/*
 * Reads a Mandant's folders from the INI file into the caller's dbPath and datenPath and into the
 * shared ProgDir, BasisDBName and LogSchalter[0]; GetIniWert is the plain key read that
 * IniPfadeLesen uses for DatenPath and ProgDir.
 */
#include "orvomaster/foundation/ini_paths.h"

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_ops.h"
#include "platform/fs/file_system.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The program reads INI values into a buffer of 255 characters.
constexpr long kIniBufferSize = 255;

std::string WithTrailingBackslash(std::string path) {
  if (vb::Right(path, 1) != "\\") path += "\\";
  return path;
}

}  // namespace

std::string GetIniWert(std::string_view section, std::string_view key, std::string_view iniFile) {
  return platform::ini::ReadIniString(section, key, iniFile);
}

void IniPfadeLesen(std::string_view iniFile, const std::string& mandant, std::string& dbPath,
                   std::string& datenPath) {
  BasisDBName = "basis.mdb";

  std::string value;
  const long n = platform::ini::GetPrivateProfileString("Orvo", "DBPATH" + mandant, "", value,
                                                        kIniBufferSize, iniFile);
  dbPath = ErsetzeErstes(value, "$MANDANT$", mandant);
  // The returned length, not the text, decides the fallback: with DBPATH005 missing or empty, n is
  // 0 and the replaced value is dropped in favour of ".\DB005".
  if (n == 0) dbPath = ".\\DB" + mandant;
  dbPath = WithTrailingBackslash(dbPath);

  const std::string daten = GetIniWert(mandant, "DatenPath", iniFile);
  if (daten.empty()) {
    datenPath = ".\\";
  } else {
    datenPath = WithTrailingBackslash(daten);
    LogSchreiben("OrvoDatenPATH = " + datenPath);
  }

  ProgDir = GetIniWert("Orvo", "OrvoProgDir" + mandant, iniFile);

  // InStr gives a 1-based position and 0 when the word is absent, so the word counts anywhere on
  // the command line; UCase lets "adminLOG" match too.
  if (vb::InStr(vb::UCase(Kommandozeile), "ADMINLOG") > 0) {
    LogSchalter[0] = -1;
    LogSchreiben("CurDir = " + platform::fs::CurDir());
    LogSchreiben("App.path = " + platform::fs::AppPath());
    LogSchreiben("App.EXEName = " + platform::fs::AppExeName());
  } else {
    LogSchalter[0] = 0;
  }
}

}  // namespace orvo
