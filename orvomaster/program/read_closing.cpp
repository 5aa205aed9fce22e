/*
 * Ends a collector read on its still open link. LeseAbschluss optionally sets the device clock
 * and, only for a data read of a "Quelm" station, hands over to StationsTag, which initialises
 * opening hours and optimisation, reads today's hours and may send the night restart. It then
 * either hands the record to the selected collector AktTolv or closes a link the read opened.
 * NeustartFaellig decides the restart in both places it is asked. LinkNachFehlerSchliessen is the
 * error path, which closes the link and drops any exception that closing raises.
 */
#include "orvomaster/program/read_closing.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/clock_setting.h"
#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/devices/quelm_online_info.h"
#include "orvomaster/devices/quelm_triggers.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::CStr;

// The B2 and B5 result of a station whose both initialisations were acknowledged.
constexpr int32_t kInitBeideOk = 11;

// Reads vb::Now on every call, so the two calls in StationsTag can give different hours if the
// clock passes 21:00 or 9:00 between them.
int AktuelleStunde() { return platform::vb::Hour(platform::vb::Now()); }

// Opening hours and optimisation initialised, today's hours read and reported, and the night
// restart of node 7501.
void StationsTag(Datenholen& d, TolvTyp& record) {
  const std::string& name = record.iername;
  const int32_t init = Quelm_InitOeffnungszeitUndOptimierung(d.Winsock1, d.Comm1, record);
  // Any other result is reported as a failure, for example 1 when the station refuses only B5.
  if (init == kInitBeideOk) {
    LogZeile(d, name + " Init Öffnungszeiten Ok ");
    MailZeile(d, name + " Init Öffnungszeiten Ok ");
  } else {
    LogZeile(d, name + " FEHLER Init Öffnungszeiten: " + record.MsgRead);
    MailZeile(d, name + "FEHLER Init Öffnungszeiten");
  }
  // A non-zero result skips both the restart and the hours report; the init report before it has
  // already been written.
  if (Quelm_OeffnungszeitenLesen(d.Winsock1, d.Comm1, record) != 0) {
    MailZeile(d, name + " FEHLER lese Öffnungszeit Heute");
    return;
  }
  // The restart is sent before the hours are reported, and the mail line for it is decided by a
  // second, separate check further down.
  if (NeustartFaellig(record, AktuelleStunde())) Quelm_B1Senden(d.Winsock1, d.Comm1, record);
  int32_t von = record.OeffnungVonTm;
  int32_t bis = record.OeffnungBisTm;
  const std::string text =
      record.KNOTENADR.str() + " :  Geöffnet von " + TmToText(von) + "   bis   " + TmToText(bis);
  LogSchreiben(text);
  LogZeile(d, text);
  MailZeile(d, text);
  if (NeustartFaellig(record, AktuelleStunde())) MailZeile(d, "Neustart ausgeführt ");
}

}  // namespace

void LinkNachFehlerSchliessen(Datenholen& d, TolvTyp& record) {
  try {
    // Only exceptions derived from std::exception are swallowed here.
    ADO_Tolv_Close(record, d.Winsock1, d.Comm1, d.lbstatus);
  } catch (const std::exception&) {
  }
}

bool NeustartFaellig(const TolvTyp& record, int stunde) {
  // Example: hour 20 gives false, 21 gives true, 8 gives true and 9 gives false, always for node
  // 7501 only.
  return platform::vb::Val(record.KNOTENADR.str()) == 7501 && (stunde > 20 || stunde < 9);
}

void LeseAbschluss(Datenholen& d, TolvTyp& record, int32_t uhrzeitsetzen, bool link_war_offen,
                   LeseArt art) {
  const std::string& name = record.iername;
  // Any value other than 1 skips both the clock and the day set-up and goes straight to the link
  // handling.
  if (uhrzeitsetzen == 1) {
    const platform::vb::Variant rc = ADO_Tolv_UhrzeitSetzen(d.Winsock1, d.Comm1, record);
    if (rc == platform::vb::Variant(0)) {
      LogZeile(d, name + " Uhrzeit setzen Ok ");
      MailZeile(d, name + " Uhrzeit setzen Ok ");
    } else {
      LogZeile(d, name + " Fehler Uhrzeit setzen rc= " + CStr(rc) + "  " + LetzterFehler);
      MailZeile(d, name + " FEHLER Uhrzeit setzen Ok ");
    }
    if (art == LeseArt::kDatenholen && record.IERTyp == "Quelm") StationsTag(d, record);
  }

  // InStr finds "OK" anywhere in the upper-cased status. AktTolv then receives a copy of the
  // record and the link stays open.
  if (AktTolv.iernr == record.iernr &&
      platform::vb::InStr(platform::vb::UCase(AktTolv.Status.str()), "OK") > 0) {
    AktTolv = record;
    d.lbstatus.SetCaption("Verbindung zu " + record.KNOTENADR.str() + " nicht unterbrochen");
  } else if (!link_war_offen) {
    ADO_Tolv_Close(record, d.Winsock1, d.Comm1, d.lbstatus);
  }
  // The hook may be empty, and then nothing is hidden.
  if (d.ModemFrameAus) d.ModemFrameAus();
  if (art == LeseArt::kDatenholen) LogSchreibenAdmin("txtMasterMail = " + d.txtMasterMail);
}

}  // namespace orvo
