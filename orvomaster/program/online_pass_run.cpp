#include "orvomaster/program/online_pass_run.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/logger_readout.h"
#include "orvomaster/acquisition/slave_info_by_family.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/station_readout.h"
#include "orvomaster/acquisition/station_readout_lines.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/mbus/station_read_job.h"
#include "orvomaster/program/collector_read_steps.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;
using vb::InStr;
using vb::UCase;

bool Enthaelt(const std::string& text, const char* teil) { return InStr(text, teil) > 0; }

// A central station's type: "Quelm" as stored, or MULTIBOX (for the status columns MULTI), MOD
// or MB in any case.
bool QuelmTyp(const std::string& typ, const char* multi = "MULTIBOX") {
  const std::string gross = UCase(typ);
  return typ == "Quelm" || Enthaelt(gross, multi) || Enthaelt(gross, "MOD") ||
         Enthaelt(gross, "MB");
}

// A logger's type: Brask, Kesk or Tolv as written.
bool LoggerTyp(const std::string& typ) {
  return Enthaelt(typ, "Brask") || Enthaelt(typ, "Kesk") || Enthaelt(typ, "Tolv");
}

// The station's memory files, then the dates of its last M-Bus readouts.
int32_t QuelmLesen(Datenholen& d, TolvTyp& r, int32_t uhrzeitsetzen, int32_t& max_datensaetze) {
  GridReadoutLines lines(d.Grid1);
  int32_t rc = Quelm_DatenholenAlleDateienAusHS(d.Winsock1, d.Comm1, r, d.lbstatus, lines,
                                                uhrzeitsetzen, max_datensaetze, -1, -1);
  if (rc < 0) {
    MailZeile(d, "Fehler : " + r.iername + " Es wurden nicht alle HS-Dateien gelesen. [" +
                     std::to_string(-rc) + " Dateien nicht gelesen] ");
  }
  Quelm_MBusKonfig konfig;
  rc = Quelm_MBus_KonfigurationLesen(d.Winsock1, d.Comm1, r, konfig);
  if (rc == 0 && konfig.EingOffset + konfig.AnzKanaele > 0) {
    d.lbstatus.SetCaption("Lese Datum der letzten MBusauslesung");
    // Its errors reach the pass's trap; when it returns, it is done.
    Quelm_MBus_LetzteAuslesungDatumLesen(d.Winsock1, d.Comm1, r, konfig, d.lbstatus,
                                         d.txtMasterMail);
    rc = 0;
  }
  return rc;
}

}  // namespace

int32_t Alle_Tolv_OnlineZStand(Datenholen& d, int32_t TolvZeile, int32_t Uhrzeitsetzen,
                               int32_t& MaxDatenSaetze) {
  if (TolvZeile < 0 || static_cast<size_t>(TolvZeile) >= TolvListe.size()) {
    LetzterFehler = "Zeile " + std::to_string(TolvZeile) + " ohne Datensammler";
    return -99;
  }
  TolvTyp& r = TolvListe[static_cast<size_t>(TolvZeile)];
  bool geoeffnet = false;  // this pass opened the link and must close it
  try {
    LogZeile(d, "Lese Daten aus Datenbank für " + r.iername);
    d.lbstatus.SetCaption("Lade Gerätedaten " + r.iername);
    SammlerNeuLaden(r);

    LogZeile(d, "Starte Connect " + r.iername);
    bool warOffen = false;
    geoeffnet = !LinkOffen(r);
    if (LinkOeffnen(d, r, warOffen, false) != 0) return -2;
    LogZeile(d, "Ok Connect " + r.iername);
    LogZeile(d, "Lese Slaveinfo " + r.iername);
    d.lbstatus.SetCaption(r.iername + " Lese Slaveinfo ");
    // The station of node 4651 answers slowly.
    if (vb::Val(r.KNOTENADR.str()) == 4651) r.TmOutRead = 5.0;
    int16_t art = -1;
    int32_t rc = Tolv_GetSlaveInfo(d.Comm1, d.Winsock1, r, d.Grid1, d.lbstatus, art);
    if (rc != 0) {
      geoeffnet = false;
      SlaveinfoFehler(d, r, TolvZeile, rc, false);
      return -3;
    }

    rc = -99;
    if (QuelmTyp(r.IERTyp)) {
      rc = QuelmLesen(d, r, Uhrzeitsetzen, MaxDatenSaetze);
    }
    if (LoggerTyp(r.IERTyp)) {
      rc = LoggerLesen(d, r, Uhrzeitsetzen, MaxDatenSaetze);
    }
    // Status columns of a MULTI station show the time in local time, others as stored.
    int32_t gelesen = r.HS_Datei[0].HS_PosLastReadTm;
    LeseErgebnis(d, r, TolvZeile, rc,
                 QuelmTyp(r.IERTyp, "MULTI") ? std::string() : TmToText(gelesen));
    IerVersionSchreiben(r);

    // The selected collector with its link open keeps it open and takes the record.
    if (LinkOffen(AktTolv) && AktTolv.iernr == r.iernr && LinkOffen(r)) {
      AktTolv = r;
      d.lbstatus.SetCaption("Verbindung zu " + r.KNOTENADR.str() + " nicht unterbrochen");
    } else if (!warOffen) {
      ADO_Tolv_Close(r, d.Winsock1, d.Comm1, d.lbstatus);
    }
    geoeffnet = false;
    if (d.ModemFrameAus) d.ModemFrameAus();
    LogSchreibenAdmin("txtMasterMail = " + d.txtMasterMail);
    return 0;
  } catch (const std::exception& e) {
    return LaufzeitFehler(e, "Alle_Tolv_OnlineZStand", d, r, geoeffnet);
  }
}

}  // namespace orvo
