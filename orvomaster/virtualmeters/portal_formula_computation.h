#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/portal/formula_meter_readings.h"
#include "orvomaster/virtualmeters/script_control.h"
#include "platform/db/connection.h"

namespace platform::ui {
class FlexGrid;
}

// The computation of a portal formula meter from its parts' readings (MandantNr's readings
// table): the slot table of a window, filled from the parts grid, and the formula evaluated
// per slot through the script control.
namespace orvo {

// Fills a new slot table for [tmin, tmax] (rows 0 to (tmax − tmin) \ 900 + 1, columns 0 to
// parts + 3) from the parts grid (row 0 the header; columns 0 id, 2 factor, 3 impulse
// constant, 4 offset, 6 index type, and a column headed "meter_z_nr" naming each part's
// variable; without it part k is Z and k in two digits). `variablen` gets one name per part,
// in capitals. `schritt` tells the step reached. Negative differences of cumulative parts are
// kept and appended to LetzterFehler as "Fehler Zeile " + the reading's number; with
// `meter192`, meter 192's from 1726561810 to 1726569010 become 0. Returns the number of
// parts; -1 (the table keeps what was entered) at a part whose id is 0. Read errors throw.
int32_t FormelTabelleFuellen(platform::db::Connection& portal, const platform::ui::FlexGrid& teile,
                             int32_t tmin, int32_t tmax, FormelTabelle& tabelle,
                             std::vector<std::string>& variablen, std::string& schritt,
                             bool meter192);

// Evaluates `formel` for rows 1 to the last but one of `tabelle` into column 1: one reset,
// Z1 to Zn preset to 1, then each part's value under its variable. A formula that does not
// compile throws. A slot whose formula fails keeps 0 and the rest goes on; `fehler_tm` gets
// the tm of the first failing slot and `fehler` its error text (both untouched without).
// The number of failing slots.
int32_t FormelTabelleAuswerten(ScriptControl& script, const std::string& formel,
                               const std::vector<std::string>& variablen, FormelTabelle& tabelle,
                               int32_t& fehler_tm, std::string& fehler);

// The portal module's computation of formula meter `zaehler` (its name for messages) for
// [tmin, tmax]: (tmax − tmin) \ 900 − 1; -1 at a part whose id is 0 (nothing evaluated);
// -99 when a read fails or the formula does not compile (LetzterFehler = the error text +
// " Status = " + the step, a beep, the log line "Fehler in
// Lumio_Meter_Formelzaehler_Berechnen : "). Failing slots keep 0; LetzterFehler then names
// the meter and the first failing slot's time, logged once the same way.
int32_t Lumio_Meter_Formelzaehler_Berechnen(platform::db::Connection& portal,
                                            const platform::ui::FlexGrid& teile, int32_t tmin,
                                            int32_t tmax, const std::string& formel,
                                            ScriptControl& script, FormelTabelle& tabelle,
                                            const std::string& zaehler);

// The form's own evaluation for one view: fills `ausgabe` with the slot table (no header row,
// every cell in the general number format). A part id of 0 leaves `ausgabe` as it was; errors
// go to LetzterFehler and, with detailed logging, the line "Fehler in BerechneFormelzaehler : ".
void BerechneFormelzaehler(platform::db::Connection& portal, const platform::ui::FlexGrid& teile,
                           platform::ui::FlexGrid& ausgabe, int32_t tm_von, int32_t tm_bis,
                           const std::string& formel, ScriptControl& script);

}  // namespace orvo
