#include "orvomaster/portal/online_table.h"

#include <exception>

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/table_definitions.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

constexpr const char* kPrefix = "Lumio_Online_";

// A column of the online table: its DAO type code, size (texts), index and group.
struct OnlineColumn {
  const char* name;
  int16_t type_code;
  int16_t size;
  bool indexed;
  int group;  // 1 added at creation, 2 added at creation and to existing tables
};

constexpr int16_t kLong = 4;
constexpr int16_t kDouble = 7;
constexpr int16_t kText = 10;

// In the order the columns are added. P_Zugeschaltet belongs to both groups: tables of
// older installations end with it.
constexpr OnlineColumn kColumns[] = {
    {"Databox_ID", kLong, 0, false, 1},
    {"Tm", kLong, 0, true, 1},
    {"P_Max", kLong, 0, false, 1},
    {"P_Mom", kLong, 0, false, 1},
    {"P_Trend", kLong, 0, false, 1},
    {"P_TrendLZ", kLong, 0, false, 1},
    {"P_Rest", kLong, 0, false, 1},
    {"P_KorrPlus", kLong, 0, false, 1},
    {"P_KorrMinus", kLong, 0, false, 1},
    {"P_Diff", kLong, 0, false, 1},
    {"P_EigenErz", kLong, 0, false, 1},
    {"W_Mom", kLong, 0, false, 1},
    {"W_EigenErz", kLong, 0, false, 1},
    {"P_Max_Trafo", kLong, 0, false, 1},
    {"TgNr", kLong, 0, true, 1},
    {"MPNr", kLong, 0, true, 1},
    {"TRest", kLong, 0, false, 1},
    {"P_LastMP", kLong, 0, false, 1},
    {"Reihenfolge", kText, 250, false, 1},
    {"P_RestzuRegeln", kLong, 0, false, 1},
    {"P_AlleZugeschaltet", kLong, 0, false, 1},
    {"P_AlleAbgeschaltet", kLong, 0, false, 1},
    {"P_Reserve", kLong, 0, false, 1},
    {"EingStatusAlle", kLong, 0, false, 1},
    {"AusgStatusAlle", kLong, 0, false, 1},
    {"QuelmStatus", kLong, 0, false, 1},
    {"RestZuRegelnEingeschalteteGM", kLong, 0, false, 1},
    {"P_Zugeschaltet", kLong, 0, false, 1},
    {"P_Zugeschaltet", kLong, 0, false, 2},
    {"St_b", kDouble, 0, false, 2},
    {"St_r", kDouble, 0, false, 2},
    {"St_b_NextMP", kDouble, 0, false, 2},
    {"St_r_NextMP", kDouble, 0, false, 2},
    {"P_Sicherheit", kLong, 0, false, 2},
    {"P_SicherheitMom", kLong, 0, false, 2},
    {"GM_Status20mA", kLong, 0, false, 2},
    {"GM_PMomtxt", kText, 20, false, 2},
};

// Adds the columns of `group` that the table lacks; each failure is logged by the addition.
void AddGroup(platform::db::Connection& connection, int16_t engine_type, const std::string& table,
              int group) {
  for (const OnlineColumn& column : kColumns) {
    if (column.group != group) continue;
    AddFieldToTable(engine_type, connection, table, column.name, column.type_code,
                    int16_t{column.size}, true, column.indexed, false);
  }
}

}  // namespace

int16_t LumioOnlineTabelleAnlegen(platform::db::Connection& connection, const std::string& mandant,
                                  int16_t& engine_type) {
  if (mandant.empty()) return -1;
  try {
    LetzterFehler = "0";
    std::string table = kPrefix + mandant;
    // The Mandant text comes from the command line: only a plain name reaches the DDL.
    if (!IsRawTableName(table)) {
      LetzterFehler = "Ungültiger Tabellenname : " + table;
      return -2;
    }
    std::string key = "Nr";
    if (DDL_CreateTableADO(connection, table, key, kLong, 16, false, engine_type) == 0) {
      LetzterFehler = AktTolv.iername + " Tabelle angelegt";
      LogSchreiben(LetzterFehler);
      AddGroup(connection, engine_type, table, 1);
      AddGroup(connection, engine_type, table, 2);
      return 1;
    }
    if (LetzterFehler == "Tabelle Existiert bereits") {
      AddGroup(connection, engine_type, table, 2);
      return 0;
    }
    return -2;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -99;
  }
}

int16_t LumioConnectOnlineTabelle_rsOnlineLog(platform::db::Connection& connection,
                                              OnlineLogAppender& appender, int16_t& engine_type) {
  if (engine_type == 0) engine_type = 5;
  appender = OnlineLogAppender();
  // The online log is kept on the portal's MySQL server or an Access export database only.
  if (engine_type != 5 && engine_type != 1) return -1;
  if (appender.Open(connection, kPrefix + MandantNr)) return 0;
  if (platform::vb::InStr(Kommandozeile, "AdminLog") > 0) {
    LogSchreiben("Fehler in LumioConnectOnlineTabelle_rsOnlineLog : " + LetzterFehler);
  }
  return -1;
}

}  // namespace orvo
