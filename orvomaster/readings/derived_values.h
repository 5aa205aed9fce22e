#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// Values derived from register columns of a raw table after a readout: the reading of a
// Modbus device of the type "Sinus SL", which delivers its whole part and its thousandths as
// two 32-bit registers with their 16-bit words exchanged.
namespace orvo {

// A register as the Sinus SL stores it: the value (taken as a number through its text) as
// eight hexadecimal digits, its two halves exchanged and read back as a signed 32-bit number
// (0001A2B3 reads A2B30001; a swapped FFFFFFFF is -1).
int32_t SinusSLRegister(const platform::vb::Variant& value);

// The Sinus SL reading of two registers: thousandths / 1000 + whole part.
double SinusSLWert(const platform::vb::Variant& whole, const platform::vb::Variant& thousandths);

// Writes SinusSLWert of the columns `ganz` (whole part) and `tausendstel` into column `ziel`
// of every row of memory file 0 after Tm 1720104300 (04.07.2024 14:45) whose target still
// holds 0, row by row. The three column names must be columns of the raw table `table`.
// Returns the rows written (0 when none matched); -1 when the connection is not open; -2 when
// the table or a column is unknown or the rows cannot be read (LetzterFehler); -99 after an
// error (LetzterFehler, a beep and a log line; rows written before stay written, and the next
// run goes on with the rest, whose targets are still 0).
int32_t Modbus_Sinus_SL_Berechnen(platform::db::Connection& connection, const std::string& table,
                                  const std::string& ganz, const std::string& tausendstel,
                                  const std::string& ziel);

}  // namespace orvo
