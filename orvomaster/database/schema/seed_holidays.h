#pragma once

namespace platform::db::dao {
class Database;
}
namespace platform::vb {
class Variant;
}

// The holiday calendar of the basis database: the public holidays (Feiertage), the federal
// states with their holiday numbers (BundesLaender), one row per state and holiday
// (FeierTgBuLa) and the date of every holiday per year (FeiertageDatum). Names, flags and
// dates come from the yearly list of foundation/holidays.h, whose positions are the holiday
// numbers FTgNr. The schema update fills all four in the run that creates Feiertage.
//
// Errors are not trapped: the first failing step ends the seeder with a
// platform::vb::VbError; the rows stored before it stay.
namespace orvo {

// Empties Feiertage and writes one row per public holiday of the list, in list order:
// FTgNr (the position), Tag (the name) and Typ1 (1 for a holiday of every state, else 0).
// The list of the current year is used; only names and flags are taken from it.
void WriteFeiertage(platform::db::dao::Database& db);

// Adds the 20 state rows (BuLaKurz, BuLa, FTgTxt): FTgTxt is the nationwide list
// "9;11;12;14;15;25;26;28;29;" followed by the state's own holiday numbers.
void WriteBundesLaender(platform::db::dao::Database& db);

// Empties FeierTgBuLa and rebuilds it from the state rows found in BundesLaender: for each
// state in table order one row (BuLNr, FTgNr) per number of its FTgTxt, in text order. A
// state without an FTgTxt gets no row.
void WriteFeierTgBuLa(platform::db::dao::Database& db);

// Replaces the rows of year `jahr` (a number or a text holding one, read like Val) in
// FeiertageDatum: one row per Feiertage row, in table order, with FTgNr, Datum (its date in
// that year), Jahr and JulDat (days since 01.01.1900). A year whose value is 0 (also a text
// without a number, Null or Empty) does nothing. A Feiertage row whose FTgNr lies outside the
// list raises error 9 and ends the filling there.
void WriteFeiertageDatum(platform::db::dao::Database& db, const platform::vb::Variant& jahr);

// The same seeders on the basis database daoBasis, as the schema update calls them.
void WriteFeiertage();
void WriteBundesLaender();
void WriteFeierTgBuLa();
void WriteFeiertageDatum(const platform::vb::Variant& jahr);

}  // namespace orvo
