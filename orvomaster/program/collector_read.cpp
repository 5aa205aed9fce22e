#include "orvomaster/program/collector_read.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/logger_readout.h"
#include "orvomaster/acquisition/slave_info_by_family.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/station_output_history.h"
#include "orvomaster/acquisition/station_readout.h"
#include "orvomaster/acquisition/station_readout_lines.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/databox_address.h"
#include "orvomaster/program/collector_read_steps.h"
#include "orvomaster/program/read_closing.h"
#include "orvomaster/readings/derived_values.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::InStr;
using platform::vb::UCase;

bool Enthaelt(const std::string& text, const char* teil) { return InStr(text, teil) > 0; }

// A central station: type "Quelm", or a station type word, or a name beginning with "Z".
bool QuelmPfad(const TolvTyp& r) {
  const std::string typ = UCase(r.IERTyp);
  return r.IERTyp == "Quelm" || Enthaelt(typ, "MULTIBOX") || Enthaelt(typ, "MOD") ||
         Enthaelt(typ, "MB") || r.iername.rfind("Z", 0) == 0;
}

// A Tolv, Kesk or Brask logger (letter case as written) whose name holds no "Z".
bool TolvPfad(const TolvTyp& r) {
  return (Enthaelt(r.IERTyp, "Kesk") || Enthaelt(r.IERTyp, "Brask") ||
          Enthaelt(r.IERTyp, "Tolv")) &&
         !Enthaelt(r.iername, "Z");
}

// The station's memory readout, its Sinus SL values (Z6801) and its output history to the
// portal; the result is that of the output-history transfer.
int32_t QuelmLesen(Datenholen& d, TolvTyp& r, int32_t& max_datensaetze) {
  GridReadoutLines lines(d.Grid1);
  int32_t rc = Quelm_DatenholenAlleDateienAusHS(d.Winsock1, d.Comm1, r, d.lbstatus, lines, -1,
                                                max_datensaetze, -1, -1);
  if (rc < 0) {
    MailZeile(d, "Fehler : " + r.iername + " Es wurden nicht alle HS-Dateien gelesen. [" +
                     std::to_string(-rc) + " Dateien nicht gelesen] ");
  }
  if (r.iername == "Z6801") {
    rc = Modbus_Sinus_SL_Berechnen(rohdaten, "Z6801", "E015", "E016", "E020");
    LogZeile(d, rc < 0 ? "Fehler Z6801 Sinus SL berechnen " : "Ok Z6801 Sinus SL berechnen ");
  }
  LogZeile(d, "Übertrage SH in Lumio " + r.iername);
  const platform::vb::Variant sh =
      ADO_Lumio_QuelmOutputHistorieEintragen(rohdaten, adoExport, r.iername, MandantNr);
  rc = platform::vb::CLng(sh);
  if (rc < 0) {
    LogZeile(d, "Fehler Übertrage SH in Lumio " + r.iername);
  } else {
    LogZeile(d, "Ok Übertragen SH in Lumio Anz = " + std::to_string(rc) + "  " + r.iername);
  }
  return rc;
}

}  // namespace

int32_t Alle_Tolv_Datenholen(Datenholen& d, int32_t zeile, int32_t uhrzeitsetzen,
                             int32_t& max_datensaetze) {
  if (zeile < 0 || static_cast<size_t>(zeile) >= TolvListe.size()) {
    LetzterFehler = "Zeile " + std::to_string(zeile) + " ohne Datensammler";
    return -99;
  }
  TolvTyp& r = TolvListe[static_cast<size_t>(zeile)];
  bool geoeffnet = false;  // this read opened the link and must close it
  try {
    LogZeile(d, "Lese Tolv Daten aus Datenbank für " + r.iername);
    d.lbstatus.SetCaption("Lade Gerätedaten " + r.iername);
    if (Enthaelt(r.MODEMNR, "ausgebaut")) {
      LogZeile(d, "Ausgebaut " + r.iername);
      return -1;
    }
    SammlerNeuLaden(r);

    LogZeile(d, "Starte Connect " + r.iername);
    bool war_offen = false;
    geoeffnet = !LinkOffen(r);
    if (LinkOeffnen(d, r, war_offen, true) != 0) return -2;
    if (adoExport.State() != 0) Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen(adoExport, r);
    LogZeile(d, "Ok Connect " + r.iername);

    LogZeile(d, "Lese Slaveinfo " + r.iername);
    d.lbstatus.SetCaption(r.iername + " Lese Slaveinfo ");
    int16_t link_kind = -1;
    int32_t rc = Tolv_GetSlaveInfo(d.Comm1, d.Winsock1, r, d.Grid1, d.lbstatus, link_kind);
    if (rc < 0) {
      SlaveinfoFehler(d, r, zeile, rc, true);
      return -3;
    }

    rc = -99;
    if (QuelmPfad(r)) rc = QuelmLesen(d, r, max_datensaetze);
    if (TolvPfad(r)) rc = LoggerLesen(d, r, uhrzeitsetzen, max_datensaetze);
    LeseErgebnis(d, r, zeile, rc);
    IerVersionSchreiben(r);
    LeseAbschluss(d, r, uhrzeitsetzen, war_offen, LeseArt::kDatenholen);
    return 0;
  } catch (const std::exception& e) {
    // The link this read opened is closed on this way out too, also when the error came in the
    // closing sequence itself (closing twice does no harm).
    const int32_t rc = LaufzeitFehler(e, "Alle_Tolv_Datenholen", d, r, false);
    if (geoeffnet) LinkNachFehlerSchliessen(d, r);
    return rc;
  }
}

}  // namespace orvo
