/*
 * Implements OnlineLogAppender. Open checks the table name and reads the column types from an
 * empty SELECT, noting which columns are whole numbers or sized texts. It also keeps the
 * connection, the quoted name and whether the provider is Jet. Append builds one parameterized
 * INSERT per row, adjusting each value by what Open learnt, and runs it through ExecuteBound.
 * Close clears everything, and Open always closes first.
 */
#include "orvomaster/portal/online_log.h"

#include <strings.h>

#include <exception>

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// DAO type codes of the columns the appender treats apart.
constexpr int kDaoByte = 2;
constexpr int kDaoInteger = 3;
constexpr int kDaoLong = 4;
constexpr int kDaoText = 10;

}  // namespace

bool OnlineLogAppender::NoCase::operator()(const std::string& a, const std::string& b) const {
  // Column lookup ignores letter case, so "tm" in a row finds the column "Tm".
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

bool OnlineLogAppender::Open(const db::Connection& connection, const std::string& table) {
  // Closing first means a failed Open leaves the appender closed rather than on its previous
  // table.
  Close();
  if (!IsRawTableName(table)) {
    LetzterFehler = "Ungültiger Tabellenname : " + table;
    return false;
  }
  try {
    db::Connection c = connection;
    const int16_t engine = EngineTypeOf(c);
    const std::string quoted = QuotedRawTableName(table, engine);
    // WHERE 1 = 0 returns the fields without fetching any row.
    db::Recordset rs = c.Execute("SELECT * FROM " + quoted + " WHERE 1 = 0");
    std::map<std::string, Column, NoCase> columns;
    for (int i = 0; i < rs.FieldCount(); ++i) {
      const db::Field field = rs.Fields(i);
      Column column;
      const int type = field.DaoType();
      column.whole_number = type == kDaoByte || type == kDaoInteger || type == kDaoLong;
      if (type == kDaoText && field.DefinedSize() > 0) column.text_size = field.DefinedSize();
      columns[field.Name()] = column;
    }
    rs.Close();
    // The members are set only after the columns were read, so an exception leaves the state that
    // Close left.
    connection_ = c;
    quoted_table_ = quoted;
    jet_ = c.Provider() == db::kJetProvider;
    columns_ = std::move(columns);
    open_ = true;
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return false;
  }
}

void OnlineLogAppender::Close() {
  open_ = false;
  connection_ = db::Connection();
  quoted_table_.clear();
  columns_.clear();
}

void OnlineLogAppender::Append(const Row& row) {
  if (!open_) throw vb::VbError(db::kAdoObjectClosed);
  std::string names;
  std::string marks;
  std::vector<vb::Variant> values;
  values.reserve(row.size());
  for (const auto& [name, value] : row) {
    if (!names.empty()) {
      names += ", ";
      marks += ", ";
    }
    names += name;
    marks += "?";
    vb::Variant bound = value;
    const auto column = columns_.find(name);
    // A name that is not among the columns is bound unchanged, and the engine then refuses the
    // row.
    if (column != columns_.end()) {
      if (column->second.text_size > 0 && value.IsString()) {
        // Counted in characters, as the column counts them.
        bound = vb::Variant(
            vb::Left(value.StringValue(), static_cast<int32_t>(column->second.text_size)));
      } else if (jet_ && column->second.whole_number && value.Type() == vb::vbDouble) {
        // On Jet the Double is converted here with CLng, so for example 7.6 is bound as the Long
        // 8.
        bound = vb::Variant(vb::CLng(value));
      }
    }
    values.push_back(bound);
  }
  ExecuteBound(connection_,
               "INSERT INTO " + quoted_table_ + " (" + names + ") VALUES (" + marks + ")", values);
}

}  // namespace orvo
