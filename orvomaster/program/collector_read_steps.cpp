/*
 * Carries out the steps that a read of one collector is built from: the link test and connect, the
 * handling of missing slave information, the logger's memory readout, the grid columns 8 to 10
 * after a readout, the IER writes, the record reload and the run-time error path. Each step works
 * on a Datenholen (collector grid, readout grid, status label, mail, socket and serial control)
 * and on the collector's TolvTyp record. The failure paths share the global LetzterFehler: they
 * fill it, then copy it into the grid, the mail and the log. A read runs LinkOeffnen, then the
 * slave information (SlaveinfoFehler if it fails), then a readout, LeseErgebnis and
 * IerVersionSchreiben.
 */
#include "orvomaster/program/collector_read_steps.h"

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/logger_readout.h"
#include "orvomaster/acquisition/station_readout_lines.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

bool LinkOffen(const TolvTyp& r) { return vb::InStr(vb::UCase(r.Status.str()), "OK") > 0; }

void ElfSpalten(platform::ui::FlexGrid& grid) {
  if (grid.Cols() < 11) grid.SetCols(11);
}

// `war_offen` tells the caller whether the link was found open. A link found open is reused, not
// connected again. The event loop runs before and after the one-second pause.
int32_t LinkOeffnen(Datenholen& d, TolvTyp& r, bool& war_offen, bool admin_log) {
  war_offen = LinkOffen(r);
  if (war_offen) {
    d.lbstatus.SetCaption("Verbindung bereits hergestellt");
    platform::ui::DoEvents();
    platform::ui::Sleep(1000);
    platform::ui::DoEvents();
    if (admin_log) LogSchreibenAdmin(d.lbstatus.Caption());
    return 0;
  }
  const vb::Variant rc = ADO_Tolv_Connect(r, d.Winsock1, d.Comm1, d.lbstatus);
  if (rc == vb::Variant(0)) return 0;
  LogZeile(d, "Fehler Connect " + r.iername);
  MailZeile(d,
            "Fehler Connect! " + r.iername + " rc=" + vb::CStr(rc) + " errorcode=" + LetzterFehler);
  // A failed connect also closes the controls, so the next collector starts with a closed socket.
  ADO_Tolv_Close(r, d.Winsock1, d.Comm1, d.lbstatus);
  return -2;
}

void SlaveinfoFehler(Datenholen& d, TolvTyp& r, int32_t zeile, int32_t rc, bool admin_log) {
  const std::string rc_text = std::to_string(rc);
  LogZeile(d, "Fehler Slaveinfo lesen! " + r.iername + " rc=" + rc_text);
  d.Grid1.AddItem(ReadoutLineStart() + "Errorcode = " + LetzterFehler);
  if (admin_log) {
    LogSchreibenAdmin("Fehler Slaveinfo lesen! " + r.iername + " rc=" + rc_text +
                      " Errorcode = " + LetzterFehler);
  }
  d.lbstatus.SetCaption("Fehler Slaveinfo lesen! " + r.iername + " rc = " + rc_text);
  MailZeile(d, d.lbstatus.Caption());
  // The status text becomes LetzterFehler, so column 10 reads "Fehler " followed by "Fehler
  // Slaveinfo lesen! <name> rc = <rc>".
  LetzterFehler = d.lbstatus.Caption();
  ElfSpalten(d.MSFlexGrid1);
  d.MSFlexGrid1.SetTextMatrix(zeile, 10, "Fehler " + LetzterFehler);
  ADO_Tolv_Close(r, d.Winsock1, d.Comm1, d.lbstatus);
}

int32_t LoggerLesen(Datenholen& d, TolvTyp& r, int32_t uhrzeitsetzen, int32_t& max_datensaetze) {
  LogZeile(d, "Starte Datenholen " + r.iername);
  GridReadoutLines lines(d.Grid1);
  int32_t clock_flag = uhrzeitsetzen;
  const int32_t rc = Tolv_DatenholenAusHS(d.Winsock1, d.Comm1, r, d.lbstatus, lines, clock_flag,
                                          max_datensaetze, -1, -1, false);
  if (rc < 0) {
    const std::string text = "Fehler Tolv_DatenholenAusHS lesen! " + r.iername +
                             " rc=" + std::to_string(rc) + " errorcode=" + LetzterFehler;
    LogZeile(d, text);
    MailZeile(d, text);
    LogSchreibenAdmin("Fehler in Tolv_DatenholenAusHS : rc = " + std::to_string(rc) + "   " +
                      LetzterFehler);
  }
  return rc;
}

std::string LetztesLesenGezeigt(const TolvTyp& r) {
  const int32_t t = r.HS_Datei[0].HS_PosLastReadTm;
  // The stored last-read time plus the summer-time offset for that time gives the local time that
  // the grid shows.
  int32_t lokal = t + GetSommerzeitOffset(vb::Variant(t));
  return TmToText(lokal);
}

void LeseErgebnis(Datenholen& d, TolvTyp& r, int32_t zeile, int32_t rc,
                  const std::string& gezeigt) {
  platform::ui::FlexGrid& grid = d.MSFlexGrid1;
  ElfSpalten(grid);
  if (rc >= 0) {
    LogZeile(d, "Fertig " + r.iername + " " + std::to_string(rc) + " Datensätze gelesen");
    d.lbstatus.SetCaption("Fertig " + r.iername);
    grid.SetTextMatrix(0, 10, "Letztes lesen");
    const int32_t t = r.HS_Datei[0].HS_PosLastReadTm;
    const std::string lokal = LetztesLesenGezeigt(r);
    const int32_t jetzt = DateVarToTm(vb::Variant(vb::Now()), false);
    // "Fehler" only when the text equals column 8 and the raw time is at least 3600 ahead of now.
    // For example, t = now + 7200 with the same text in column 8 gives "Fehler"; the same text
    // with t = now gives "Ok".
    const bool alt = lokal == grid.TextMatrix(zeile, 8) && t - jetzt >= 3600;
    grid.SetTextMatrix(zeile, 10, alt ? "Fehler" : "Ok");
    grid.SetTextMatrix(zeile, 9, std::to_string(r.HS_Datei[0].HS_PosLastRead));
    grid.SetTextMatrix(zeile, 8, gezeigt.empty() ? lokal : gezeigt);
    return;
  }
  // On failure, column 9 keeps its old value. LetzterFehler gains the collector name before it
  // goes into column 10.
  grid.SetTextMatrix(zeile, 8, LetzterFehler);
  LogZeile(d, "Fehler Datenholen " + LetzterFehler + " rc= " + std::to_string(rc));
  d.lbstatus.SetCaption(LetzterFehler + " " + r.iername);
  LetzterFehler = d.lbstatus.Caption();
  grid.SetTextMatrix(zeile, 10, "Fehler " + LetzterFehler);
}

void IerVersionSchreiben(TolvTyp& r) {
  ADO_SetTabellenFeld(adobasis, "IER", "iernr", vb::Variant(r.iernr), "SlaveVersion",
                      vb::Variant(r.SlaveVersion.substr(0, 20)), vb::Variant(false));
  // Loggers leave the depth of memory file 0 at 0: the depth stored in IER then stays.
  if (r.Speicherdauer != 0 || r.HS_Datei[0].HS_AnzDaten <= 0) return;
  // The depth is taken only when none is stored (0) and the device reported one above 0. Both the
  // record and IER get it.
  r.Speicherdauer = r.HS_Datei[0].HS_AnzDaten;
  ADO_SetTabellenFeld(adobasis, "IER", "iernr", vb::Variant(r.iernr), "Speicherdauer",
                      vb::Variant(r.Speicherdauer), vb::Variant(false));
}

void SammlerNeuLaden(TolvTyp& r) {
  int32_t nr = r.iernr;
  const vb::Variant geladen = ADO_Tolv_GetInfoAll(r, nr, true);
  if (geladen != vb::Variant(0)) {
    LogSchreiben("Fehler lesen Tolv Info All für : " + r.iername + " rc=" + vb::CStr(geladen) +
                 " Errorcode=" + LetzterFehler);
  }
}

int32_t LaufzeitFehler(const std::exception& e, const std::string& lesen, Datenholen& d, TolvTyp& r,
                       bool geoeffnet) {
  // A VbError supplies its description and number. Any other exception supplies what() and number
  // 0, which gives "...   err=0". The result is -99 in every case.
  const auto* fehler = dynamic_cast<const vb::VbError*>(&e);
  LetzterFehler = (fehler ? fehler->Description() : std::string(e.what())) +
                  "   err=" + std::to_string(fehler ? fehler->Number() : 0);
  LogSchreibenAdmin("Fehler in " + lesen + " :  " + LetzterFehler);
  if (geoeffnet) ADO_Tolv_Close(r, d.Winsock1, d.Comm1, d.lbstatus);
  return -99;
}

}  // namespace orvo
