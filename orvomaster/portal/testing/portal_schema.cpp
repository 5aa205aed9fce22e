#include "orvomaster/portal/testing/portal_schema.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/db/recordset.h"

namespace orvo::testing {

std::vector<std::string> PortalSchemaStatements() {
  std::ifstream file(ORVO_PORTAL_SCHEMA);
  if (!file) throw std::runtime_error(std::string("cannot read ") + ORVO_PORTAL_SCHEMA);
  std::vector<std::string> statements;
  std::string statement;
  std::string line;
  while (std::getline(file, line)) {
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line.compare(start, 2, "--") == 0) continue;
    const size_t end = line.find_last_not_of(" \t\r");
    statement += line.substr(0, end + 1);
    if (line[end] == ';') {
      statement.pop_back();
      statements.push_back(statement);
      statement.clear();
    } else {
      statement += '\n';
    }
  }
  return statements;
}

void LoadPortalSchema(platform::db::Connection& portal) {
  for (const std::string& sql : PortalSchemaStatements()) portal.Execute(sql);
}

}  // namespace orvo::testing
