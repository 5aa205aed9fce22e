/*
 * Builds the portal test schema from the SQL file named by ORVO_PORTAL_SCHEMA. The file is split
 * into statements, which run as they stand on the server or are rewritten in Jet SQL for the
 * embedded engine, where a table made with LIKE is written out from the table it copies. The
 * fixture rows and the server indexes are plain statements that run on either engine.
 */
#include "orvomaster/portal/testing/portal_schema.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/db/recordset.h"

namespace orvo::testing {

std::vector<std::string> PortalSchemaStatements() {
  std::ifstream file(ORVO_PORTAL_SCHEMA);
  // A missing or unreadable file throws before any statement runs, so neither loader leaves a
  // half-built schema.
  if (!file) throw std::runtime_error(std::string("cannot read ") + ORVO_PORTAL_SCHEMA);
  std::vector<std::string> statements;
  std::string statement;
  std::string line;
  while (std::getline(file, line)) {
    const size_t start = line.find_first_not_of(" \t\r");
    // Blank lines and lines whose first non-blank characters are "--" are dropped whole; a "--"
    // after code on the same line stays in the statement.
    if (start == std::string::npos || line.compare(start, 2, "--") == 0) continue;
    const size_t end = line.find_last_not_of(" \t\r");
    // Leading blanks are kept and trailing ones cut, so the last kept character decides whether
    // the statement ends here; a ';' inside a line does not split it, and text after the file's
    // last ';' is never returned.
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

namespace {

// `text` with every `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
  // again: "a" to "aa" on "aa" gives "aaa" and then "aaaa", and stops.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::vector<std::string> EmbeddedPortalSchemaStatements() {
  std::map<std::string, std::string> bodies;  // table name -> "(...)"
  std::vector<std::string> statements;
  for (std::string sql : PortalSchemaStatements()) {
    sql = Replaced(sql, " ENGINE=InnoDB", "");
    sql = Replaced(sql, "INT AUTO_INCREMENT PRIMARY KEY", "COUNTER PRIMARY KEY");
    sql = Replaced(sql, "UNIQUE KEY one_reading (", "UNIQUE (");
    const std::string create = "CREATE TABLE ";
    // Every statement is taken to begin with "CREATE TABLE "; the name runs up to the first blank
    // or '('.
    const size_t name_end = sql.find_first_of(" (", create.size());
    const std::string name = sql.substr(create.size(), name_end - create.size());
    const size_t like = sql.find(" LIKE ");
    if (like != std::string::npos) {
      // The copy gets the stored, already rewritten body of the table named after " LIKE ", so
      // that table must come earlier in the file; an unknown name makes bodies.at throw
      // std::out_of_range.
      sql = create + name + " " + bodies.at(sql.substr(like + 6));
    } else {
      // The body is everything from the first '(' to the end, kept for later LIKE copies.
      bodies[name] = sql.substr(sql.find('('));
    }
    statements.push_back(sql);
  }
  return statements;
}

std::vector<std::string> PortalFixtureRows() {
  return {
      "INSERT INTO lumio_customers (customer_id, customer_name, customer_db_number) VALUES "
      "(1, 'Stadtwerke', '001'), (25, 'Formel', '2500'), (81, 'Druck', '8190')",
      "INSERT INTO lumio_branches (branch_id, branch_customer_id, branch_name) VALUES "
      "(11, 1, 'Nord'), (12, 1, 'Sued'), (21, 25, 'Mitte'), (31, 81, 'West')",
      "INSERT INTO lumio_databox_types (databox_type_id, databox_type_name) VALUES "
      "(1, 'VBZ'), (2, 'M-Bus'), (3, 'Tolv')",
      "INSERT INTO lumio_meter_tariffs VALUES (1, 'Strom', 11, 21, '#000001'), "
      "(2, 'Wasser kalt', 12, 22, '#000002'), (3, 'Wasser', 13, 23, '#000003'), "
      "(4, 'Gas', 14, 24, '#000004')",
      "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
      "databox_name) VALUES (3, 1, 11, 'Z2519'), (5, 1, 12, 'Z25'), (8, 1, 11, 'Halle 10'), "
      "(9, 1, 11, 'Halle 11'), (7, 25, 21, 'Z25')"};
}

void CreateServerIndexes(platform::db::Connection& portal) {
  portal.Execute("CREATE INDEX lumio_databoxes_customer ON lumio_databoxes (databox_customer_id)");
  portal.Execute("CREATE INDEX lumio_databoxes_name ON lumio_databoxes (databox_name)");
  portal.Execute("CREATE INDEX lumio_meters_input ON lumio_meters (meter_databox_id, meter_io_nr)");
}

void LoadEmbeddedPortalSchema(platform::db::Connection& portal) {
  for (const std::string& sql : EmbeddedPortalSchemaStatements()) portal.Execute(sql);
}

}  // namespace orvo::testing
