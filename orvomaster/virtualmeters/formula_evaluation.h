#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/value_array.h"
#include "orvomaster/virtualmeters/script_control.h"

// The quarter-hour evaluation of a virtual meter's formula over a data array whose column k
// (1 .. n) holds the k-th part's value of each slot; column 0 receives the result.
namespace orvo {

// Fills column 0 of slots 1 .. last (slot 0, the base slot, is never evaluated) with the
// formula's value, Zk being column k of the slot (k written without leading zeros; a reference
// to no column counts 0). Yields once per slot. A slot whose evaluation fails (division by
// zero, overflow, an argument outside a function's domain) keeps what it held: its error text
// goes to LetzterFehler and, with "AdminLog" on the command line, to the daily log as
// "Fehler in VBZ_DatenArrayBerechnen : " and the text. A formula that does not compile
// evaluates no slot: its text goes to LetzterFehler and one line to the log.
void VBZ_DatenArrayBerechnen(ScriptControl& ScriptControl1, WerteFeld& Daten,
                             const std::string& FormelTxt);

// Checks that the formula of virtual meter `lznr` compiles. False: LetzterFehler names the meter
// and the cause, and the daily log gets it as "Fehler VBZ Formel : " and the text (whatever the
// command line holds).
bool VbzFormelPruefen(ScriptControl& ScriptControl1, const std::string& FormelTxt, int32_t lznr);

// "AdminLog" on the command line (in this letter case, anywhere).
bool VbzAdminLog();

}  // namespace orvo
