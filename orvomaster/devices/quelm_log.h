#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/quelm_mp.h"

// The online log of the Quelm stations: one small database per station and day in the log
// folder (DBPath, "LOG", MandantNr), each a copy of the template "QuelmLog.mdb" installed there
// with the Mandant (table Online: Tm, msg), with one row per G9 read. The program never makes
// the template: without it no row is written.
namespace orvo {

// The template every day file is copied from.
std::string QuelmOnlineLogVorlage();

// The day file of station `node` (the four characters as stored) for the station's local date
// of `tm`: the log folder, "\QuelmOnline", node, "_", the date as "yyyymmdd", ".mdb". A node
// that cannot stand in a file name (empty, "/", "\" or "..") gives "", logged.
void Quelm_OnlineLogDateiName(std::string& name, int32_t& tm, const std::string& node);

// Writes the row (mp.Tm, answer) into the day file `file_name` through the connection
// QuelmOnlineLogVerbindung, which stays open for the next row. A file other than the last one
// switches the connection: the day file is made from the template only when missing (so rows
// written earlier survive), and faults while switching, opening and writing are ignored; for
// the same file they raise VbError. Both values are bound, so any answer text keeps its row.
// An empty name writes nothing.
void Quelm_OnlineLogSchreiben(const std::string& file_name, const std::string& answer,
                              const QuelmMPTyp& mp);

}  // namespace orvo
