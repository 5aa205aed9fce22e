#pragma once

namespace platform::db::dao {
class Database;
}

// The Modbus device lists of the basis database: the device types (ModBusGeraeteListe), the
// registers of each type (ModBusGeraeteRegister) and the variable types a register holds
// (ModBusVarTypen). The schema update seeds each table right after creating it, device
// types before registers, since a register row refers to its device type's LNr, which the
// register seeder looks up by the type's name. Keys are left to the database. No seeder
// deletes rows first.
//
// Errors are not trapped: the first failing step ends the seeder with a
// platform::vb::VbError; the rows stored before it stay.
namespace orvo {

// The three device types (Typ, with empty Version, Firmware and Bemerkung).
void WriteModBusGeraeteListe(platform::db::dao::Database& db);

// The 37 registers: 30 of "Prodata2", 3 of "IEM3155", 4 of "M-7024", in that order. Each
// device type's LNr is looked up right before its rows; a type that is not found (or whose
// LNr is not a number) raises a type mismatch there, so no row of it or of the types after it
// is written.
void WriteModBusGeraeteRegister(platform::db::dao::Database& db);

// The six variable types (VarTyp, VarNr); Bemerkung stays unset.
void WriteModBusVarTypen(platform::db::dao::Database& db);

// The same seeders on the basis database daoBasis, as the schema update calls them.
void WriteModBusGeraeteListe();
void WriteModBusGeraeteRegister();
void WriteModBusVarTypen();

}  // namespace orvo
