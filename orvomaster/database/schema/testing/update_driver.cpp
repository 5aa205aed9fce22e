// orvo-update-driver <start folder> [<statement>]: the basis update of one program start, for
// the tests that kill a start part-way. It runs in <start folder> as Mandant 005 (its basis
// database in DB005/basis.mdb), with the clock standing at 10.12.2026 06:38:46, the version
// "4.65" and no force. With <statement> the process kills itself (SIGKILL: no clean-up, no
// rollback) just before SQLite steps the statement of that number. A finished run prints
// every table of the basis database, its columns and its rows (sorted) to stdout and the
// number of statements stepped to stderr.
#include <dlfcn.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "orvomaster/database/schema/basis_update.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/dao_engine.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace {

int64_t stepped = 0;
int64_t killAt = 0;

// Every table with its columns (name, type, size) and its rows as text, in a fixed order.
void PrintBasis(platform::db::dao::Database& database) {
  namespace dao = platform::db::dao;
  dao::TableDefs tables = database.TableDefs();
  std::vector<std::string> names;
  for (int i = 0; i < tables.Count(); ++i) names.push_back(tables.Item(i).Name());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::cout << "[" << name << "]";
    dao::FieldList fields = tables.Item(name).Fields();
    for (int f = 0; f < fields.Count(); ++f) {
      dao::Field field = fields.Item(f);
      std::cout << " " << field.Name() << ":" << field.Type() << ":" << field.Size();
    }
    std::cout << "\n";
    std::vector<std::string> rows;
    dao::Recordset rs = database.OpenRecordset("SELECT * FROM [" + name + "]", dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
      std::string row;
      for (int f = 0; f < fields.Count(); ++f) {
        platform::vb::Variant value = rs.Fields(f).Value();
        row += (value.IsNull() ? std::string("Null") : platform::vb::CStr(value)) + "|";
      }
      rows.push_back(row);
    }
    rs.Close();
    std::sort(rows.begin(), rows.end());
    for (const std::string& row : rows) std::cout << "  " << row << "\n";
  }
}

}  // namespace

// Counts the statements that the database layer steps and ends the process at the chosen
// one; the real function is the SQLite library's.
extern "C" int sqlite3_step(sqlite3_stmt* statement) {
  using StepFunction = int (*)(sqlite3_stmt*);
  static auto real = reinterpret_cast<StepFunction>(dlsym(RTLD_NEXT, "sqlite3_step"));
  if (++stepped == killAt) raise(SIGKILL);
  return real(statement);
}

int main(int argc, char** argv) {
  if (argc < 2 || chdir(argv[1]) != 0) {
    std::cerr << "Aufruf: orvo-update-driver <Startordner> [<Anweisung>]\n";
    return 2;
  }
  if (argc > 2) killAt = std::atoll(argv[2]);
  platform::vb::VbDate now = platform::vb::SerialFromCivil(2026, 12, 10, 6, 38, 46);
  platform::vb::SetClockForTesting([now] { return now; });
  orvo::MandantNr = orvo::MandantSuffix = "005";
  orvo::DBPath = ".\\DB005\\";
  orvo::daoBasis = platform::db::dao::DBEngine().OpenDatabase(orvo::DBPath + "basis.mdb");
  orvo::BasisOffen = -1;
  // A killed process leaves what it wrote with the operating system, so syncing to the disk,
  // which guards against a power cut, only slows this test down.
  orvo::daoBasis.Execute("PRAGMA synchronous = OFF");

  orvo::BasisdatenbankUpdate("OrvoVersionmaster", platform::vb::Variant("4.65"), false);

  std::cerr << stepped << "\n";
  PrintBasis(orvo::daoBasis);
  return 0;
}
