#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/meter_record.h"
#include "platform/vb/variant.h"

// Two questions the operator's panels ask of the basis database: the unit text of a tariff
// and the reading of a meter at a given time.
namespace orvo {

// The text of Ta_Einheit for tariff `TaNr` in the table Ta; "" when there is no such row or
// the unit is Null (LetzterFehler then says why, as ADO_GetTabellenFeld leaves it).
platform::vb::Variant ADO_GetTaEinheit(uint8_t& TaNr);

// The monthly reading of `meter` for the month index `TmMon` in the table vk, under the base
// tariff of its tariff group: 0 with ZStandNeu and AbleseDat of the first row found, -1 when
// there is none or the query fails. Meter number, tariff and month are bound.
int16_t ADO_GetZStandAusVk(ZaehlerTyp& meter, platform::vb::Variant& ZStandNeu,
                           std::string& AbleseDat, const platform::vb::Variant& TmMon);

// The reading of meter `LZNr` at the time `Datum`: the vk reading of the month before
// Datum's, plus the consumption the meter's data file holds from that reading's date to
// Datum (minus it when Datum lies before that date), wrapped at 10^ZStellen. The reference
// date is the vk row's reading date when it is a date, else the first day of Datum's month.
// Returns 0 with ZStand, Verbrauch and Einheit (the tariff group's base unit); -1 when Datum
// is no date; -2 when the meter cannot be loaded; -3 when no monthly reading is found, the
// data file cannot be read (ZStand 0) or a later step fails. For -2 and -3 LetzterFehler
// says why. The current meter AktZaehler is not touched.
int16_t ADO_GetZStandZumDatum(int32_t LZNr, const std::string& Datum, double& ZStand,
                              std::string& Einheit, double& Verbrauch);

}  // namespace orvo
