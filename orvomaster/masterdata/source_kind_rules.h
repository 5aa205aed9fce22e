#pragma once

#include <cstdint>
#include <functional>

#include "orvomaster/counterfiles/meter_record.h"
#include "orvomaster/masterdata/load_steps.h"
#include "platform/vb/variant.h"

// The source-kind rules that both meter loaders apply alike (meter_load_ado.cpp and
// meter_load_dao.cpp hold the order and the rules where they differ).
namespace orvo {

// Reads a column of the meter's row by name.
using ColumnReader = std::function<platform::vb::Variant(const char*)>;

// `tarifgruppe` in capitals contains "GAS".
bool IsGas(const ZaehlerTyp& meter);

// The meter's own file: `DateiStation` := station, `DateiEingang` := the meter number.
void UsePerMeterFile(ZaehlerTyp& meter, int32_t station);

// The tariff-list rule: ZQuelle begins with "Z", the Mandant is 6500, 3100 or 3300, or the
// storage model has bit 2 (the value 2) set.
bool TariffListRuleApplies(const ZaehlerTyp& meter);

// "M-Bus": the RB6 file, measured tariff and tariff from MBIndex, MBZStand.
void ApplyMBusRule(ZaehlerTyp& meter, const LoadSteps& steps, const ColumnReader& column);

// "VBZ": the tariff lists (DAO), the RB6 file (the per-meter 15-minute file for the Mandants
// 8150 and 600), the first listed tariff; for gas a tariff 1 becomes the first field of the
// column tarif.
void ApplyVbzRule(ZaehlerTyp& meter, const LoadSteps& steps, const ColumnReader& column);

// A removed meter ("Ausgebaut") while bit 2 of the storage model is clear: the per-meter
// 15-minute file, tariff 0.
bool RemovedRuleApplies(const ZaehlerTyp& meter);
void ApplyRemovedRule(ZaehlerTyp& meter);

}  // namespace orvo
