/*
 * Builds SQL text for table definitions and never touches a database. A DAO type code picks a row
 * of kTypes and the engine type picks one of its four columns; DdlColumnType then adds a length
 * where the engine keeps one. The statement builders join table, field, type and null clause in
 * each engine's form. Names go in as given, with double quotes around most Oracle names and
 * brackets around the SQL Server field. The functions share no state, so they may be called in any
 * order.
 */
#include "orvomaster/database/ddl_text.h"

#include <array>

namespace orvo {
namespace {

// Column type per DAO code (rows 1 to 12) and engine: Access, SQL Server, Oracle, MySQL.
// SQL Server keeps the precision of the DAO type: FLOAT for Double, unicode text with a
// length (written by DdlColumnType), DATETIME without one, MAX types for memo and binary.
// MySQL's "DOUBLE", "DateTime" and memo "text" have no leading blank; the MySQL statements
// put a blank of their own before the type.
struct TypeRow {
  const char* access;
  const char* sql_server;
  const char* oracle;
  const char* mysql;
};

// Indexed by type code minus one, so the rows must stay in code order 1 to 12. An empty entry
// makes DDL_GetFeldTypADO return "" for that engine and code.
constexpr std::array<TypeRow, 12> kTypes = {{
    {" BIT", " BIT", " NUMBER(1,0)", " TINYINT"},          // 1 Boolean
    {" smallint", " TINYINT", " NUMBER", " SMALLINT"},     // 2 Byte
    {" LONG", " int", " NUMBER", " MEDIUMINT"},            // 3 Integer
    {" LONG", " int", " NUMBER", " INT"},                  // 4 Long
    {" CURRENCY", " Money", " NUMBER", " DECIMAL(19,4)"},  // 5 Currency
    {" SINGLE", " Real", " NUMBER", " FLOAT"},             // 6 Single
    {" DOUBLE", " FLOAT", " NUMBER", "DOUBLE"},            // 7 Double
    {" DATE", " DATETIME", " TIMESTAMP", "DateTime"},      // 8 Date/Time
    {"", "", "", ""},                                      // 9 Binary
    {" TEXT", " NVARCHAR", " NVARCHAR2", " text"},         // 10 Text
    {" LONGBINARY", " VARBINARY(MAX)", "", ""},            // 11 Long binary
    {" MEMO", " NVARCHAR(MAX)", " CLOB", "text"},          // 12 Memo
}};

// The ADO type codes that the Oracle statements take as well.
std::string OracleAdoType(int16_t type_code) {
  // Reached only for engine 4 with a code above 12; any other code gives "", as an unknown DAO
  // code would.
  switch (type_code) {
    case 135:  // adDBTimeStamp
      return " TIMESTAMP";
    case 139:  // adVarNumeric
      return " NUMBER";
    case 202:  // adVarWChar
      return " CHAR";
    case 203:  // adLongVarWChar
      return " CLOB";
    default:
      return "";
  }
}

// Only the SQL Server and MySQL statements write this clause; Access and Oracle columns get none.
std::string NullClause(bool nullable) { return nullable ? " null" : " not null"; }

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The type without its leading blank, for the MySQL statements that write their own.
std::string WithoutLeadingBlank(std::string text) {
  // Removes a single blank only, so " VARCHAR" becomes "VARCHAR" while "DOUBLE" and "" stay as
  // they are.
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// Example: a size of 0 or below becomes 255, giving "(255)"; 4000 gives "(4000)"; 4001 gives
// "(MAX)", so the column ends as " NVARCHAR(MAX)".
std::string SqlServerTextLength(int size) {
  if (size <= 0) size = kSqlServerDefaultTextLength;
  if (size > kSqlServerMaxTextLength) return "(MAX)";
  return "(" + std::to_string(size) + ")";
}

}  // namespace

bool DdlEngineKnown(int engine_type) { return engine_type >= 1 && engine_type <= 5; }

bool DdlIsSqlServer(int engine_type) { return engine_type == 2 || engine_type == 3; }

std::string DDL_GetFeldTypADO(int engine_type, int16_t type_code) {
  // Tested before the range check so the codes 135, 139, 202 and 203 reach OracleAdoType on
  // Oracle; on any other engine they fail the next check and give "".
  if (engine_type == 4 && type_code > 12) return OracleAdoType(type_code);
  if (type_code < 1 || type_code > 12) return "";
  // After the range check, type_code - 1 lies in 0 to 11, the bounds of kTypes.
  const TypeRow& row = kTypes[type_code - 1];
  switch (engine_type) {
    case 1:
      return row.access;
    case 2:
    case 3:
      return row.sql_server;
    case 4:
      return row.oracle;
    case 5:
      return row.mysql;
    default:
      return "";
  }
}

// Codes 9, 10, 11 and any code above 12 keep the size; codes up to 8 (negatives included) and 12
// drop it.
bool DdlTypeKeepsSize(int16_t type_code) { return !(type_code <= 8 || type_code == kDaoMemo); }

std::string DdlColumnType(int engine_type, int16_t type_code, int size) {
  std::string type = DDL_GetFeldTypADO(engine_type, type_code);
  // SQL Server ignores the size on every type but text, and text always gets a length: size 0
  // still gives NVARCHAR(255).
  if (DdlIsSqlServer(engine_type)) {
    if (type_code == kDaoText) type += SqlServerTextLength(size);
    return type;
  }
  // Example: engine 1, Double, size 20 gives " DOUBLE"; engine 1, Text, size 50 gives " TEXT(50)".
  if (size <= 0 || !DdlTypeKeepsSize(type_code)) return type;
  // MySQL text up to 16383 becomes " VARCHAR(size)"; 16384 keeps " text" and ends as "
  // text(16384)".
  if (engine_type == 5 && type_code == kDaoText && size <= kMySqlMaxVarCharLength) {
    type = " VARCHAR";
  }
  return type + "(" + std::to_string(size) + ")";
}

std::vector<DdlStatement> DdlCreateTableStatements(int engine_type, std::string_view table,
                                                   std::string_view field, int16_t type_code,
                                                   int16_t attributes, bool nullable) {
  const std::string t(table);
  const std::string f(field);
  // Only the exact value 16 counts; 16 combined with other attribute bits gives a plain column.
  const bool autoincrement = attributes == kDaoAutoIncrField;
  switch (engine_type) {
    case 1: {
      // Access autoincrement ignores type_code and nullable, and names the primary key constraint
      // after the table.
      const std::string type = autoincrement
                                   ? " AUTOINCREMENT, CONSTRAINT " + t + " PRIMARY KEY (" + f + ")"
                                   : DDL_GetFeldTypADO(1, type_code);
      return {{"CREATE TABLE " + t + " (" + f + type + ")"}};
    }
    case 2:
    case 3:
      if (autoincrement) {
        return {{" CREATE TABLE " + t + " ( " + f + " int IDENTITY(1,1) PRIMARY KEY );"}};
      }
      // Size 0 gives a text column the default NVARCHAR(255). The type's own leading blank follows
      // the blank after "]", so the text has two blanks there.
      return {{"CREATE TABLE " + t + " ([" + f + "] " + DdlColumnType(engine_type, type_code, 0) +
               NullClause(nullable) + ")"}};
    case 4:
      if (autoincrement) {
        // The table comes first. The DROP SEQUENCE follows; it is marked ignore_error because it
        // fails when no sequence exists yet. Then the new sequence is created, and last the
        // trigger that copies its NEXTVAL into the field on each insert. The DROP and the :NEW
        // field are written unquoted.
        const std::string sequence = Quoted(t + "_SEQ");
        return {
            {"CREATE TABLE " + t + " (" + Quoted(f) + " NUMBER, CONSTRAINT " + Quoted(t + "_PK") +
             " PRIMARY KEY (" + Quoted(f) + "))"},
            {"DROP SEQUENCE " + t + "_SEQ", true},
            {"CREATE SEQUENCE " + sequence},
            {"CREATE TRIGGER " + Quoted("BI_" + t) + " BEFORE INSERT ON " + Quoted(t) +
             " FOR EACH ROW BEGIN SELECT " + sequence + ".NEXTVAL INTO :NEW." + f +
             " FROM DUAL; END;"},
        };
      }
      // The plain Oracle column gets neither a length nor a null clause.
      return {
          {"CREATE TABLE " + Quoted(t) + " (" + Quoted(f) + DDL_GetFeldTypADO(4, type_code) + ")"}};
    case 5:
      if (autoincrement) {
        // MySQL autoincrement always makes an INT column, whatever type_code and nullable say.
        return {{"CREATE TABLE " + t + " (" + f + " INT AUTO_INCREMENT, Primary Key(" + f + "))"}};
      }
      // The statement writes its own blank after the field, so the type loses its leading one:
      // Text gives "NR text null", Double "NR DOUBLE not null".
      return {{"CREATE TABLE " + t + " (" + f + " " +
               WithoutLeadingBlank(DdlColumnType(5, type_code, 0)) + NullClause(nullable) + ")"}};
    default:
      return {};
  }
}

std::string DdlColumnProbe(int engine_type, std::string_view table, std::string_view field) {
  // Access limits the read with Top and MySQL with Limit; SQL Server and Oracle get a plain
  // SELECT. On Access the blank after SELECT and the one in " Top 1 " make two blanks.
  const std::string top = engine_type == 1 ? " Top 1 " : "";
  const std::string limit = engine_type == 5 ? " Limit 1" : "";
  return "SELECT " + top + std::string(field) + " FROM " + std::string(table) + limit;
}

std::string DdlAddColumnStatement(int engine_type, std::string_view table, std::string_view field,
                                  int16_t type_code, int size, bool nullable) {
  const std::string t(table);
  const std::string f(field);
  // Uses the size the caller gives, whereas the CREATE TABLE path passes 0.
  const std::string column = DdlColumnType(engine_type, type_code, size);
  switch (engine_type) {
    case 1:
      return "ALTER TABLE " + t + " ADD " + f + column;
    case 2:
    case 3:
      return "ALTER TABLE " + t + " ADD [" + f + "] " + column + NullClause(nullable);
    case 4:
      return "ALTER TABLE " + Quoted(t) + " ADD (" + Quoted(f) + column + ")";
    case 5:
      // This blank stays even when the column type starts with its own, so VARCHAR reads "ADD F
      // VARCHAR(250)" while Double reads "ADD F DOUBLE".
      return "ALTER TABLE " + t + " ADD " + f + " " + column + NullClause(nullable);
    default:
      return "";
  }
}

std::string DdlCreateIndexStatement(std::string_view table, std::string_view field, int primary,
                                    int unique, std::string_view index_name) {
  std::string sql = "Create ";
  // A primary index is never marked UNIQUE; it gets WITH PRIMARY at the end instead.
  if (primary == 0 && unique != 0) sql += "UNIQUE ";
  // An empty index_name falls back to the field name.
  sql += "INDEX " + std::string(index_name.empty() ? field : index_name) + " ON " +
         std::string(table) + " (" + std::string(field) + ")";
  if (primary != 0) sql += " WITH PRIMARY";
  return sql;
}

std::string DdlMySqlAddIndexStatement(std::string_view table, std::string_view field) {
  return "ALTER TABLE " + std::string(table) + " ADD INDEX (" + std::string(field) + ");";
}

}  // namespace orvo
