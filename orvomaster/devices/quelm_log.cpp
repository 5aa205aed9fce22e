/*
 * Keeps one open database connection for the Quelm online log and writes each answer as a row into
 * the day file of its station. Quelm_OnlineLogDateiName builds the file name from the node and the
 * date of tm. Quelm_OnlineLogSchreiben takes that name and compares it with the shared
 * QuelmOnlineLogDatei. On a change it creates the day file from the template if needed, records
 * the new name and closes QuelmOnlineLogVerbindung. It then opens the connection when it is not
 * open and inserts the row.
 */
#include "orvomaster/devices/quelm_log.h"

#include <functional>

#include "orvomaster/database/connect_engine.h"
#include "orvomaster/devices/protocol_grid_day_file.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/fs/file_system.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;
namespace db = platform::db;

namespace {

// No separator is added between DBPath and "LOG", so DBPath has to end in one.
std::string LogFolder() { return DBPath + "LOG" + MandantNr; }

// Makes the day file from the template under a name of its own and renames it into place, so
// that an interrupted copy never leaves a damaged day file; an existing one is never replaced.
void DayFileFromTemplate(const std::string& day_file) {
  // Returning here keeps the rows already written into an existing day file.
  if (IfExistPath(day_file)) return;
  const std::string pending = day_file + ".neu";
  platform::fs::FileCopy(QuelmOnlineLogVorlage(), pending);
  try {
    platform::fs::Name(pending, day_file);
  } catch (...) {
    // The fault from deleting the leftover copy is dropped, so the rethrow below passes on the
    // rename's fault and not this one.
    SkipOnFault([&] { platform::fs::Kill(pending); });
    throw;
  }
}

void InsertRow(const std::string& answer, int32_t tm) {
  db::Command command;
  command.SetActiveConnection(QuelmOnlineLogVerbindung);
  // Bound parameters store apostrophes, commas and long texts exactly as received, and no quoting
  // is needed.
  command.SetCommandText("INSERT INTO Online ( Tm, msg) VALUES (?, ?)");
  command.AppendParameter(vb::Variant::Long(tm));
  command.AppendParameter(vb::Variant(answer));
  command.Execute();
}

}  // namespace

std::string QuelmOnlineLogVorlage() { return LogFolder() + "\\QuelmLog.mdb"; }

void Quelm_OnlineLogDateiName(std::string& name, int32_t& tm, const std::string& node) {
  if (!PlainFileName(node, "Quelm_OnlineLogDateiName")) {
    name.clear();
    return;
  }
  name = LogFolder() + "\\QuelmOnline" + node + "_" + vb::Format(TmToDate(tm), "yyyymmdd") + ".mdb";
}

void Quelm_OnlineLogSchreiben(const std::string& file_name, const std::string& answer,
                              const QuelmMPTyp& mp) {
  if (file_name.empty()) return;
  // After the shared state is reset, as on a restart, the first write always counts as a switch.
  const bool switched = file_name != QuelmOnlineLogDatei;
  if (switched) {
    SkipOnFault([&] { DayFileFromTemplate(file_name); });
    QuelmOnlineLogDatei = file_name;
    // Closing here makes the write below reopen the connection on the new file and not on the
    // previous station's file.
    SkipOnFault([] { QuelmOnlineLogVerbindung.Close(); });
  }
  const std::function<void()> write = [&] {
    // The connection also stays closed after a failed open, so every later call tries again.
    if (QuelmOnlineLogVerbindung.State() != db::adStateOpen) {
      ADO_OeffneMDB(QuelmOnlineLogVerbindung, file_name);
    }
    // The state is checked again, so an open that fails without a fault writes nothing.
    if (QuelmOnlineLogVerbindung.State() == db::adStateOpen) InsertRow(answer, mp.Tm);
  };
  if (switched) {
    SkipOnFault(write);
  } else {
    write();
  }
}

}  // namespace orvo
