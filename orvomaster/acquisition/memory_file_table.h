#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"

// The memory-file list of a collector as table HS_Dateien of the basis database keeps it:
// one row per memory file, key column LTolvNr (the collector's iernr).
namespace orvo {

// Copies the collector's rows, in the order read, into HS_Datei(0, 1, ...) (number, name,
// record count, the answer columns, value count, the two commands, input offset and range;
// positions and times stay). When rows were loaded, HS_AnzDateien becomes their number and
// the entries from there up to 8 are set free (number 0, name and read command empty, info
// command "g", columns 1, 2, 3, no values, no inputs). Result: the number of rows; -2 when
// there is none (the record unchanged); -1 when the rows cannot be read. The record holds
// 12 files: rows beyond the twelfth are logged and ignored.
int32_t Quelm_HS_DateienLadenAusTbl(platform::db::Connection& connection, TolvTyp& record);

// Replaces the collector's rows with one row per entry 0 to HS_AnzDateien - 1; an empty read
// command becomes "r0" and an empty info command "g0", in the row and in the record.
// Result 0 when saved; -1 otherwise, logged as "Fehler in Quelm_HS_DateienSpeichernInTbl : ".
int32_t Quelm_HS_DateienSpeichernInTbl(platform::db::Connection& connection, TolvTyp& record);

// Creates table QuelmCfgTabelle in the DAO basis database daoBasis (nr a Long counter, then
// LTolvNr Long, CfgName Text 30, AnzEintr Long, BefNr Byte); a table that exists is left
// alone. Nothing is reported.
void Quelm_CfgTabelleErzeugen();

}  // namespace orvo
