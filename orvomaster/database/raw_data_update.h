#pragma once

#include "platform/db/connection.h"

// Bringing the raw-data database to its current layout: the bookkeeping tables MinMaxTm
// (what each raw table holds) and ZaehlerStaende (meter readings) that every raw-data
// database has beside its raw tables.
namespace orvo {

// The layout version the update brings a raw-data database to, and its stamp in Orvo.INI
// (section "OrvoMaster" & MandantNr, key "OrvoMaster", written in the computer's number
// format).
inline constexpr double kRohdatenVersion = 2.01;

// Creates MinMaxTm and ZaehlerStaende on `connection` (the raw-data connection `rohdaten`)
// when missing, with all their columns, and adds to existing ones only MaxNr, Impulse and
// Idx when they lack them. Every statement is written for the engine the connection was
// opened with; new meter readings and pulse counts are Double columns. Runs when the stamp
// is below 2.01 or `force` is set (as the start of the main window and the update form
// pass it), logs "Starte Orvo Master Update2,01" first and writes the stamp 2.01 at the end,
// also when steps failed (their errors are in LetzterFehler and, as the table operations
// report them, in the daily log).
void ADO_RohdatenbankUpdate(platform::db::Connection& connection, bool force);

}  // namespace orvo
