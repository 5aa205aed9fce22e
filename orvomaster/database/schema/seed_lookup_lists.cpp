/*
 * Fills the basis database's small reference tables from fixed in-file row lists. Each seeder
 * opens one table by name, passes every row of its list in order to AddSeedRow as
 * column-name/value pairs, then closes the recordset. The seasons, user-type and building-type
 * lists share the same shape and go through one helper, which takes their table and column names.
 * Only the meter-type seeder checks first whether its table is empty. The argument-free overloads
 * run the same seeders on the global daoBasis.
 */
#include "orvomaster/database/schema/seed_lookup_lists.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "orvomaster/database/schema/seed_rows.h"
#include "orvomaster/database/state.h"
#include "platform/db/dao_database.h"

namespace orvo {
namespace {

using platform::db::dao::Database;
using platform::db::dao::Recordset;
using platform::vb::Variant;

// A meter level and its name.
struct ZaehlerTyp {
  int16_t stufe;
  std::string_view typ_name;
};
// Stufe runs 1 to 6 in list order, so on a new table each key matches its Stufe.
constexpr ZaehlerTyp kZaehlertypen[] = {
    {1, "EVU-Zähler"},     {2, "Interner Hauptzähler"}, {3, "Feldzähler"},
    {4, "Zwischenzähler"}, {5, "Unterzähler"},          {6, "Maschinenzähler"},
};

// A grid level: short and long name.
struct NetzEbene {
  std::string_view kurz;
  std::string_view lang;
};
constexpr NetzEbene kNetzEbenen[] = {
    {"HÖS", "Umspannung Höchst/Hochspannung"},
    {"HS", "Hochspannung"},
    {"HS/MS", "Umspannung Hoch/Mittelspannung"},
    {"MS", "Mittelspannung"},
    {"MS/NS", "Umspannung Mittelspannung/Niederspannung"},
    {"NS", "Niederspannung"},
};

// The output-type codes are not all single bits: two rows share 16 and the last is 63.
struct AusgangTyp {
  // Written as Variant::Byte; every code in the list, up to 64, fits in one byte.
  uint8_t quelm_typ;
  std::string_view name;
  std::string_view erklaerung;
};
// The two rows with code 16 differ only in text and key: on a new table they get keys 3 and 5 from
// their place in this list.
constexpr AusgangTyp kAusgangTypen[] = {
    {64, "Verknüfung mit Öffnungszeiten (Vor und Nachlaufzeiten werden berücksichtigt)", ""},
    {32, "Verknüfung mit Schaltprogramm.", ""},
    {16, "Verknüfung mit Öffnungszeiten und einem Digital-Eingang",
     "Der Ausgang wird während der Öffnungszeit auf High geschaltet, wenn der Eingang X auf "
     "High-Signal steht. "},
    {4, "Verknüfung mit Öffnungszeiten und einem Analog-Eingang",
     "Der Ausgang wird während der Öffnungszeit auf High geschaltet, wenn der Analog-Eingang "
     "zwischen Min und Max-Wert steht."},
    {16, "Verknüfung nur mit Analog-Eingang",
     "Der Ausgang wird auf High geschaltet, wenn der Analog-Eingang x zwischen Min und "
     "Max-Wert steht."},
    {2, "Verknüfung mit einem Digital-Eingang",
     "Der Ausgang wird High geschaltet, wenn der Eingang X auf High-Signal steht."},
    {63, "Verknüfung mit Öffnungszeiten und mit einem Eingang(X) AND und einem Eingang(Y) Or.",
     "Der Ausgang wird während der Öffnungszeit auf High geschaltet, wenn der Eingang X auf "
     "High-Signal steht. Oder der Eing y High steht."},
};

// A numbered name: the rows of the season, user-type and building-type lists.
struct NummerName {
  int32_t nr;
  std::string_view name;
};
// Nr starts at 0 while the database key starts at 1, so Frühling is stored as key 1, Nr 0.
constexpr NummerName kJahreszeiten[] = {
    {0, "Frühling (01.03. - 31.05.)"}, {1, "Sommer (01.06. - 31.08.)"},
    {2, "Herbst (01.09. - 30.11.)"},   {3, "Winter (01.1. - 28./29.02.)"},
    {4, "Winter (01.12. - 31.12.)"},
};
// TypNr goes up in steps of ten, so it matches the database key only for the first row.
constexpr NummerName kBenutzerTypen[] = {
    {1, "OrvoSystemAdmin"},
    {10, "OrvoAdmin"},
    {20, "Standort Admin"},
    {30, "Benutzer"},
};
constexpr NummerName kGebaudeTypen[] = {
    {1, "Wohnhaus"}, {2, "Küche"},       {3, "Wäscherei"}, {4, "Werkstatt"},
    {5, "Schule"},   {6, "Krankenhaus"}, {7, "Schule"},
};

// Writes a numbered-name list into the two named columns of a table.
void WriteNummerNamen(Database& db, std::string_view table, std::string_view nr_column,
                      std::string_view name_column, std::span<const NummerName> rows) {
  // No emptiness check here, so calling it on a filled table appends the whole list again.
  Recordset rs = db.OpenRecordset(table);
  for (const NummerName& row : rows) {
    // The number is always written as a Long, so the caller's nr column must accept a 32-bit
    // value.
    AddSeedRow(rs, {{nr_column, Variant::Long(row.nr)}, {name_column, row.name}});
  }
  rs.Close();
}

}  // namespace

void WriteZaehlertypen(Database& db) {
  Recordset rs = db.OpenRecordset("zaehlertypen");
  // Only zero versus nonzero is tested, so any existing row, whatever it holds, skips the whole
  // list.
  if (rs.RecordCount() != 0) {
    // The recordset is also closed on the early return, so no path leaves it open.
    rs.Close();
    return;
  }
  for (const ZaehlerTyp& row : kZaehlertypen) {
    // Stufe is written as an Integer, matching the 16-bit field it comes from.
    AddSeedRow(rs, {{"TypName", row.typ_name}, {"Stufe", Variant::Integer(row.stufe)}});
  }
  rs.Close();
}

void WriteNetzEbenen(Database& db) {
  Recordset rs = db.OpenRecordset("NetzEbenen");
  for (const NetzEbene& row : kNetzEbenen) {
    AddSeedRow(rs, {{"NE_Kurz", row.kurz}, {"NE_Lang", row.lang}});
  }
  rs.Close();
}

void WriteAusgangTypen(Database& db) {
  Recordset rs = db.OpenRecordset("AusgangTypen");
  for (const AusgangTyp& row : kAusgangTypen) {
    AddSeedRow(rs, {{"Quelm_Typ", Variant::Byte(row.quelm_typ)},
                    {"Name", row.name},
                    {"Erklaerung", row.erklaerung}});
  }
  rs.Close();
}

void WriteHLZJahreszeiten(Database& db) {
  WriteNummerNamen(db, "HLZ_Jahreszeiten", "Nr", "Jahreszeit", kJahreszeiten);
}

void WriteBenutzerTypen(Database& db) {
  WriteNummerNamen(db, "BenutzerTypen", "TypNr", "Typ", kBenutzerTypen);
}

void WriteGebaudeTypen(Database& db) {
  WriteNummerNamen(db, "GebaudeTypen", "GebTypNr", "GebTyp", kGebaudeTypen);
}

void WriteIETypen(Database& db) {
  Recordset rs = db.OpenRecordset("IETypen");
  // The number 7 is written explicitly rather than taken from the autoincrement key, and existing
  // rows are not checked.
  AddSeedRow(rs, {{"Nr", Variant::Integer(7)}, {"Typ", "HTML Master Hurvin"}});
  rs.Close();
}

// Each overload forwards to its Database& version with the global daoBasis, so errors and results
// are the same.
void WriteZaehlertypen() { WriteZaehlertypen(daoBasis); }
void WriteNetzEbenen() { WriteNetzEbenen(daoBasis); }
void WriteAusgangTypen() { WriteAusgangTypen(daoBasis); }
void WriteHLZJahreszeiten() { WriteHLZJahreszeiten(daoBasis); }
void WriteBenutzerTypen() { WriteBenutzerTypen(daoBasis); }
void WriteGebaudeTypen() { WriteGebaudeTypen(daoBasis); }
void WriteIETypen() { WriteIETypen(daoBasis); }

}  // namespace orvo
