/*
 * Looks up the working table by meter number and connects it to the device layer through two
 * lambdas that find the entry at call time. ResetVirtualMeterState undoes the connection and the
 * computation's flags.
 */
#include "orvomaster/virtualmeters/zaehler_werte.h"

#include "orvomaster/devices/meter_working_table.h"
#include "orvomaster/virtualmeters/state.h"

namespace orvo {

ZaehlerWert* ZaehlerWertVon(int32_t lznr) {
  // The index is computed in 64 bits so that lznr minus the bound cannot overflow. With bound 100
  // and three entries, only meters 100 to 102 hit.
  const int64_t index = static_cast<int64_t>(lznr) - ZaehlerWerteUntergrenze;
  if (index < 0 || index >= static_cast<int64_t>(ZaehlerWerte.size())) return nullptr;
  return &ZaehlerWerte[static_cast<size_t>(index)];
}

void ZaehlerWerteAnbinden() {
  MeterWorkingTable& access = ZaehlerWerteZugang();
  access.period = [](int32_t lznr) -> std::optional<int32_t> {
    const ZaehlerWert* entry = ZaehlerWertVon(lznr);
    if (entry == nullptr) return std::nullopt;
    return entry->Messperiode;
  };
  access.set_trend = [](int32_t lznr, double trend) {
    ZaehlerWert* entry = ZaehlerWertVon(lznr);
    if (entry == nullptr) return false;
    entry->Trend = trend;
    return true;
  };
}

void ResetVirtualMeterState() {
  ZaehlerWerte.clear();
  ZaehlerWerteUntergrenze = 0;
  // A default MeterWorkingTable has no callables, which cuts the connection ZaehlerWerteAnbinden
  // made.
  ZaehlerWerteZugang() = MeterWorkingTable{};
  AlleBerechnenAbbrechen = 0;
  VbzBerechnungBelegt = false;
  VbzEreignisseHook = nullptr;
}

}  // namespace orvo
