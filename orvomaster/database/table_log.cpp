/*
 * Writes daily-log lines as rows of the table OrvoLOG on adobasis instead of a file;
 * LogTabelleAnbinden registers that writer with the daily log. The text column follows the
 * connection kind in the first entry of DBVerbindungZant. Failures end in LetzterFehler and a
 * False result, never an exception.
 */
#include "orvomaster/database/table_log.h"

#include <exception>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The column of the log text for the connection kind of zant.conf; "" for another kind.
std::string TextColumn() {
  // An empty DBVerbindungZant gives no column, so the writer refuses before indexing it.
  if (DBVerbindungZant.empty()) return "";
  const double kind = vb::Val(DBVerbindungZant[0]);
  if (kind == 1) return "ERRORTEXT";
  if (kind == 4) return "ERRTEXT";
  return "";
}

}  // namespace

bool LogInTabelleSchreiben(std::string_view text) {
  try {
    // A closed connection returns False without setting LetzterFehler.
    if (adobasis.State() != platform::db::adStateOpen) return false;
    const std::string column = TextColumn();
    if (column.empty()) {
      LetzterFehler = "Keine Log-Tabelle für diese Verbindungsart";
      return false;
    }
    platform::db::Command command;
    command.SetActiveConnection(adobasis);
    command.SetCommandText("INSERT INTO OrvoLOG (ERRDATE, USERNAME, " + column +
                           ") VALUES (?, ?, ?)");
    // The date is bound as text, made by CStr from Now.
    command.AppendParameter(vb::CStr(vb::Variant(vb::Now())));
    command.AppendParameter(AktBenutzer + "(" + std::to_string(kProgrammRevision) + ")");
    command.AppendParameter(std::string(text));
    command.Execute();
    return true;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return false;
  }
}

void LogTabelleAnbinden() { SetLogTabellenSchreiber(LogInTabelleSchreiben); }

}  // namespace orvo
