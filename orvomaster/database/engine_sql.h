#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Adapting a query text to the engine type it runs on: alias quoting and the row limit that
// ADO_GetRecordset applies before it opens a recordset. Pure functions of their arguments;
// nothing here touches a connection.
namespace orvo {

// The engine type (1 Access, 2 SQL Server native client, 3 SQL Server OLE DB, 4 Oracle,
// 5 MySQL through ODBC) of a connection opened with this ADO provider text:
// "Microsoft.Jet.OLEDB.4.0" 1, "SQLNCLI..." and "MSOLEDBSQL" 2, "SQLOLEDB" 3, "OraOLEDB..."
// and "MSDAORA" 4, "MSDASQL" or none 5; a provider this system never sets gives 1.
int16_t EngineTypeOfProvider(std::string_view provider);

// Rewrites `sql` for `engine_type`, as ADO_GetRecordset does:
//  - unless `keep_aliases`: a ";" at the very end is dropped; on engine types 1 and 3 every
//    alias given with AS in a select list is put in brackets ("AS Anzahl" -> "AS [Anzahl]");
//    on engine type 4 the brackets of such an alias are replaced by blanks, also where the
//    same bracketed name appears elsewhere in the text. Aliases of tables (after FROM) and
//    the AS inside CAST(... AS type) are not select-list aliases and stay as they are.
//  - with `row_limit` above 0: on engine types 1, 2 and 3 the text is upper-cased except its
//    string literals, and " Top n " follows the outer SELECT (after DISTINCT, DISTINCTROW or
//    ALL); on engine type 5 " limit n" ends the outer query (before a closing ";"). A text
//    without an outer SELECT (a table name) becomes "SELECT Top n * from " + text, or
//    "SELECT * from " + text + " limit n". An outer query that already has TOP or LIMIT
//    keeps it. Sub-queries are never limited. Engine type 4 gets no limit.
// String literals ('...' and "...") and bracketed names are never split or searched.
std::string AdaptSqlToEngine(std::string_view sql, int16_t engine_type, int32_t row_limit,
                             bool keep_aliases);

// Whole-number division of two SQL expressions in the dialect of `engine_type`: DIV on MySQL,
// "/" on SQL Server (whole numbers divide whole there), TRUNC on Oracle, and Jet's "\" on the
// embedded engine, which its provider translates.
std::string IntegerDivisionSql(int16_t engine_type, const std::string& a, const std::string& b);

}  // namespace orvo
