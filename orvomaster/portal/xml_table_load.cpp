#include "orvomaster/portal/xml_table_load.h"

#include <exception>

#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/fs/path_map.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace {

// `text` as a MySQL string literal.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') quoted += c;
    quoted += c;
  }
  return quoted + "'";
}

bool IsPlainTableName(const std::string& name) {
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

}  // namespace

bool Lumio_XMLDateiInTabelleLaden(platform::db::Connection& connection, std::string& file,
                                  const std::string& table) {
  for (char& c : file) {
    if (c == '\\') c = '/';
  }
  if (table.empty()) {
    platform::ui::MsgBox("Tabellen Name in der Zieldatenbank nicht eingegeben.");
    return false;
  }
  if (!IsPlainTableName(table)) {
    LetzterFehler = "Ungültiger Tabellenname: " + table;
    return false;
  }
  try {
    // The file lies on this machine: the server reads it through the client (LOCAL).
    connection.Execute("LOAD XML LOCAL INFILE " + Quoted(platform::fs::ResolvePath(file)) +
                       " INTO TABLE " + table + " ROWS IDENTIFIED BY '<z:row>' ");
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return false;
  }
}

}  // namespace orvo
