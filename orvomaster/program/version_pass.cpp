#include "orvomaster/program/version_pass.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/slave_info_by_family.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/program/read_closing.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// The pass from the link on: opened unless `war_offen`, the slave information read, version
// and last-read time stored, then the closing sequence. Its result as the pass's.
int32_t VersionLesen(Datenholen& d, TolvTyp& r, int32_t uhrzeitsetzen, bool war_offen) {
  if (war_offen) {
    d.lbstatus.SetCaption("Verbindung bereits hergestellt");
    platform::ui::DoEvents();
    platform::ui::Sleep(1000);
    platform::ui::DoEvents();
  } else {
    const Variant rc = ADO_Tolv_Connect(r, d.Winsock1, d.Comm1, d.lbstatus);
    if (rc != Variant(0)) {
      LogZeile(d, "Fehler Connect " + r.iername);
      MailZeile(d, "Fehler Connect! " + r.iername + " rc=" + platform::vb::CStr(rc) +
                       " errorcode=" + LetzterFehler);
      ADO_Tolv_Close(r, d.Winsock1, d.Comm1, d.lbstatus);
      return -2;
    }
  }
  LogZeile(d, "Ok Connect " + r.iername);

  int32_t result = -3;
  LogZeile(d, "Lese Slaveinfo " + r.iername);
  d.lbstatus.SetCaption(r.iername + " Lese Slaveinfo ");
  int16_t link_kind = -1;
  if (Tolv_GetSlaveInfo(d.Comm1, d.Winsock1, r, d.Grid1, d.lbstatus, link_kind) == 0) {
    LogZeile(d, "Connect " + r.iername);
    ADO_SetTabellenFeld(adobasis, "IER", "iernr", Variant(r.iernr), "SlaveVersion",
                        Variant(r.SlaveVersion.substr(0, 20)), Variant(false));
    int32_t bis = r.PeakLastReadTm != 0 ? r.PeakLastReadTm : r.HS_Datei[0].HS_PosLastReadTm;
    result = 0;
    if (bis > 0) {
      result = ADO_SetTabellenFeld(adobasis, "IER", "iernr", Variant(r.iernr), "ErfassungBis",
                                   TmToDate(bis), Variant(false));
    }
  }
  LeseAbschluss(d, r, uhrzeitsetzen, war_offen, LeseArt::kVersion);
  return result;
}

}  // namespace

int32_t Alle_Tolv_GetVersionUndRTCTime(Datenholen& d, int32_t zeile, int32_t uhrzeitsetzen) {
  TolvTyp& r = TolvListe.at(static_cast<size_t>(zeile));
  LogZeile(d, "Lese Daten aus Datenbank für " + r.iername);
  d.lbstatus.SetCaption("Lade Gerätedaten " + r.iername);
  int32_t nr = r.iernr;
  const Variant geladen = ADO_Tolv_GetInfoAll(r, nr, true);
  if (geladen != Variant(0)) {
    LogSchreiben("Fehler lesen Tolv Info All für : " + r.iername +
                 " rc=" + platform::vb::CStr(geladen) + " Errorcode=" + LetzterFehler);
  }

  LogZeile(d, "Starte Connect " + r.iername);
  const bool war_offen = platform::vb::InStr(platform::vb::UCase(r.Status.str()), "OK") > 0;
  try {
    return VersionLesen(d, r, uhrzeitsetzen, war_offen);
  } catch (const std::exception&) {
    // A link this pass opened is closed on this way out too; the error goes on to the caller.
    if (!war_offen) LinkNachFehlerSchliessen(d, r);
    throw;
  }
}

}  // namespace orvo
