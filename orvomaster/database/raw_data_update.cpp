/*
 * Brings a raw-data database's tables MinMaxTm and ZaehlerStaende to the current layout, guarded
 * by a version stamp kept per Mandant in the INI file. ADO_RohdatenbankUpdate reads the stamp and
 * then calls DDL_CreateTableADO with each table's first column. When that returns 0 it adds all
 * the remaining columns from the lists below; otherwise it adds only the late columns. An
 * exception ends the table work but does not stop the stamp from being written.
 */
#include "orvomaster/database/raw_data_update.h"

#include <cstdint>
#include <exception>
#include <string>

#include "orvomaster/database/ddl_text.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/table_definitions.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

constexpr const char* kIniFile = ".\\Orvo.INI";

// One column added after a table's first: name, DAO type code and size.
struct Column {
  const char* name;
  int16_t type_code;
  int16_t size;
};

// MinMaxTm after its first column Tabelle; MaxNr comes last and is added on its own.
constexpr Column kMinMaxTmColumns[] = {
    {"DateiNr", kDaoLong, 50},   {"MinTm", kDaoLong, 50},    {"MaxTm", kDaoLong, 50},
    {"HS_SatzNr", kDaoLong, 50}, {"MaxDatum", kDaoDate, 50}, {"MinDatum", kDaoDate, 50},
};
// Added on every run, outside the creation branch, so an existing MinMaxTm gains it too.
constexpr Column kMaxNr = {"MaxNr", kDaoLong, 50};

// ZaehlerStaende after its first column Lznr.
constexpr Column kZaehlerStaendeColumns[] = {
    {"Tm", kDaoLong, 30},     {"DT", kDaoDate, 20},       {"Ta", kDaoInteger, 20},
    {"Idx", kDaoInteger, 20}, {"ZStand", kDaoDouble, 20}, {"Impulse", kDaoDouble, 20},
};
// The columns a ZaehlerStaende of an older layout may lack, in the order they are added.
constexpr Column kZaehlerStaendeLate[] = {{"Impulse", kDaoDouble, 20}, {"Idx", kDaoInteger, 20}};

// test_information_schema is passed true only for the late ZaehlerStaende columns.
void AddColumn(int16_t engine_type, platform::db::Connection& connection, const char* table,
               const Column& column, bool test_information_schema) {
  int16_t size = column.size;
  AddFieldToTable(engine_type, connection, table, column.name, column.type_code, size, true, false,
                  test_information_schema);
}

// One section per Mandant, e.g. "OrvoMaster005" for MandantNr "005".
std::string StampSection() { return "OrvoMaster" + MandantNr; }

}  // namespace

void ADO_RohdatenbankUpdate(platform::db::Connection& connection, bool force) {
  const double stamp = ZahlAusText(GetIniWert(StampSection(), "OrvoMaster", kIniFile));
  // A stamp of 2.01 or higher skips the update unless it is forced; a stamp of 1.5 runs it.
  if (stamp >= kRohdatenVersion && !force) return;

  const std::string version = platform::vb::CStr(kRohdatenVersion);
  platform::ui::DoEvents();
  platform::ui::DoEvents();
  LogSchreiben("Starte Orvo Master Update" + version);

  try {
    int16_t engine_type = EngineTypeOf(connection);

    std::string table = "MinMaxTm";
    std::string field = "Tabelle";
    // On a 0 result every listed column is added in order after the 10-character text column
    // Tabelle.
    if (DDL_CreateTableADO(connection, table, field, kDaoText, 10, true, engine_type) == 0) {
      for (const Column& column : kMinMaxTmColumns) {
        AddColumn(engine_type, connection, "MinMaxTm", column, false);
      }
    }
    AddColumn(engine_type, connection, "MinMaxTm", kMaxNr, false);

    table = "ZaehlerStaende";
    field = "Lznr";
    if (DDL_CreateTableADO(connection, table, field, kDaoLong, 2, true, engine_type) == 0) {
      for (const Column& column : kZaehlerStaendeColumns) {
        AddColumn(engine_type, connection, "ZaehlerStaende", column, false);
      }
    } else {
      // An existing ZaehlerStaende gets only Impulse, then Idx; its other columns stay as they
      // are, even with an older type.
      for (const Column& column : kZaehlerStaendeLate) {
        AddColumn(engine_type, connection, "ZaehlerStaende", column, true);
      }
    }
  } catch (const std::exception& error) {
    // The exception text is kept, and the stamp below is written anyway.
    LetzterFehler = error.what();
  }

  // The version is written as CStr formats it, which the tests read back as "2,01".
  platform::ini::WritePrivateProfileString(StampSection(), "OrvoMaster", version, kIniFile);
}

}  // namespace orvo
