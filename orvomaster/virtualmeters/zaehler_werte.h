#pragma once

#include <cstdint>
#include <vector>

// The per-meter working table of the virtual-meter computation, addressed by meter number
// from its lower bound on. The computation creates and fills it; the online pass reads an
// entry's measuring period and writes its trend.
namespace orvo {

// One meter's working record.
struct ZaehlerWert {
  int32_t Messperiode = 900;  // measuring period in seconds
  double Wert = 0;            // the current value of the computation
  double Trend = 0;           // the trend the online pass last computed
};

// Entry i belongs to meter ZaehlerWerteUntergrenze + i; empty until the computation makes it.
inline std::vector<ZaehlerWert> ZaehlerWerte;
inline int32_t ZaehlerWerteUntergrenze = 0;

// The entry of meter `lznr`; nullptr when the table has none for it.
ZaehlerWert* ZaehlerWertVon(int32_t lznr);

// Connects the device layer's access to this table (see devices/meter_working_table.h).
void ZaehlerWerteAnbinden();

// Empties the table, cuts the device layer's access and resets the computation's state
// (state.h).
void ResetVirtualMeterState();

}  // namespace orvo
