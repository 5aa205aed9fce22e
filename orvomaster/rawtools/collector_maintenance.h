#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// The collector maintenance on the raw tables: resetting a collector's raw table to a time
// (optionally leaving one first record there), cutting the rows before a time, the one-off
// repair of the quarter hour at the summer-time switch of 31.10.2021 (Mandant 8210), and on a
// reset that the operator extends to the meters, the meters' counter files and their portal
// readings. Each function works on one collector and reports a failure by false with the reason
// in LetzterFehler, so that the caller logs it, names the collector and goes on with the next.
// Table names are resolved against the database (raw_table.h); every value is bound.
namespace orvo {

// The newest Tm the repair looks at: 31.10.2021 02:15:00.
inline constexpr int32_t kReparaturTm = 1635645600 + 900;

// In one transaction on `rohdaten`: deletes the rows of collector `name` after `ruecksetzTm`
// and, with `ersterDatensatz` and no row left at that time, adds the first record (DateiNr 0,
// SatzNr 0, Tm `ruecksetzTm`, DT `datum`, and the collector's `databox`, a column the raw
// tables require). On failure nothing is changed.
bool RohtabelleRuecksetzen(platform::db::Connection& rohdaten, const std::string& name,
                           int32_t ruecksetzTm, const platform::vb::Variant& datum,
                           bool ersterDatensatz, int32_t databox = 0);

// Deletes the rows of collector `name` before `tm` (rows at `tm` stay).
bool RohtabelleLoeschenVor(platform::db::Connection& rohdaten, const std::string& name, int32_t tm);

// Empties MINMAXTM (every collector's read bookkeeping).
bool MinMaxTmLeeren(platform::db::Connection& rohdaten);

// The repair of collector `name`: of memory file 0 the newest row at or before kReparaturTm
// gives its input values E0.. to the row just before it by Tm. Logs the table's name and the
// statement in the daily log. A table without two such rows is left alone (true).
bool Reparatur8210(platform::db::Connection& rohdaten, const std::string& name);

// Resets the counter files of the meters on the inputs of `element` to `ruecksetzTm`, as the
// reset of the listed meters does: an RB6 file (".orvo") and a 15-minute series ("A015P")
// each keep their ".sav" copy. The data file of every meter that failed goes into `fehler`.
void ZaehlerDateienRuecksetzen(const TolvTyp& element, int32_t ruecksetzTm,
                               std::vector<std::string>& fehler);

// In one transaction on adoExport: deletes the readings after `ruecksetzTm` (a
// local Tm; the portal counts UTC, one hour less) of the meters on the inputs of `elemente`
// in customer `mandant`'s readings table. A meter that the portal does not know is passed
// over. On failure nothing is deleted.
bool PortalZaehlerstaendeLoeschen(const std::string& mandant,
                                  const std::vector<const TolvTyp*>& elemente, int32_t ruecksetzTm);

// The summer-to-winter shift of collector `name`, in one transaction: its rows from `ab` on
// whose MEZ is not 2, walked in store order (NR), each moved back by 3600 s (DT with it, MEZ 2)
// when it is the collector's first or its Tm lies after `letzterTm`, the new Tm of the row
// moved last (carried over from collector to collector); then its MINMAXTM rows deleted. The
// number of rows moved, or -1 with everything rolled back and the reason in LetzterFehler.
// While a block of raw rows is open (RohdatenBloeckeOffen) it is refused: -1 with
// "Rohdatenimport läuft bereits" and nothing changed.
int32_t SommerAufWinterVerschieben(platform::db::Connection& rohdaten, const std::string& name,
                                   int32_t ab, int32_t& letzterTm);

// Deletes the MINMAXTM rows of collector `name`.
bool MinMaxTmLoeschen(platform::db::Connection& rohdaten, const std::string& name);

// Resets the counter files (".orvo") of the meters on the inputs of `element` to `tm` (each
// keeping its ".sav" copy); 15-minute files and table sources are left alone, a failing reset
// is passed over. `status` gets index + " Zurücksetzen" + the meter's data file first.
void ZaehlerDateienAufTmRuecksetzen(const TolvTyp& element, int32_t tm, const std::string& index,
                                    const std::function<void(const std::string&)>& status);

// The closing message of a run in which collectors failed; "" when none did.
std::string FehlerMeldung(const std::vector<std::string>& namen);

}  // namespace orvo
