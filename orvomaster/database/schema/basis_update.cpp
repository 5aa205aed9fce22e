#include "orvomaster/database/schema/basis_update.h"

#include <exception>

#include "orvomaster/database/dao_savepoint.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/schema/update_steps.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

constexpr const char* kIniFile = ".\\Orvo.INI";

// A version or stamp as a number: the leading decimal number of its text, "." the point.
double VersionNumber(const platform::vb::Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return 0;
  if (value.IsNumericType()) return platform::vb::CDbl(value);
  return platform::vb::Val(platform::vb::CStr(value));
}

// A version given as a number is stamped as its text with "." as the point.
std::string VersionText(const platform::vb::Variant& version) {
  std::string text = platform::vb::CStr(version);
  if (!version.IsString()) text = platform::vb::Replace(text, ",", ".");
  return text;
}

// Whether the engine takes writes to the database: a table is made inside a savepoint and
// undone again. A file that the database layer opened read-only, or whose folder takes no
// journal, fails here; `reason` then holds the engine's text.
bool Writable(platform::db::dao::Database& database, std::string& reason) {
  try {
    DaoSavepoint probe(database, "orvo_write_check");
    database.Execute("CREATE TABLE orvo_write_check (Nr LONG)");
    probe.Rollback();
    return true;
  } catch (const std::exception& error) {
    reason = error.what();
    return false;
  }
}

// Whether the run may go ahead on daoBasis; logs why not.
bool ReadyForUpdate() {
  if (!daoBasis.IsOpen()) {
    LogSchreiben("Update nicht möglich : Basisdatenbank nicht geöffnet", "", true, "yymmdd");
    return false;
  }
  std::string reason;
  if (!Writable(daoBasis, reason)) {
    LetzterFehler = reason;
    LogSchreiben("Update nicht möglich : Basisdatenbank schreibgeschützt : " + reason, "", true,
                 "yymmdd");
    return false;
  }
  return true;
}

}  // namespace

void BasisdatenbankUpdate(const std::string& key, const platform::vb::Variant& version,
                          bool force) {
  std::string entry = key.empty() ? "BM" : key;
  std::string section = entry + MandantNr;
  std::string stamp = GetIniWert(section, entry, kIniFile);

  double stampNumber = VersionNumber(platform::vb::Variant(stamp));
  double versionNumber = VersionNumber(version);
  bool run = force || platform::vb::InStr(platform::vb::UCase(Kommandozeile), "UPDATE") > 0 ||
             versionNumber > stampNumber;
  if (!run) {
    LogSchreiben("Update nicht durchführen : " + platform::vb::CStr(stampNumber) +
                     " Version : " + platform::vb::CStr(versionNumber),
                 "", true, "yymmdd");
    return;
  }

  for (int i = 0; i < 3; ++i) platform::ui::DoEvents();
  LogSchreiben("Starte DB Update4.99", "", true, "yymmdd");

  // Nothing is stamped unless the steps ran on an open, writable database to their end;
  // failed steps do not count against that.
  if (!ReadyForUpdate()) return;
  UpdateRun steps(daoBasis, force);
  if (!RunUpdateSteps(steps)) return;

  if (versionNumber < 99999) {
    platform::ini::WritePrivateProfileString(section, entry, VersionText(version), kIniFile);
  }
  LogSchreiben("Update durchgeführt", "", true, "yymmdd");
}

void BasisUndRohdatenUpdate() {
  BasisdatenbankUpdate("", platform::vb::Variant(int32_t{999999}), false);
  ADO_RohdatenbankUpdate(rohdaten, true);
}

}  // namespace orvo
