#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// The export of the basis database's formula meters into the portal database on this machine
// (local_portal_login.h), where they become arithmetic meters: each exported meter's portal
// row gets its formula in the portal's notation and the meter type 3, and its list of parts
// is written anew. One portal connection serves the whole export, and each meter's change
// (its row, the removal of its old parts, its new parts) is one transaction: a meter whose
// change fails keeps its old formula and parts. Formulas and ids are bound as parameters.
namespace orvo {

// The formula in the portal's notation: "*" becomes "x", "/" becomes "÷" and Z1 to Z9 become
// Z01 to Z09 (Z10 and above are not meant: meters with ten parts or more are not exported).
std::string FormelPortalSchreibweise(std::string formel);

// Exports every formula meter with at least one and fewer than ten parts read through
// `basis`. A meter without formula or without portal meter id is passed over with a log
// line. 0 done (also for no formula meter); -1 nothing done: the formula list cannot be read
// or the portal cannot be reached (log line "Fehler Lumio_OnlineExportSQL_in_Txt No: Connext
// Lumio " and the reason); -99 an error ended it ("Fehler in Lumio_Import_VBZ_Formel : " and
// the text in the log, a beep): the meter at hand keeps its old state, the meters before it
// keep their new one.
int32_t Lumio_Import_VBZ_Formel(platform::db::Connection& basis);

// Writes the parts of the formula meter with portal meter id `meterId` (read through `basis`,
// each part's portal id from its own meter row) into the portal's part list, each as "Z" and
// its line number in two digits, in one
// transaction on a portal connection of its own. 0 done; -1 the parts cannot be read or the
// portal cannot be reached; -99 an error ("Fehler in Lumio_Import_VBZ_aritmetic_Zaehler : "
// and the text in the log): nothing of the call stays.
int32_t Lumio_Import_VBZ_aritmetic_Zaehler(platform::db::Connection& basis, int32_t meterId);

}  // namespace orvo
