#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvomaster/portal/formula_meter_readings.h"
#include "orvomaster/virtualmeters/script_control.h"
#include "platform/db/connection.h"

namespace platform::ui {
class FlexGrid;
}

// The selected formula meter of the portal consumption-list window and its VBZ meter, and the
// computation of the VBZ meter's readings in passes.
namespace orvo {

struct PortalVbzAuswahl {
  int32_t AktFormelMeterID = 0;
  std::string AktFormelTxt;  // with "*" and "/"
  std::string AktVBZMeterNr;
  int32_t AktVBZMeterID = 0;  // -1: no VBZ meter found
  uint8_t AktVBZIndexTyp = 0;
  uint8_t AktVBZIndexID = 0;
  int32_t TeileTmVon = 0;
  int32_t TeileTmBis = 0;
  int32_t VBZMinTm = 0;
  int32_t VBZMaxTm = 0;
  double VBZMinWert = 0;
  double VBZMaxWert = 0;
};

// Reads the VBZ meter's span of index 1 from MandantNr's readings into `auswahl`; the last tm
// (0 without readings, negative when the read failed).
int32_t VbzSpanneLesen(platform::db::Connection& portal, PortalVbzAuswahl& auswahl);

// Selects formula meter `formel_id` (number `meter_nr`, formula as stored) of customer
// `kunden_id`: its converted formula, its VBZ meter ("VBZ " + number, -1 when missing) with
// that meter's index type and span, its parts in `teile` and the parts' common period. The result
// of the common period (negative: LetzterFehler says why).
int32_t VbzAuswahlLaden(platform::db::Connection& portal, int32_t kunden_id, int32_t formel_id,
                        const std::string& meter_nr, const std::string& formel,
                        platform::ui::FlexGrid& teile, PortalVbzAuswahl& auswahl);

// What one pass did. Fehler: the computation of the pass failed, nothing was saved.
enum class VbzDurchlauf { Berechnet, Gespeichert, ZuKurz, NichtsNeues, KeinZaehler, Fehler };

// Computes up to `durchlaeufe` passes of at most `max_viertelstunden` slots each: a pass starts
// at the later of the VBZ meter's last reading and the parts' common start and ends at the
// parts' common end; it is evaluated with the parts grid `teile`, shown through `zeigen` and,
// for a found VBZ meter, saved into MandantNr's readings (a running total continuing from the
// value stored at the last reading when the VBZ index counts up). Ends early when no formula
// meter is selected, the window is shorter than 900 s, nothing is newer ("Fehler VBZ
// speichern"), or the computation fails (a read error, a formula that does not compile, a part
// id of 0): then nothing of that pass is shown or saved, VBZMaxTm stays and a log line names
// the VBZ meter and its formula. `vor_durchlauf` runs before each pass (the window yields
// there). The last pass's outcome.
VbzDurchlauf VbzZaehlerBerechnen(platform::db::Connection& portal,
                                 const platform::ui::FlexGrid& teile, PortalVbzAuswahl& auswahl,
                                 int32_t durchlaeufe, int32_t max_viertelstunden,
                                 ScriptControl& script, FormelTabelle& tabelle,
                                 const std::function<void()>& vor_durchlauf,
                                 const std::function<void(const FormelTabelle&)>& zeigen);

}  // namespace orvo
