/*
 * Keeps a meter's stored readings within the time it sat at its place, using the installation and
 * removal dates of its place assignment in the basis database. InstallationReadingTm and
 * ApplyInstallationWindow share one conversion of the installation date, so both draw the same
 * boundary. ApplyInstallationWindow moves the caller's last reading up to that boundary, deletes
 * the older rows after asking, and deletes the rows after the removal date.
 */
#include "orvomaster/readings/installation_window.h"

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/readings/operator_presence.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/ui/message_box.h"
#include "platform/ui/unattended.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// Deletes the rows of the key whose tm compares with `tm` by `op` ("<=" or ">").
void DeleteReadings(db::Connection& target, const ReadingsKey& key, const char* op, int32_t tm) {
  db::Command command;
  command.SetActiveConnection(target);
  // Column names come from the key and are built into the text; the three values are bound to the
  // ? marks in the order they are appended.
  command.SetCommandText(" delete from zaehlerstaende where " + key.key_column + " = ? And " +
                         key.index_column + " = ? AND Tm " + op + " ?");
  command.AppendParameter(vb::Variant(key.lznr));
  command.AppendParameter(vb::Variant(key.tarif));
  command.AppendParameter(vb::Variant(tm));
  command.Execute();
}

// The reading tm of a local installation time (see InstallationReadingTm).
int32_t ReadingTmOfInstallation(int32_t local) {
  // With an offset of 3600, a local tm of 1000000 gives 1000000 - 3600 - 3600 = 992800.
  return local - GetSommerzeitOffset(vb::Variant(local), 0) - 3600;
}

}  // namespace

int32_t InstallationReadingTm(int32_t lznr) {
  vb::Variant einbau, ausbau, einbau_stand, ausbau_stand;
  const int16_t place =
      ADO_ZaehlerPlatzZuOrdnungLaden(adobasis, lznr, einbau, ausbau, einbau_stand, ausbau_stand);
  if (place != 0) return 0;
  if (einbau.IsEmpty() || !vb::IsDate(einbau)) return 0;
  return ReadingTmOfInstallation(DateToTm(einbau));
}

bool ApplyInstallationWindow(db::Connection& target, const ReadingsKey& key, int32_t& last,
                             double& reading, int32_t& removal) {
  removal = 0;
  vb::Variant einbau, ausbau, einbau_stand, ausbau_stand;
  if (ADO_ZaehlerPlatzZuOrdnungLaden(adobasis, key.lznr, einbau, ausbau, einbau_stand,
                                     ausbau_stand) != 0) {
    return true;
  }
  int32_t local = !einbau.IsEmpty() && vb::IsDate(einbau) ? DateToTm(einbau) : 0;
  if (local != 0 && last < ReadingTmOfInstallation(local)) {
    // `last` and `reading` are moved before the question is asked, so they stay changed even when
    // the operator answers No.
    last = ReadingTmOfInstallation(local);
    reading = 0;
    const std::string question =
        "In der Tabelle Zählerstände sind für den Zähler " + key.zname +
        "Daten vor dem Einbaudatum " + vb::CStr(TmToDate(local)) + " enthalten.\n" +
        "Diese müssen gelöscht werden, oder Sie ändern das Einbaudatum des Zählers!\n" +
        "Sollen die Daten gelöscht werden?";
    if (KeinBedienerAnwesend()) {
      LogSchreiben(platform::ui::OneLine(question));
    } else if (platform::ui::MsgBox(question, platform::ui::vbYesNo) == platform::ui::vbNo) {
      return false;
    }
    // With "<=" the row at the boundary itself goes too, so the first row kept lies above it.
    DeleteReadings(target, key, "<=", last);
  }
  if (!ausbau.IsEmpty() && vb::IsDate(ausbau)) {
    // The removal date is taken as its plain Tm with no shift; a row at exactly that time stays,
    // and only later ones go.
    removal = DateToTm(ausbau);
    DeleteReadings(target, key, ">", removal);
  }
  return true;
}

}  // namespace orvo
