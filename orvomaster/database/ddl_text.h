#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The SQL texts of the engine-neutral table definitions: column type names per engine type
// and DAO type code, and the CREATE TABLE, ALTER TABLE, CREATE INDEX and column-probe
// statements for each engine type (1 Access/Jet, 2 and 3 SQL Server, 4 Oracle, 5 MySQL).
// Nothing here touches a database; table_definitions.cpp runs these texts.
namespace orvo {

// The DAO data type codes that describe a column.
inline constexpr int16_t kDaoBoolean = 1;
inline constexpr int16_t kDaoByte = 2;
inline constexpr int16_t kDaoInteger = 3;
inline constexpr int16_t kDaoLong = 4;
inline constexpr int16_t kDaoCurrency = 5;
inline constexpr int16_t kDaoSingle = 6;
inline constexpr int16_t kDaoDouble = 7;
inline constexpr int16_t kDaoDate = 8;
inline constexpr int16_t kDaoBinary = 9;
inline constexpr int16_t kDaoText = 10;
inline constexpr int16_t kDaoLongBinary = 11;
inline constexpr int16_t kDaoMemo = 12;

// The DAO field attribute that makes the first column of a new table its autoincrement
// primary key.
inline constexpr int16_t kDaoAutoIncrField = 16;

// The length a SQL Server text column gets when none is given, and the longest it takes
// before it becomes NVARCHAR(MAX).
inline constexpr int kSqlServerDefaultTextLength = 255;
inline constexpr int kSqlServerMaxTextLength = 4000;

// The longest sized MySQL text written as VARCHAR: a row holds at most 65,535 bytes, and a
// utf8mb4 character takes up to four of them (two more hold the length). A longer text
// stays a TEXT column of that size.
inline constexpr int kMySqlMaxVarCharLength = 16383;

// True for the engine types these statements know (1 to 5).
bool DdlEngineKnown(int engine_type);
// True for the two SQL Server engine types (2 native client, 3 OLE DB); both get the same
// statements.
bool DdlIsSqlServer(int engine_type);

// The engine's column type for a DAO type code, with its leading blank where it has one
// (" LONG", " NVARCHAR"); "" for a code or an engine type it does not know. Engine 4 also
// takes the ADO codes 135, 139, 202 and 203.
std::string DDL_GetFeldTypADO(int engine_type, int16_t type_code);

// Whether a column of this type keeps the size a caller gives: not for the numbers, dates
// and memos (codes up to 8, and 12), whose size the caller's variable gets back as 0.
bool DdlTypeKeepsSize(int16_t type_code);

// The column type with its length, as ALTER and CREATE statements write it: DDL_GetFeldTypADO
// followed by "(size)" where the type takes one and size is not 0. SQL Server writes a
// length only on text, NVARCHAR(255) when none is given and NVARCHAR(MAX) above 4000. MySQL
// writes a sized text as " VARCHAR(size)", which keeps its length (a " text(size)" column
// would get the smallest TEXT type that holds it, 255 characters and more).
std::string DdlColumnType(int engine_type, int16_t type_code, int size);

// One statement of a definition; `ignore_error` when its failure does not matter (the
// DROP SEQUENCE before a new Oracle sequence).
struct DdlStatement {
  std::string sql;
  bool ignore_error = false;
};

// The statements that create `table` with its first column `field` (both as the caller
// wants them spelled, upper case as a rule). Attribute 16 makes the column an autoincrement
// primary key. Empty for an engine type outside 1 to 5.
std::vector<DdlStatement> DdlCreateTableStatements(int engine_type, std::string_view table,
                                                   std::string_view field, int16_t type_code,
                                                   int16_t attributes, bool nullable);

// The query that fails when `field` is no column of `table`: at most one row is read.
std::string DdlColumnProbe(int engine_type, std::string_view table, std::string_view field);

// The ALTER TABLE statement that adds a column; "" for an engine type outside 1 to 5.
std::string DdlAddColumnStatement(int engine_type, std::string_view table, std::string_view field,
                                  int16_t type_code, int size, bool nullable);

// The CREATE INDEX statement: UNIQUE only for a unique index that is not the primary one,
// named by `index_name` or else by the field, WITH PRIMARY for the primary index.
std::string DdlCreateIndexStatement(std::string_view table, std::string_view field, int primary,
                                    int unique, std::string_view index_name);

// The MySQL statement that adds an index on a new column.
std::string DdlMySqlAddIndexStatement(std::string_view table, std::string_view field);

}  // namespace orvo
