#include "orvomaster/acquisition/raw_tables.h"

#include <exception>
#include <string_view>

#include "orvomaster/acquisition/raw_tables_slots.h"
#include "orvomaster/database/ddl_text.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_definitions.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/ui/beep.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

constexpr const char* kTableExists = "Tabelle Existiert bereits";
constexpr const char* kFieldExists = "Feld existiert bereits";

// Adds one column of the raw-table layout (size 0, no index).
int16_t AddColumn(int16_t engine, db::Connection& connection, const std::string& table,
                  const std::string& field, int16_t type_code, bool nullable,
                  bool with_index = false) {
  return AddFieldToTable(engine, connection, table, field, type_code, 0, nullable, with_index,
                         false);
}

// Adds E<from> to E<to> (nullable Doubles), yielding to the event loop after each.
void AddValueColumns(int16_t engine, db::Connection& connection, const std::string& table, int from,
                     int to) {
  for (int k = from; k <= to; ++k) {
    AddColumn(engine, connection, table, RawValueColumn(k), kDaoDouble, true);
    platform::ui::DoEvents();
  }
}

// Runs one of the table operation's own statements. A syntax error the engine reports is
// kept in LetzterFehler and skipped; any other error is kept, beeped and logged, and the
// operation ends (false).
bool RunOwnStatement(db::Connection& connection, const std::string& sql) {
  try {
    connection.Execute(sql);
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
  if (vb::InStr(LetzterFehler, "Falsche Syntax") > 0 ||
      vb::InStr(LetzterFehler, "your SQL syntax") > 0) {
    return true;
  }
  platform::ui::Beep();
  LogSchreiben("Fehler in ADO_CreateTolvTabelle : " + LetzterFehler);
  return false;
}

// True unless the column is known to hold no value: a stored value is never given up for a
// column the layout does not need, so a failed count also keeps the column.
bool ColumnHoldsData(db::Connection& connection, const std::string& table,
                     const std::string& column) {
  try {
    db::Recordset rs;
    rs.Open("SELECT COUNT(*) AS n FROM " + table + " WHERE " + column + " IS NOT NULL", connection);
    const bool holds = rs.Eof() || vb::CLng(rs.Fields("n").Value()) != 0;
    rs.Close();
    return holds;
  } catch (const std::exception&) {
    return true;
  }
}

std::string DropColumnStatement(const std::string& table, const std::string& column) {
  return "ALTER TABLE " + table + " DROP COLUMN " + column;
}

// The name the table-definition layer gets: quoted for the engine, except on Oracle, where
// that layer writes the quotes itself.
std::string DdlTableName(std::string_view name, int16_t engine) {
  if (engine == 4) return vb::UCase(name);
  return RawTableInSql(name, engine);
}

// True for the Tolv, Kesk and Brask families, whose value columns are never probed. The
// Tolv family's type texts read "Tolv" (older ones "IER").
bool IsLoggerFamily(const std::string& ier_typ) {
  const std::string upper = vb::UCase(ier_typ);
  for (const char* family : {"KESK", "BRASK", "IER", "TOLV"}) {
    if (vb::InStr(upper, family) > 0) return true;
  }
  return false;
}

// The steps of ADO_CreateTolvTabelle after the name check; `result` holds the result of the
// step reached, which an error escaping from here makes the operation's result.
int16_t CreateOrExtend(db::Connection& connection, const TolvTyp& record, int16_t& result) {
  result = -2;
  LetzterFehler = "0";
  const int16_t engine = rohdatenTyp;
  DBTypBasis = engine;

  // Every engine names the collector's table by its iername (also MySQL, beside the Mandant
  // table): readouts and tools address it so.
  std::string table = DdlTableName(record.iername, engine);
  const int n = record.AnzEing;

  std::string key = "NR";
  int16_t create_engine = engine;
  if (DDL_CreateTableADO(connection, table, key, kDaoLong, kDaoAutoIncrField, false,
                         create_engine) == 0) {
    LetzterFehler = vb::UCase(record.iername) + " Tabelle angelegt";
    AddColumn(engine, connection, table, "DateiNr", kDaoLong, true);
    AddColumn(engine, connection, table, "DT", kDaoDate, true);
    AddColumn(engine, connection, table, "Tm", kDaoLong, true);
    AddColumn(engine, connection, table, "SatzNr", kDaoLong, true);
    AddValueColumns(engine, connection, table, 1, n);
  }
  result = LetzterFehler == kTableExists ? 0 : -2;
  // Statements of our own name the table as the create step left it (upper case).
  const std::string t = engine == 4 ? RawTableInSql(table, engine) : table;

  if (AddColumn(engine, connection, table, "TmRest", kDaoLong, true) == 0) {
    const int sum = AddColumn(engine, connection, table, "TmPeak", kDaoLong, true) +
                    AddColumn(engine, connection, table, "TmPeakNr", kDaoLong, true) +
                    AddColumn(engine, connection, table, "TmDiff", kDaoLong, true);
    if (engine == 1 && sum != 0 &&
        !RunOwnStatement(connection, SlotFieldsStatement(1, t, "  where isnull(TMPEAKNR)"))) {
      return result;
    }
  }
  if (AddColumn(engine, connection, table, "MEZ", kDaoByte, true) == 0 &&
      vb::InStr(LetzterFehler, kFieldExists) == 0 && engine == 1 &&
      !RunOwnStatement(connection, "UPDATE " + t + " SET MEZ = 0")) {
    return result;
  }
  AddColumn(engine, connection, table, "Databox_ID", kDaoLong, false);

  const int m = record.AnzEing < 160 ? record.AnzEing + 1 : 160;
  if (ADO_FeldExistiert(t, RawValueColumn(m - 1), connection)) return 0;
  AddValueColumns(engine, connection, table, 1, m - 1);
  if (IsLoggerFamily(record.IERTyp)) return result;

  // Other families: the column after the last input is probed by adding it, and dropped
  // again while it holds no value.
  const std::string probe = RawValueColumn(m);
  const int16_t probe_rc = AddColumn(engine, connection, table, probe, kDaoDouble, true);
  if (probe_rc == -1) {
    result = -1;
    LogSchreiben("Fehler beim anlegen, prüfen ADO_CreateTolvTable");
  } else if (probe_rc == 0) {
    if (!ColumnHoldsData(connection, t, probe) &&
        !RunOwnStatement(connection, DropColumnStatement(t, probe))) {
      return result;
    }
    AddValueColumns(engine, connection, table, 1, m - 1);
  }

  if (MandantSuffix == "9000" || MandantSuffix == "9003") {
    if (AddColumn(engine, connection, table, probe, kDaoDouble, true) != 0) {
      for (int k = m; k <= 160; ++k) {
        const std::string column = RawValueColumn(k);
        if (ColumnHoldsData(connection, t, column)) continue;
        try {
          connection.Execute(DropColumnStatement(t, column));
        } catch (const std::exception&) {
        }
      }
    } else if (!ColumnHoldsData(connection, t, probe) &&
               !RunOwnStatement(connection, DropColumnStatement(t, probe))) {
      return result;
    }
  }
  return 0;
}

}  // namespace

int16_t ADO_CreateTolvTabelle(db::Connection& connection, TolvTyp& record, int32_t /*count*/) {
  if (record.iername.empty()) return -1;
  if (!IsRawTableName(record.iername)) {
    LetzterFehler = "Ungültiger Tabellenname: " + record.iername;
    LogSchreiben("Fehler in ADO_CreateTolvTabelle : " + LetzterFehler);
    return -1;
  }
  int16_t result = -1;
  try {
    return CreateOrExtend(connection, record, result);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    platform::ui::Beep();
    LogSchreiben("Fehler in ADO_CreateTolvTabelle : " + LetzterFehler);
    return result;
  }
}

int16_t ADO_CreateLumioRohdatenTabelle(db::Connection& connection, const std::string& suffix,
                                       int32_t count) {
  if (suffix.empty()) return -1;
  const std::string name = "Lumio_Rohdaten_" + suffix;
  if (!IsRawTableName(name)) {
    LetzterFehler = "Ungültiger Tabellenname: " + name;
    return -1;
  }
  const int16_t engine = rohdatenTyp;
  const int n = count < 64 ? 64 : count;
  std::string table = DdlTableName(name, engine);
  std::string key = "NR";
  int16_t create_engine = engine;
  try {
    if (DDL_CreateTableADO(connection, table, key, kDaoLong, kDaoAutoIncrField, false,
                           create_engine) == 0) {
      AddColumn(engine, connection, table, "Databox_ID", kDaoLong, false, true);
      AddColumn(engine, connection, table, "DateiNr", kDaoByte, false, true);
      AddColumn(engine, connection, table, "DT", kDaoLong, false);
      AddColumn(engine, connection, table, "Tm", kDaoLong, false, true);
      AddColumn(engine, connection, table, "SatzNr", kDaoLong, false);
      AddValueColumns(engine, connection, table, 1, n);
      for (const char* slot : {"TmRest", "TmPeak", "TmPeakNr", "TmDiff"}) {
        AddColumn(engine, connection, table, slot, kDaoLong, true);
      }
      AddColumn(engine, connection, table, "MEZ", kDaoByte, true);
      AddColumn(engine, connection, table, "HS_Nr", kDaoByte, true);
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
  return 0;
}

}  // namespace orvo
