/*
 * Writes a cursor's row changes back to one table through generated INSERT, UPDATE, DELETE and
 * SELECT statements. The constructor resolves the table's facts and quotes every name once. Each
 * operation builds a shape string that stands for the exact SQL text it needs, and sql_by_shape_
 * keeps that text per shape so that the core's statement cache can reuse the prepared statement.
 * Update and Delete find their row through AppendWhere: by id, by key, or by every original value.
 */
#include "platform/db/write_back.h"

#include <cstdint>

#include "platform/fs/path_map.h"

namespace platform::db {
namespace {

bool SameName(const std::string& a, const std::string& b) {
  return platform::fs::NamesEqualIgnoringCase(a, b);
}

}  // namespace

WriteBack::WriteBack(ConnectionCore& core, std::string table, std::vector<std::string> columns)
    : core_(core), table_(std::move(table)), columns_(std::move(columns)) {
  info_ = core_.Table(table_);
  Session& session = core_.session();
  quoted_table_ = session.QuoteName(table_);
  for (const std::string& column : columns_) {
    // An empty column name stands for a cursor column the table does not hold; it is never written
    // or matched, and it keeps its position.
    quoted_columns_.push_back(column.empty() ? "" : session.QuoteName(column));
  }
  single_.assign(columns_.size(), false);
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (!info_.autoincrement_column.empty() && SameName(columns_[i], info_.autoincrement_column)) {
      autoincrement_column_ = static_cast<int>(i);
    }
    for (const std::string& single : info_.single_columns) {
      if (!columns_[i].empty() && SameName(columns_[i], single)) single_[i] = true;
    }
  }
  // Every key column must be among the cursor's columns; if one is missing the key is dropped and
  // rows are matched on all columns. With duplicate names the last match wins.
  for (const std::string& key : info_.key) {
    int found = -1;
    for (size_t i = 0; i < columns_.size(); ++i) {
      if (!columns_[i].empty() && SameName(columns_[i], key)) found = static_cast<int>(i);
    }
    if (found < 0) {
      key_columns_.clear();
      break;
    }
    key_columns_.push_back(found);
  }
}

Statement& WriteBack::StatementFor(const std::string& shape, const std::string& sql) {
  auto known = sql_by_shape_.find(shape);
  // The first SQL stored for a shape is kept, so equal shapes must always mean equal SQL.
  if (known == sql_by_shape_.end()) known = sql_by_shape_.emplace(shape, sql).first;
  return core_.Cached(known->second);
}

std::optional<int64_t> WriteBack::Insert(const std::vector<vb::Variant>& values,
                                         const std::vector<bool>& set) {
  std::string shape = "I";
  for (size_t i = 0; i < columns_.size(); ++i) {
    // The shape is "I" plus one flag per column: with three columns and only the second set it is
    // "I010", so shape[i + 1] is column i's flag.
    shape += set[i] && !columns_[i].empty() ? '1' : '0';
  }
  auto known = sql_by_shape_.find(shape);
  if (known == sql_by_shape_.end()) {
    std::string sql, names, marks;
    for (size_t i = 0; i < columns_.size(); ++i) {
      if (shape[i + 1] != '1') continue;
      if (!names.empty()) {
        names += ", ";
        marks += ", ";
      }
      names += quoted_columns_[i];
      marks += "?";
    }
    if (names.empty()) {
      // With no column set, the statement inserts defaults only, in MySQL's form or in the
      // standard one.
      sql = "INSERT INTO " + quoted_table_ +
            (core_.session().Kind() == EngineKind::kMySql ? " () VALUES ()" : " DEFAULT VALUES");
    } else {
      sql = "INSERT INTO " + quoted_table_ + " (" + names + ") VALUES (" + marks + ")";
    }
    known = sql_by_shape_.emplace(shape, std::move(sql)).first;
  }
  Statement& statement = core_.Cached(known->second);
  int index = 0;
  for (size_t i = 0; i < columns_.size(); ++i) {
    // Parameters are numbered from 1 in column order, matching the marks.
    if (shape[i + 1] == '1') statement.Bind(++index, values[i]);
  }
  statement.Execute();
  if (info_.id_column.empty()) return std::nullopt;
  return core_.session().LastInsertId();
}

void WriteBack::AppendWhere(const RowLocator& row, std::string& sql, std::string& shape,
                            std::vector<const vb::Variant*>& binds, vb::Variant& id_value) const {
  Session& session = core_.session();
  if (row.id) {
    shape += "#";
    sql += " WHERE " + session.QuoteName(info_.id_column) + " = ?";
    // Ids within 32 bits bind as Long and larger ones as Double: 5000000000 binds as 5e9.
    id_value = *row.id >= INT32_MIN && *row.id <= INT32_MAX
                   ? vb::Variant::Long(static_cast<int32_t>(*row.id))
                   : vb::Variant(static_cast<double>(*row.id));
    // id_value belongs to the caller, so this pointer stays valid until the statement runs.
    binds.push_back(&id_value);
    return;
  }
  const std::vector<vb::Variant>& original = *row.original;
  std::vector<int> match = key_columns_;
  bool by_key = !match.empty();
  if (!by_key) {
    for (size_t i = 0; i < columns_.size(); ++i) {
      if (!columns_[i].empty()) match.push_back(static_cast<int>(i));
    }
  }
  std::string condition;
  for (int i : match) {
    if (!condition.empty()) condition += " AND ";
    // A Null original needs IS NULL, since = ? never matches Null; the 'n' or 'v' in the shape
    // keeps the two SQL texts apart.
    if (original[i].IsNull()) {
      condition += quoted_columns_[i] + " IS NULL";
      shape += 'n';
    } else if (single_[i] && session.Kind() == EngineKind::kJet) {
      // SQLite keeps a Single column's value as a double (0.1 stays 0.1), the cursor holds
      // it as a float: both sides compare at Single precision.
      condition += "jet_single(" + quoted_columns_[i] + ") = jet_single(?)";
      binds.push_back(&original[i]);
      shape += 'v';
    } else {
      condition += quoted_columns_[i] + " = ?";
      binds.push_back(&original[i]);
      shape += 'v';
    }
  }
  if (by_key) {
    sql += " WHERE " + condition;
  } else if (!session.RowIdColumn().empty()) {
    // Without a key, exactly one of several equal rows: the first by its rowid.
    std::string rowid = session.RowIdColumn();
    sql += " WHERE " + rowid + " = (SELECT " + rowid + " FROM " + quoted_table_ + " WHERE " +
           condition + " LIMIT 1)";
  } else if (session.Kind() == EngineKind::kMySql) {
    // LIMIT 1 on UPDATE and DELETE touches only one of several equal rows.
    sql += " WHERE " + condition + " LIMIT 1";
  } else {
    // Here every row equal to the original is written or deleted.
    sql += " WHERE " + condition;
  }
}

int64_t WriteBack::Update(const RowLocator& row, const std::vector<vb::Variant>& values,
                          const std::vector<bool>& changed) {
  std::string shape = "U", sets;
  std::vector<const vb::Variant*> binds;
  for (size_t i = 0; i < columns_.size(); ++i) {
    bool write = changed[i] && !columns_[i].empty();
    shape += write ? '1' : '0';
    if (!write) continue;
    if (!sets.empty()) sets += ", ";
    sets += quoted_columns_[i] + " = ?";
    binds.push_back(&values[i]);
  }
  if (sets.empty()) return 1;  // nothing changed that the table holds
  std::string sql = "UPDATE " + quoted_table_ + " SET " + sets;
  vb::Variant id_value;
  // AppendWhere adds its binds after the SET values, in the order of the marks, and its part of
  // the shape after the column flags.
  AppendWhere(row, sql, shape, binds, id_value);
  return ExecuteCached(shape, sql, binds);
}

int64_t WriteBack::ExecuteCached(const std::string& shape, const std::string& sql,
                                 const std::vector<const vb::Variant*>& binds) {
  Statement& statement = StatementFor(shape, sql);
  for (size_t i = 0; i < binds.size(); ++i) statement.Bind(static_cast<int>(i) + 1, *binds[i]);
  statement.Execute();
  // The engine's count of affected rows is what Update and Delete return.
  return statement.RowsAffected();
}

int64_t WriteBack::Delete(const RowLocator& row) {
  std::string shape = "D";
  std::string sql = "DELETE FROM " + quoted_table_;
  std::vector<const vb::Variant*> binds;
  vb::Variant id_value;
  AppendWhere(row, sql, shape, binds, id_value);
  return ExecuteCached(shape, sql, binds);
}

bool WriteBack::Fetch(int64_t id, std::vector<vb::Variant>& raw) {
  std::string shape = "F";
  auto known = sql_by_shape_.find(shape);
  if (known == sql_by_shape_.end()) {
    std::string sql, names;
    for (size_t i = 0; i < columns_.size(); ++i) {
      if (!names.empty()) names += ", ";
      // Columns the table does not hold are selected as NULL so that each value keeps its
      // position.
      names += columns_[i].empty() ? "NULL" : quoted_columns_[i];
    }
    sql = "SELECT " + names + " FROM " + quoted_table_ + " WHERE " +
          core_.session().QuoteName(info_.id_column) + " = ?";
    known = sql_by_shape_.emplace(shape, std::move(sql)).first;
  }
  Statement& statement = core_.Cached(known->second);
  statement.Bind(1, id >= INT32_MIN && id <= INT32_MAX ? vb::Variant::Long(static_cast<int32_t>(id))
                                                       : vb::Variant(static_cast<double>(id)));
  statement.Execute();
  // With no row for the id, the result is false and raw is left unchanged.
  if (!statement.Fetch()) return false;
  raw.resize(columns_.size());
  for (size_t i = 0; i < columns_.size(); ++i) raw[i] = statement.Value(static_cast<int>(i));
  // Any further rows are stepped through and dropped; raw holds the first.
  while (statement.Fetch()) {
  }
  return true;
}

}  // namespace platform::db
