#pragma once

#include <cstdint>

#include "platform/db/connection.h"

// Rounding and marking the rows of the central station Z2520 that are not yet examined
// (Fehler Null) or to be examined again (Fehler -1), of memory file 0 and later than one hour
// before 1.1.2023:
//  1. E010 to E034 of these rows are rounded to three decimals (a part beyond the third
//     decimal of at least 0.00045 rounds up).
//  2. In Tm order, each of these rows but the first is compared with the row before it: when
//     one of E010 to E034 fell by more than one thousandth, Fehler becomes 99, else 0. A
//     Null value on either side is no fall. The first row keeps its mark.
// Result: the number of rows marked 99; -1 when a rounding statement failed (for example
// without table Z2520): then nothing is marked, LetzterFehler holds the error text and the
// daily log the line "Fehler in Z2520_WerteRunden : " and the text. A failing mark is passed
// over. Yields to the event loop after each statement and row.
namespace orvo {

int32_t Z2520_WerteRunden(platform::db::Connection& connection);

}  // namespace orvo
