#pragma once

#include <string>

// Setting up the databases of a new Mandant.
namespace orvo {

// The files a Mandant's database folder receives.
inline constexpr char kNeueBasisDatei[] = "basis.mdb";
inline constexpr char kNeueRohdatenDatei[] = "Rohdaten.mdb";
// The template of the Quelm stations' online-log day files, in the Mandant's log folder.
inline constexpr char kQuelmLogVorlage[] = "QuelmLog.mdb";

// Writes the databases of a new Mandant into its database folder `folder` (a stored path,
// "\" allowed): basis.mdb with the shipped tables of basis_template.h, and an empty
// Rohdaten.mdb, whose tables the raw-data update creates at the first start. Both are SQLite
// files, the embedded engine's databases; the schema update brings basis.mdb to the current
// layout at the first start.
//
// Existing files are never overwritten: raises VbError 58 when either file exists (its name
// compared without regard to case, as the program finds it) and 76 when the folder is
// missing; nothing is written then. Each file is built under a temporary name and put in
// place only when complete, so a failure leaves neither a half-built file nor a temporary one.
// The basis tables are made in one transaction of DAO's default workspace: call it while no
// transaction is pending there (else 3003).
//
// A folder named "DB" and the Mandant's digits (as the program names it) also gets the
// Mandant's log folder "LOG" + digits with the template QuelmLog.mdb (NeueQuelmLogVorlage),
// before the databases are written.
void NeueMandantDatenbanken(const std::string& folder);

// Writes QuelmLog.mdb, the template of the Quelm online-log day files (table Online: Tm
// INTEGER, msg TEXT), into the log folder "LOG" + `mandant` of the database folder `folder`,
// making that folder when missing. An existing template is kept. 76 when `folder` is missing.
void NeueQuelmLogVorlage(const std::string& folder, const std::string& mandant);

// The Mandant of a database folder named "DB" and digits ("...\DB001" gives "001"); "" for
// any other name.
std::string MandantDesDatenbankordners(const std::string& folder);

// Writes an empty database `name` (a file name without a folder) into the database folder
// `folder`: an SQLite file without tables, for a DB number whose settings name a file of the
// embedded engine, such as the readings or the export database. The same rules as above: 58
// when a file of that name exists, 76 when the folder is missing, and 52 for an empty name or
// one that holds a folder; the file appears only when complete.
void NeueLeereDatenbank(const std::string& folder, const std::string& name);

}  // namespace orvo
