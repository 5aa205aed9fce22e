/*
 * Opens ADO recordsets after rewriting the query text for the connection's engine, and wraps a few
 * small recordset reads. ADO_GetRecordset resolves the engine type, adapts the text with
 * AdaptSqlToEngine, opens with a cursor chosen from cursor_type, and fetches to the end and back.
 * ADO_GetRowsInArray builds on it. Exceptions become return values, with the error text kept in
 * LetzterFehler.
 */
#include "orvomaster/database/recordsets.h"

#include <exception>

#include "orvomaster/database/engine_sql.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"

namespace orvo {

namespace db = platform::db;

int16_t EngineTypeOf(const db::Connection& connection) {
  return EngineTypeOfProvider(connection.Provider());
}

bool ADO_GetRecordset(db::Connection& connection, db::Recordset& recordset, std::string& sql,
                      int32_t& cursor_type, int16_t engine_type, int32_t row_limit,
                      bool keep_aliases) {
  try {
    int16_t engine = engine_type;
    // 0 and -1 both take the connection's own engine, and anything below -1 takes DBTypBasis: -7
    // with DBTypBasis 1 adapts for engine 1.
    if (engine_type == 0 || engine_type == -1) {
      engine = EngineTypeOf(connection);
    } else if (engine_type < -1) {
      engine = DBTypBasis;
    }
    sql = AdaptSqlToEngine(sql, engine, row_limit, keep_aliases);

    if (cursor_type != db::adOpenForwardOnly) {
      recordset.Open(sql, connection, cursor_type, db::adLockOptimistic, db::adCmdUnspecified);
    } else {
      // Forward-only is swapped for a keyset cursor with unspecified locking, and the caller's
      // variable is set to the type actually opened.
      cursor_type = db::adOpenKeyset;
      recordset.Open(sql, connection, db::adOpenKeyset, db::adLockUnspecified,
                     db::adCmdUnspecified);
    }
    // Fetch the whole result once, as callers expect a known row count afterwards.
    if (!recordset.Eof() && !recordset.Bof()) {
      recordset.MoveLast();
      recordset.MoveFirst();
    }
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("ADO_GetRecordset User=" + AktBenutzer + "  " + LetzterFehler + " sql = " + sql);
    return false;
  }
}

bool ADO_OpenRecordset(db::Connection& connection, db::Recordset& recordset,
                       const std::string& sql) {
  try {
    recordset.Open(sql, connection, db::adOpenKeyset, db::adLockOptimistic, db::adCmdUnspecified);
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return false;
  }
}

int32_t ADO_GetRecordsetStatus(const db::Recordset& recordset) {
  try {
    return recordset.State();
  } catch (const std::exception&) {
    return -99;
  }
}

void ADO_RecordsetFelderDurchlaufen(const db::Recordset& recordset) {
  int count = recordset.FieldCount();
  for (int i = 0; i < count; ++i) {
    // Nothing is done with a field; the walk only touches each index.
  }
}

int32_t ADO_GetRowsInArray(db::Connection& connection, std::string& sql,
                           std::vector<std::vector<platform::vb::Variant>>& rows) {
  try {
    db::Recordset recordset;
    // Cursor 0 (opened as keyset), the connection's engine, no row limit, aliases kept. A false
    // result here has already been logged.
    if (!ADO_GetRecordset(connection, recordset, sql, 0, -1, 0, true)) return -2;
    if (recordset.Eof()) {
      recordset.Close();
      return -3;
    }
    std::vector<std::vector<platform::vb::Variant>> read = recordset.GetRows();
    // GetRows gives columns outermost, so the row count is the length of the first column: three
    // columns of one row give 1.
    int32_t count = read.empty() ? 0 : static_cast<int32_t>(read.front().size());
    recordset.Close();
    rows = std::move(read);
    return count;
  } catch (const std::exception&) {
    return -2;
  }
}

}  // namespace orvo
