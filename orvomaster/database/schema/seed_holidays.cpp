/*
 * Seeds the holiday calendar of the basis database. WriteFeiertage takes names and flags from the
 * yearly holiday list, and WriteBundesLaender writes the fixed state table. WriteFeierTgBuLa
 * splits each stored state's holiday text into rows, and WriteFeiertageDatum dates every stored
 * holiday for one year. The last two read what the first two wrote, so they must run after them:
 * FeierTgBuLa needs the BuLNr of BundesLaender, and FeiertageDatum needs the FTgNr of Feiertage.
 */
#include "orvomaster/database/schema/seed_holidays.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvomaster/database/schema/seed_rows.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/day_numbers.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/holidays.h"
#include "platform/db/dao_database.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

using platform::db::dao::Database;
using platform::db::dao::Recordset;
using platform::vb::Variant;

// The holidays that every state keeps; each state's FTgTxt starts with them.
constexpr std::string_view kBundesweiteFeiertage = "9;11;12;14;15;25;26;28;29;";

// A federal state, or a part of one with holidays of its own, under its two-letter code.
struct BundesLand {
  // A code can repeat: BY appears three times, SN and TH twice each.
  std::string_view kurz;
  std::string_view name;
  std::string_view eigene_feiertage;  // appended to the nationwide list
};
// Written in array order, so on an empty table the counter BuLNr follows it: Baden-Württemberg
// gets 1 and Bayern (Augsburg) gets 3.
constexpr BundesLand kBundesLaender[] = {
    {"BW", "Baden-Württemberg", "10;31;18;"},
    {"BY", "Bayern", "10;31;18;"},
    {"BY", "Bayern (Augsburg)", "10;31;18;22;"},
    {"BY", "Bayern (Katholisch)", "10;31;18;19;"},
    {"BE", "Berlin", ""},
    {"BB", "Brandenburg", "17;"},
    {"HB", "Bremen", ""},
    {"HH", "Hamburg", ""},
    {"HE", "Hessen", "31;"},
    {"MV", "Mecklenburg-Vorpommern", "17;"},
    {"NI", "Niedersachsen", ""},
    {"NW", "Nordrhein-Westfalen", "31;"},
    {"RP", "Rheinland-Pfalz", "31;"},
    {"SL", "Saarland", "31;"},
    {"SN", "Sachsen", "17;6;"},
    {"SN", "Sachsen (Katholisch)", "17;6;31;"},
    {"ST", "Sachsen-Anhalt", "10;17;"},
    {"SH", "Schleswig-Holstein", ""},
    {"TH", "Thüringen", "17;"},
    {"TH", "Thüringen (Katholisch)", "17;31;"},
};

// The numeric value of a year argument: a text is read like Val, Null and Empty count as
// 0, any other value is taken as a number.
double NumericValue(const Variant& jahr) {
  if (jahr.IsNull() || jahr.IsEmpty()) return 0;
  // Val reads the leading number, so "2024" gives 2024 and "abc" or "" gives 0.
  if (jahr.IsString()) return platform::vb::Val(platform::vb::CStr(jahr));
  return platform::vb::CDbl(jahr);
}

}  // namespace

void WriteFeiertage(Database& db) {
  // Emptying first makes a rerun replace the rows rather than add to them.
  db.Execute("DELETE FROM Feiertage");
  Recordset rs = db.OpenRecordset("Feiertage");
  std::vector<FeiertagEintrag> liste;
  FeiertageListe(platform::vb::Year(platform::vb::Date()), liste);
  // Position 0 is never written, and liste must hold at least kFeiertagAnzahl entries.
  for (int32_t i = 1; i < kFeiertagAnzahl; ++i) {
    const FeiertagEintrag& tag = liste[i];
    // Skipped positions leave gaps in FTgNr (6, 9, 10, …) because the number is the list position,
    // not a running count.
    if (!tag.Feiertag) continue;
    AddSeedRow(rs, {{"FTgNr", Variant::Long(i)},
                    {"Tag", tag.Tag},
                    {"Typ1", Variant::Long(tag.Bundesweit ? 1 : 0)}});
  }
  rs.Close();
}

void WriteBundesLaender(Database& db) {
  // Nothing is deleted first, so each call appends another 20 rows.
  Recordset rs = db.OpenRecordset("BundesLaender");
  for (const BundesLand& land : kBundesLaender) {
    // Berlin's empty list gives just the nationwide text, while Bayern (Augsburg) ends in
    // "…29;10;31;18;22;".
    std::string feiertage = std::string(kBundesweiteFeiertage) + std::string(land.eigene_feiertage);
    AddSeedRow(rs, {{"BuLaKurz", land.kurz}, {"BuLa", land.name}, {"FTgTxt", feiertage}});
  }
  rs.Close();
}

void WriteFeierTgBuLa(Database& db) {
  Recordset laender = db.OpenRecordset("BundesLaender");
  db.Execute("DELETE FROM FeierTgBuLa");
  Recordset rs = db.OpenRecordset("FeierTgBuLa");
  for (; !laender.Eof(); laender.MoveNext()) {
    Variant feiertage = laender.Fields("FTgTxt").Value();
    Variant land = laender.Fields("BuLNr").Value();
    // "9;3" gives 2 and "12;" gives 1, so a closing separator adds no row, and a state without
    // text gets none.
    int16_t anzahl = TextFieldGetAnz(feiertage, ";");
    for (int16_t i = 0; i < anzahl; ++i) {
      double nr = platform::vb::Val(TextFieldGet(feiertage, i, ";"));
      // BuLNr is copied from the state row, so the rows follow whatever numbers the table holds.
      AddSeedRow(rs, {{"FTgNr", Variant::Long(platform::vb::CLng(nr))}, {"BuLNr", land}});
    }
  }
  rs.Close();
  laender.Close();
}

void WriteFeiertageDatum(Database& db, const Variant& jahr) {
  double wert = NumericValue(jahr);
  // 0, Null, Empty, "" and "abc" all return here, before the delete, and leave the table
  // untouched.
  if (wert == 0) return;
  int32_t year = platform::vb::CLng(wert);
  // The year is a number converted here, never the caller's text.
  db.Execute("DELETE FROM FeiertageDatum WHERE Jahr = " + std::to_string(year));
  Recordset rs = db.OpenRecordset("FeiertageDatum");
  Recordset feiertage = db.OpenRecordset("Feiertage");
  std::vector<FeiertagEintrag> liste;
  // The list of the requested year supplies the dates, so movable feasts shift from year to year.
  FeiertageListe(year, liste);
  for (; !feiertage.Eof(); feiertage.MoveNext()) {
    int32_t nr = platform::vb::CLng(feiertage.Fields("FTgNr").Value());
    // Checked before indexing, so a number outside the list raises error 9 after the year's old
    // rows are deleted and with the earlier new rows already stored.
    if (nr < 0 || nr >= static_cast<int32_t>(liste.size())) {
      platform::vb::Raise(platform::vb::kErrSubscript);
    }
    platform::vb::VbDate datum = liste[nr].Datum;
    AddSeedRow(rs, {{"FTgNr", Variant::Long(nr)},
                    {"Datum", datum},
                    {"Jahr", Variant::Long(year)},
                    {"JulDat", Variant::Long(DateToJuldat(Variant(datum)))}});
  }
  feiertage.Close();
  rs.Close();
}

// Each wrapper applies its seeder to daoBasis, the database that the schema update works on.
void WriteFeiertage() { WriteFeiertage(daoBasis); }
void WriteBundesLaender() { WriteBundesLaender(daoBasis); }
void WriteFeierTgBuLa() { WriteFeierTgBuLa(daoBasis); }
void WriteFeiertageDatum(const Variant& jahr) { WriteFeiertageDatum(daoBasis, jahr); }

}  // namespace orvo
