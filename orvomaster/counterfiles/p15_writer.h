#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QLabel;

// Appending samples to the ring of a 15-minute series and keeping its header current.
namespace orvo {

// One sample: the Tm of the period's end (0: empty), the period length in seconds, the value
// (a counter reading when differences are written).
struct Probe15p {
  double Tm = 0;
  double Laenge = 0;
  double Wert = 0;
};

// Writes the samples later than the file's newest Tm into the slots after PosNeu (the ring
// wraps to slot 0), values rounded to whole numbers; with `differenzen` each value is the
// rise over the last counter reading (LetzterWert; 0 for the first, or when the counter went
// back). A negative value is stored as 0 except in a meter's ".15p" file. A Tm of 0 from
// index 3 on ends the array. The samples are on disk before the header (PosNeu, Back, the
// newest time, LetzterWert, TmNeu) names them. 0 done or nothing to write; the header
// reader's code; -1 a write failed or the file is busy (LetzterFehler).
int32_t RB_15pWerteSchreiben(const std::string& pfad, const std::vector<Probe15p>& proben,
                             bool differenzen);

// Writes each active input c (aktiv[c] above 0) of a device table (rows of [Tm, value of
// input 1, ...]; rows with Tm 0 are left out) into the input's 15-minute series of the station
// named by the last four characters of `geraet`. `status` (may be null) shows the progress.
// Negative values become 0. The result of the last file written, 0 when none was; failures
// are logged and the other inputs still written.
int32_t RBwritepeakdatenArrayIER(const std::string& basis, const std::string& geraet,
                                 const std::vector<std::vector<double>>& tabelle,
                                 const std::vector<double>& aktiv, QLabel* status,
                                 bool differenzen);

}  // namespace orvo
