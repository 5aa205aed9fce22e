#include "orvomaster/acquisition/raw_columns.h"

#include "orvomaster/database/raw_table_name.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

std::string CheckedRawTable(const std::string& table, int16_t engine_type) {
  if (!IsRawTableName(table)) vb::Raise(5, "Ungültiger Tabellenname: " + table);
  return QuotedRawTableName(table, engine_type);
}

std::string ValueColumnName(int32_t column) {
  return "E" + vb::Format(static_cast<double>(column), "000");
}

std::string RawSeriesQuery(const std::string& table, const std::string& column,
                           int16_t engine_type) {
  const std::string t = CheckedRawTable(table, engine_type);
  return " select " + t + ".DT, " + t + ".TM, " + t + ".MEZ, " + t + "." + column + " from " + t +
         " where (((" + t + ".Tm) > ?) And ((" + t + ".DateiNr) = ?)) and " + t + "." + column +
         " <> 2147483647 " + " ORDER BY " + t + ".TM";
}

std::string RawWalkQuery(const std::string& table, const std::vector<std::string>& columns,
                         bool until, int16_t engine_type) {
  const std::string t = CheckedRawTable(table, engine_type);
  std::string list;
  for (const std::string& column : columns) list += ", " + t + "." + column;
  // A row whose input column holds the overflow mark carries no value: it is left out, as the
  // counter files leave it out; a Null row is still walked and repeats the running reading.
  const std::string first = t + "." + columns.front();
  return " SELECT   " + t + ".DT, " + t + ".TM" + list + " from " + t + " where (((" + t +
         ".Tm) > ?) And (" + t + ".DateiNr = ?) " + (until ? " AND (" + t + ".Tm <= ?)" : "") +
         " AND (" + first + " IS NULL OR " + first + " <> 2147483647)) ORDER BY " + t + ".TM";
}

}  // namespace orvo
