/*
 * Exports a query result as an ADO XML rowset without ever leaving a half-written file at the
 * target. The recordset is saved under a temporary name beside the target, then renamed over it.
 * On request the query runs a second time to count its rows. Any exception removes the temporary
 * file, keeps the error text, beeps and logs.
 */
#include "orvomaster/database/xml_export.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/fs/file_errors.h"
#include "platform/fs/path_map.h"
#include "platform/ui/beep.h"

namespace orvo {

namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// A name beside `target` that no other export of this process or another one uses.
std::string TemporaryNameBeside(const std::string& target) {
  // Together with the process id it keeps names apart between calls in one process.
  static uint32_t counter = 0;
  return target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

vb::Variant ADO_DB_SQL_Export_Nach_XML(db::Connection& connection, const std::string& path,
                                       const std::string& sql, const vb::Variant& with_count) {
  std::string temporary;
  try {
    // A closed connection gives Empty before any file is touched.
    if (connection.State() != db::adStateOpen) return vb::Variant();

    std::string target = platform::fs::ResolvePath(path);
    temporary = TemporaryNameBeside(target);
    db::Recordset recordset;
    recordset.Open(sql, connection, db::adOpenForwardOnly, db::adLockUnspecified,
                   db::adCmdUnspecified);
    recordset.Save(temporary, db::adPersistXML);
    recordset.Close();
    // rename replaces an existing target in one step, so a reader sees either the old file or the
    // new one.
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
      platform::fs::RaiseFileError(errno, target);
    }
    // The file now lives at the target; an empty name keeps a later counting failure from removing
    // anything.
    temporary.clear();

    // Only a value equal to False skips the count; True, Empty or a number all count.
    if (vb::IsTrue(vb::Equal(with_count, vb::Variant(false)))) return vb::Variant::Integer(0);
    db::Recordset counted;
    counted.Open(sql, connection, db::adOpenStatic, db::adLockUnspecified, db::adCmdUnspecified);
    // Moves to the last row when there are rows, so the count covers the whole result.
    if (counted.RecordCount() > 0) counted.MoveLast();
    int32_t count = counted.RecordCount();
    counted.Close();
    return vb::Variant::Long(count);
  } catch (const std::exception& error) {
    // A partly saved or unrenamed temporary file is removed.
    if (!temporary.empty()) std::remove(temporary.c_str());
    LetzterFehler = error.what();
    platform::ui::Beep();
    LogSchreiben("Fehler in ADO_DB_SQL_Export_Nach_XML : " + LetzterFehler);
    if (LogSchalter[0] != 0) LogSchreiben("FEHLER in ADO_DB_SQL_Export_Nach_XML " + LetzterFehler);
    return vb::Variant::Integer(-99);
  }
}

}  // namespace orvo
