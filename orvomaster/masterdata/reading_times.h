#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orvomaster/foundation/grid_result_fill.h"
#include "platform/db/connection.h"

// The newest reading time of a collector's meters per tariff (table zaehlerstaende with
// Zaehler), as the single-collector panel lists them, and the rule by which an input takes
// one of those times as its last-read time.
namespace orvo {

// One row of the list: a meter's input number, the tariff and the newest reading time under it.
struct Lesezeit {
  int32_t eingang = 0;
  int32_t tarif = 0;
  int32_t tm = 0;
};

// Reads, on `connection`, one row per meter of the collector `zquelle` (Zaehler.ZQUELLE, bound
// as a value) and tariff with at least one reading, ordered by input number. The columns are
// lznr, ZQUELLE, Eingang, LZNR, Tm (the newest reading time) and Tarif. False when the list
// cannot be read: LetzterFehler holds why ("Keine Verbindung zur Datenbank" for a closed
// connection).
bool LetzteLesezeitenLesen(platform::db::Connection& connection, const std::string& zquelle,
                           GridQueryResult& result);

// The rows of such a result (columns Eingang, Tm and Tarif). A value that is no number raises
// the conversion's error.
std::vector<Lesezeit> Lesezeiten(const GridQueryResult& result);

// The last-read time each input takes from `rows`: the time of the row of the input's own
// tariff, `tarifDesEingangs`(input), the series its counter data file continues. An input
// without a row of its tariff, or with a number outside 0 to `hoechsterEingang`, is left out
// (it keeps the time it had).
std::map<int32_t, int32_t> LesezeitenDerEingaenge(
    const std::vector<Lesezeit>& rows, int32_t hoechsterEingang,
    const std::function<int32_t(int32_t eingang)>& tarifDesEingangs);

}  // namespace orvo
