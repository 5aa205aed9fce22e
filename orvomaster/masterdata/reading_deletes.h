#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/meter_record.h"
#include "platform/db/connection.h"

// Deleting the readings of listed meters from the basis database's table zaehlerstaende (the
// meter list panel's "Alle ZStände löschen" and "ZStände löschen ab").
namespace orvo {

// One meter row of the list: its row number in the grid and its meter number.
struct LoeschZeile {
  int32_t zeile = 0;
  int32_t lznr = 0;
};

// What one delete run does: the meter rows, in the order they are worked, and with `abTm`
// only the readings after `grenzeTm` (a reading at exactly that Tm stays). `knotenAdr` and
// `datumText` (the limit as the operator typed it) go into the log lines.
struct ZStandLoeschung {
  std::vector<LoeschZeile> zeilen;
  bool abTm = false;
  int32_t grenzeTm = 0;
  std::string knotenAdr;
  std::string datumText;
};

// Deletes the readings of every row with a meter number other than 0 on `conn`, all rows in
// one transaction: either every delete of the run stays or none. Before each row the event
// loop runs once, then the meter is loaded and `vorZeile` gets the row and the meter (for the
// status text). After the commit one line per row goes to the daily log, "<node> E<row>
// (lznr=<n>) aus Tbl Zählerstände gelöscht. (in <s>s)" (with "  ab <date>" for `abTm`), s the
// seconds from the start to that row's delete (monotonic clock). The busy flag Beschaeftigt
// is held for the run, and a run is refused while it is set.
//
// Result: 0 done, `sekunden` the whole run's time; -1 the connection is not open; -2 a
// statement failed (all rolled back, nothing logged); -3 refused while busy. The reason is in
// LetzterFehler.
int16_t ZaehlerstaendeLoeschen(
    platform::db::Connection& conn, const ZStandLoeschung& auftrag,
    const std::function<void(int32_t zeile, const ZaehlerTyp&)>& vorZeile, double& sekunden);

}  // namespace orvo
