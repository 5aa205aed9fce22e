#include "orvomaster/database/schema/basis_template.h"

#include "platform/db/dao_database.h"
#include "platform/db/data_types.h"
#include "platform/db/db_errors.h"
#include "platform/db/declared_type.h"
#include "platform/fs/path_map.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

using platform::db::dbByte;
using platform::db::dbDate;
using platform::db::dbDouble;
using platform::db::dbInteger;
using platform::db::dbLong;
using platform::db::dbMemo;
using platform::db::dbText;

constexpr TemplateKey kKey = TemplateKey::kKey;
constexpr TemplateKey kCounterKey = TemplateKey::kCounterKey;

// Where the program fixes no length for a text, the length below fits the longest value it
// writes: names and type texts 50, remarks 250 or 255; a text that another table copies or
// joins takes that table's length (ZaehlerPlatz 40, Feld 20, Ort 60, Name 100).

// --- Collectors, links and devices ----------------------------------------------------------

constexpr TemplateColumn kIer[] = {
    {"iernr", dbLong, 0, kKey},
    {"iername", dbText, 50},
    // The collector is looked up with "KNOTENADR = <number>", so the node address is held as
    // a number; the collector record shows it with four digits.
    {"KNOTENADR", dbLong, 0},
    {"VERBINDUNG", dbText, 50},  // MODEM.ModemName
    {"LVerbNr", dbLong, 0},
    {"MODEMNR", dbText, 50},  // call number or IP address
    {"EINGAENGE", dbInteger, 0},
    {"Ausgaenge", dbInteger, 0},
    {"IERTyp", dbText, 50},
    {"ERFASSUNGAB", dbText, 30},
    {"Ort", dbText, 100},
    {"SPEICHERDAUER", dbLong, 0},
    {"bemerkung", dbText, 255},
};

constexpr TemplateColumn kModem[] = {
    {"ModemName", dbText, 50, kKey},  // IER.VERBINDUNG joins on it: one row per name
    {"Com", dbText, 10},              // "COM1" or the bare port number
    {"Baud", dbLong, 0},
    {"SetDefault", dbText, 50},
    {"InitString", dbText, 100},
    {"DialCommand", dbText, 50},
    {"Typ", dbLong, 0},
};

// The update adds the counter Nr and the switching times; a table needs one column before
// that, and the station number is what its rows belong to (as in Ausgaenge).
constexpr TemplateColumn kSchaltAusgaenge[] = {
    {"LBraskNr", dbLong, 0},
};

// No key: the update may add a type number that is already there.
constexpr TemplateColumn kIeTypen[] = {
    {"Nr", dbInteger, 0},
    {"Typ", dbText, 50},
};

// --- Meters, tariffs and readings -------------------------------------------------------------

constexpr TemplateColumn kZaehler[] = {
    {"LZNR", dbLong, 0, kKey},
    {"ZQUELLE", dbText, 50},  // IER.iername, or "virtuell", "VBZ", "Ausgebaut"
    {"EINGNR", dbInteger, 0},
    {"STUFE", dbInteger, 0},
    {"ZNR", dbText, 100},  // a formula meter's ZNR equals VBZListe.VBZNr (100)
    {"ZNAME", dbText, 100},
    {"FAKTOR", dbDouble, 0},
    {"IMPULSE", dbDouble, 0},
    {"OFFSET", dbDouble, 0},
    {"TARIF", dbText, 255},  // "1;2;3;5;"
    {"TARIFGRP", dbLong, 0},
    {"TARIFGRUPPE", dbText, 50},  // tagrp.TAGRP_NAME
    {"ZOrt", dbText, 60},
    {"txtBemerkung", dbText, 250},
    {"FELD", dbText, 20},
    {"LFDNR", dbDouble, 0},
    {"ZStellen", dbByte, 0},
    {"ZAEHLER", dbText, 50},
    {"MBAdr", dbText, 20},  // primary or secondary M-Bus address
    {"MBComP", dbText, 10},
    {"MBBaud", dbLong, 0},
    {"MBIndex", dbLong, 0},
    {"MBZStand", dbByte, 0},
    {"Netzebene", dbLong, 0},
    {"f_lobnr", dbLong, 0},  // Objecte.lobnr, 0 for none
    // Held as text: it is compared with "summe", "rest" and "0000" and joined to
    // tbZaehlerPlatz.ZaehlerPlatz. The update's later attempt to add it as Long then fails.
    {"Zaehlerplatz", dbText, 40},
};

constexpr TemplateColumn kTa[] = {
    {"TA_NR", dbLong, 0, kKey},   {"TA_GRPNR", dbLong, 0},    {"TA_NAME", dbText, 50},
    {"TA_BEZ", dbText, 100},      {"TA_EINHEIT", dbText, 20}, {"TA_INFO", dbText, 255},
    {"ta_VerbQuelle", dbLong, 0},
};

constexpr TemplateColumn kTaGrp[] = {
    {"TAGRP_NR", dbLong, 0, kKey},
    {"TAGRP_NAME", dbText, 50},
};

// No key: the rows of a meter are deleted and written again as a whole. zta holds a tariff
// number (ta.TA_NR), so it is a Long although the program writes it as a floating-point value.
constexpr TemplateColumn kTaZuordnung[] = {
    {"zlznr", dbLong, 0},
    {"zta", dbLong, 0},
};

constexpr TemplateColumn kTavk[] = {
    {"monat", dbInteger, 0},
    {"jahr", dbInteger, 0},
};

// satznr numbers the rows; the meter-place step reads the last one to size its batches.
constexpr TemplateColumn kVk[] = {
    {"satznr", dbLong, 0, kCounterKey},
    {"lznr", dbLong, 0},
    {"Tarif", dbLong, 0},
    {"tarif_grp", dbLong, 0},
    {"TmMon", dbLong, 0},
    {"z_standalt", dbDouble, 0},  // readings as Double: a Single keeps only 7 digits
    {"z_standneu", dbDouble, 0},
    {"ma_satznr", dbLong, 0},
};

constexpr TemplateColumn kZaehlertypen[] = {
    {"TypName", dbText, 50},
    {"Stufe", dbInteger, 0},
};

// The update adds every column the program names; the meter number is what a row compares.
constexpr TemplateColumn kZStandAbgleich[] = {
    {"lznr", dbLong, 0},
};

// The list columns hold one value per curve (up to 31), each followed by ";"; a colour list
// alone can pass 255 characters, so they are memos.
constexpr TemplateColumn kDiagramme[] = {
    {"DSatzNr", dbLong, 0, kCounterKey},
    {"DName", dbText, 100},
    {"DFarben", dbMemo, 0},
    {"DQuelle", dbText, 50},
    {"DQuelleSatzNr", dbMemo, 0},
    {"DQuelleName", dbMemo, 0},
    {"DJahr", dbMemo, 0},
    {"DTA", dbMemo, 0},
    {"DTABez", dbMemo, 0},
};

// --- Calendar, organisation and company ------------------------------------------------------

// The update adds the season columns; zaehler.ZeitenNr names a row.
constexpr TemplateColumn kZeiten[] = {
    {"ZeitenNr", dbLong, 0},
};

// KO, KstListe, ZGruppen and Analyse: the update adds the columns the program names; each
// table carries its row number before that (AuftraegeZuOrdnung.LKstNr names a cost centre,
// BenutzerZaehler.GrNr a meter group).
constexpr TemplateColumn kKo[] = {
    {"Nr", dbLong, 0},
};
constexpr TemplateColumn kKstListe[] = {
    {"LKstNr", dbLong, 0},
};
constexpr TemplateColumn kZGruppen[] = {
    {"GrNr", dbLong, 0},
};
constexpr TemplateColumn kAnalyse[] = {
    {"Nr", dbLong, 0},
};

constexpr TemplateColumn kMonvkkst[] = {
    {"masatznr", dbLong, 0},  // ma.ma_satznr
};

constexpr TemplateColumn kMa[] = {
    {"ma_satznr", dbLong, 0, kCounterKey},
    {"TmMon", dbLong, 0},  // month index
    {"ma_datetime_bis", dbDate, 0},
};

constexpr TemplateColumn kObjecte[] = {
    {"lobnr", dbLong, 0, kKey},
    {"OBName", dbText, 100},
};

constexpr TemplateColumn kFirmendaten[] = {
    {"Nr", dbLong, 0, kKey},   {"FirmenName", dbText, 100}, {"FirmenStraße", dbText, 100},
    {"FirmenPLZ", dbText, 10}, {"FirmenOrt", dbText, 50},   {"WerkName", dbText, 100},
    {"GJahr", dbInteger, 0},   // business year
    {"Waehrung", dbText, 10},  // "EUR"
};

constexpr TemplateTable kTables[] = {
    {"IER", kIer},
    {"MODEM", kModem},
    {"SchaltAusgaenge", kSchaltAusgaenge},
    {"IETypen", kIeTypen},
    {"zaehler", kZaehler},
    {"ta", kTa},
    {"tagrp", kTaGrp},
    {"tazuordnung", kTaZuordnung},
    {"tavk", kTavk},
    {"vk", kVk},
    {"zaehlertypen", kZaehlertypen},
    {"ZStandAbgleich", kZStandAbgleich},
    {"DIAGRAMME", kDiagramme},
    {"Zeiten", kZeiten},
    {"KO", kKo},
    {"KstListe", kKstListe},
    {"ZGruppen", kZGruppen},
    {"Analyse", kAnalyse},
    {"monvkkst", kMonvkkst},
    {"ma", kMa},
    {"Objecte", kObjecte},
    {"Firmendaten", kFirmendaten},
};

// The Jet type of a column: COUNTER for the autoincrement key, TEXT(n) with its length.
std::string JetColumnType(const TemplateColumn& column) {
  if (column.key == TemplateKey::kCounterKey) return "COUNTER";
  std::string type = platform::db::JetTypeName(column.type);
  if (column.type == dbText) type += "(" + std::to_string(column.size) + ")";
  return type;
}

}  // namespace

std::span<const TemplateTable> BasisTemplateTables() { return kTables; }

std::vector<std::string> CreateTableStatements(const TemplateTable& table) {
  const std::string name = "[" + std::string(table.name) + "]";
  std::string create = "CREATE TABLE " + name + " (";
  std::vector<std::string> statements;
  for (const TemplateColumn& column : table.columns) {
    const std::string column_name = "[" + std::string(column.name) + "]";
    if (&column != table.columns.data()) create += ", ";
    create += column_name + " " + JetColumnType(column);
    if (column.key == TemplateKey::kCounterKey) {
      create += " CONSTRAINT [PrimaryKey] PRIMARY KEY";
    } else if (column.key == TemplateKey::kKey) {
      statements.push_back("CREATE UNIQUE INDEX [PrimaryKey] ON " + name + " (" + column_name +
                           ") WITH PRIMARY");
    }
  }
  statements.insert(statements.begin(), create + ")");
  return statements;
}

void CreateBasisTemplate(platform::db::dao::Database& database) {
  platform::db::dao::TableDefs existing = database.TableDefs();
  for (const TemplateTable& table : kTables) {
    for (int i = 0; i < existing.Count(); ++i) {
      if (platform::fs::NamesEqualIgnoringCase(existing.Item(i).Name(), table.name)) {
        platform::vb::Raise(platform::db::kDaoObjectExists,
                            "Tabelle '" + std::string(table.name) + "' existiert bereits.");
      }
    }
  }
  for (const TemplateTable& table : kTables) {
    for (const std::string& statement : CreateTableStatements(table)) database.Execute(statement);
  }
}

}  // namespace orvo
