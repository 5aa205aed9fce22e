#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"

// Creating the raw tables of the raw-data database: one table per collector, named by its
// iername, on every engine, and on MySQL (engine 5) also the shared table of the Mandant,
// "Lumio_Rohdaten_" + MandantNr. Columns are added one by one through AddFieldToTable, so an
// existing table grows to the collector's current number of inputs and keeps its rows.
namespace orvo {

// Creates the raw table of `record` (iername) on `connection` with NR, DateiNr, DT, Tm,
// SatzNr, E001 to E<AnzEing>, the slot fields, MEZ and Databox_ID, or extends an existing one
// by the columns it lacks. The engine is the raw-data database's (rohdatenTyp); DBTypBasis
// takes its value. `count` is not used (the value columns follow AnzEing on every engine).
// For the central stations and other families beyond Tolv, Kesk and Brask the column after
// the last input is probed and dropped again, but only while it holds no value.
// Result 0 the table is there with its columns; -1 iername empty or no plain raw-table name
// (IsRawTableName), or the probe column could not be added; -2 the table could not be
// created or extended (LetzterFehler says why).
int16_t ADO_CreateTolvTabelle(platform::db::Connection& connection, TolvTyp& record, int32_t count);

// Creates the Mandant table "Lumio_Rohdaten_" + `suffix` with NR, Databox_ID, DateiNr, DT, Tm,
// SatzNr (indexed where the layout says so), E001 to E<count> (at least E064), the slot
// fields, MEZ and HS_Nr; an existing table is left as it is. Errors of single steps are kept
// in LetzterFehler and the work goes on. Result 0, or -1 for an empty suffix or one that
// makes no plain table name.
int16_t ADO_CreateLumioRohdatenTabelle(platform::db::Connection& connection,
                                       const std::string& suffix, int32_t count);

}  // namespace orvo
