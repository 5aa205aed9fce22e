#include "orvomaster/portal/xml_table_load.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/fs/path_map.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace {

namespace fs = std::filesystem;

// How every file of the XML export begins (ADO's rowset format).
constexpr std::string_view kRowsetStart =
    "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00805F9B34C8'";

// `text` as a MySQL string literal.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') quoted += c;
    quoted += c;
  }
  return quoted + "'";
}

// A table name of letters, digits and "_" only, so that it can stand in the statement.
bool IsPlainTableName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// The path made absolute with its links followed; empty when that fails.
fs::path RealPath(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return {};
  fs::path real = fs::weakly_canonical(absolute, error);
  return error ? fs::path() : real;
}

// Whether `file` (resolved) lies inside the database folder, links followed, and begins as the
// XML export writes its files: the server reads whatever the client names, so nothing else is
// handed to it.
bool IsExportInDatabaseFolder(const std::string& file) {
  if (DBPath.empty()) return false;
  const fs::path folder = RealPath(platform::fs::ResolvePath(DBPath));
  const fs::path target = RealPath(file);
  std::error_code error;
  if (folder.empty() || target.empty() || !fs::is_regular_file(target, error)) return false;
  const fs::path inside = target.lexically_relative(folder);
  if (inside.empty() || *inside.begin() == "..") return false;
  std::ifstream in(target, std::ios::binary);
  std::string start(kRowsetStart.size(), '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  return in.gcount() == static_cast<std::streamsize>(start.size()) && start == kRowsetStart;
}

}  // namespace

bool Lumio_XMLDateiInTabelleLaden(platform::db::Connection& connection, std::string& file,
                                  const std::string& table) {
  const bool dat = file.find(".dat") != std::string::npos;
  for (char& c : file) {
    if (c == '\\') c = '/';
  }
  if (table.empty() && !dat) {
    platform::ui::MsgBox("Tabellen Name in der Zieldatenbank nicht eingegeben.");
    return false;
  }
  if (!IsPlainTableName(table)) {
    LetzterFehler = "Ungültiger Tabellenname: " + table;
    return false;
  }
  if (&connection != &adoExport) {
    LetzterFehler = "Laden nur in die Portaldatenbank: " + table;
    return false;
  }
  const std::string resolved = platform::fs::ResolvePath(file);
  if (!IsExportInDatabaseFolder(resolved)) {
    LetzterFehler = "Keine Exportdatei im Datenbankordner: " + file;
    return false;
  }
  try {
    // The file lies on this machine: the server reads it through the client (LOCAL). MySQL
    // knows no ADTG load: a ".dat" path ends with the server's error.
    connection.Execute(std::string(dat ? "LOAD ADTG" : "LOAD XML") + " LOCAL INFILE " +
                       Quoted(resolved) + " INTO TABLE " + table +
                       " ROWS IDENTIFIED BY '<z:row>' ");
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return false;
  }
}

}  // namespace orvo
