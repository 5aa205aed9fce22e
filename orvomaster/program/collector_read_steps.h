#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/program/fetch_output.h"

// The steps that the fetch cycle's read of one collector and the online read share: the link
// test and opening, the logger's memory readout with its failure lines, the outcome in the
// collector grid and the version and memory depth in table IER.
namespace orvo {

// True while the record's link state holds "OK" in any letter case.
bool LinkOffen(const TolvTyp& r);

// Gives the grid at least 11 columns.
void ElfSpalten(platform::ui::FlexGrid& grid);

// Opens the record's link unless it is open already (then "Verbindung bereits hergestellt"
// and a pause of a second). A failed connect writes the log and mail lines, closes the
// control and gives -2; otherwise 0. `war_offen` tells whether the link was found open;
// `admin_log` adds the pause's admin log line.
int32_t LinkOeffnen(Datenholen& d, TolvTyp& r, bool& war_offen, bool admin_log);

// The slave information did not come (result `rc`): the log, mail and status lines, column 10
// of row `zeile` marked "Fehler" with the status text, and the link closed. `admin_log` adds
// the admin log line.
void SlaveinfoFehler(Datenholen& d, TolvTyp& r, int32_t zeile, int32_t rc, bool admin_log);

// The memory readout of a Tolv, Kesk or Brask logger, with its log, mail and admin lines when
// it fails; the readout's result.
int32_t LoggerLesen(Datenholen& d, TolvTyp& r, int32_t uhrzeitsetzen, int32_t& max_datensaetze);

// Columns 8 to 10 of row `zeile` after a readout with result `rc`. A successful read writes
// "Ok" (or "Fehler" when it brought no newer time than column 8 shows), the last position
// into column 9 and `gezeigt` (or, left empty, the last-read time in local time) into column
// 8; a failed one the error text.
void LeseErgebnis(Datenholen& d, TolvTyp& r, int32_t zeile, int32_t rc,
                  const std::string& gezeigt = {});

// The last-read time of memory file 0 as the grid shows it: local time, summer time added.
std::string LetztesLesenGezeigt(const TolvTyp& r);

// Loads the record anew from the basis (ADO_Tolv_GetInfoAll); a failure is logged and the
// read goes on with the record as it was.
void SammlerNeuLaden(TolvTyp& r);

// A run-time error `e` that ended the read `lesen` (its name for the admin log): its text and
// number (" err=") into LetzterFehler and the admin log, the link closed when the read opened
// it (`geoeffnet`); -99.
int32_t LaufzeitFehler(const std::exception& e, const std::string& lesen, Datenholen& d, TolvTyp& r,
                       bool geoeffnet);

// The first 20 characters of the version text into IER.SlaveVersion; a record whose memory
// depth is still 0 takes that of memory file 0 when the device reported one (above 0), which
// goes to IER.Speicherdauer; otherwise the stored depth stays.
void IerVersionSchreiben(TolvTyp& r);

}  // namespace orvo
