#pragma once

namespace platform::db::dao {
class Database;
}

// The fixed lists the schema update gives the small reference tables of the basis
// database: meter types by level, grid levels, output types of Quelm stations, seasons, user
// types, building types and the device type of one installation. Each seeder opens its table
// as a dynaset, adds its rows in the order listed in the .cpp and closes it; the autoincrement
// keys are left to the database, so a new table numbers its rows 1, 2, 3 ... in that order.
// No seeder deletes rows first. The update run decides when each is called (most only right
// after creating their table), which keeps a second run from adding duplicates.
//
// Errors are not trapped: the first failing step (a table or column missing, a value
// refused) ends the seeder with a platform::vb::VbError; the rows stored before it stay.
namespace orvo {

// zaehlertypen: the six meter levels (TypName, Stufe), written only when the table holds no
// row at all; a table with any row is left as it is.
void WriteZaehlertypen(platform::db::dao::Database& db);

// NetzEbenen: the six grid levels (NE_Kurz, NE_Lang).
void WriteNetzEbenen(platform::db::dao::Database& db);

// AusgangTypen: the seven output types of Quelm stations (Quelm_Typ, Name, Erklaerung).
void WriteAusgangTypen(platform::db::dao::Database& db);

// HLZ_Jahreszeiten: the five seasons (Nr from 0, Jahreszeit); winter has a row at each end
// of the year.
void WriteHLZJahreszeiten(platform::db::dao::Database& db);

// BenutzerTypen: the four user types (TypNr, Typ).
void WriteBenutzerTypen(platform::db::dao::Database& db);

// GebaudeTypen: the seven building types (GebTypNr, GebTyp).
void WriteGebaudeTypen(platform::db::dao::Database& db);

// IETypen: the one device type Nr 7 "HTML Master Hurvin", added even when a row with Nr 7
// exists.
void WriteIETypen(platform::db::dao::Database& db);

// The same seeders on the basis database daoBasis, as the schema update calls them.
void WriteZaehlertypen();
void WriteNetzEbenen();
void WriteAusgangTypen();
void WriteHLZJahreszeiten();
void WriteBenutzerTypen();
void WriteGebaudeTypen();
void WriteIETypen();

}  // namespace orvo
