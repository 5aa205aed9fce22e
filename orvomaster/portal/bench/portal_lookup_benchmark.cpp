// Times the meter lookup by databox name and input (LumioGetMeter_ID_AusDataboxUIoNr), the one
// the readings feed and the imports use, on a customer with many databoxes:
//  - N lookups (800 unless --lookups N) on a customer with 6,250 databoxes of 8 meters each,
//    against the same answers by one plain SQL query per name in the same run;
//  - the same lookups on a customer with 625 databoxes.
// The portal is indexed as its server indexes it (testing/portal_schema.h); no statistics are
// gathered beyond what the engine keeps by itself. Runs on the embedded engine and, with the
// private MariaDB server's settings in the environment (scripts/mariadb env), on the server.
// Medians of --rounds rounds (5 unless given). Not a test: run it by hand.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/ui/application.h"
#include "platform/vb/convert.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace db = platform::db;

constexpr int kMetersPerBox = 8;
constexpr int kRowsPerInsert = 500;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The name of databox `k` of the customer.
std::string BoxName(int k) {
  char name[16];
  std::snprintf(name, sizeof name, "Z%05d", k);
  return name;
}

// Runs INSERTs of kRowsPerInsert rows each: `head` followed by the rows `row(k)`, k < count.
void InsertRows(const std::string& head, int count, const std::function<std::string(int)>& row) {
  std::string sql;
  for (int k = 0; k < count; ++k) {
    sql += (sql.empty() ? head : ", ") + row(k);
    if ((k + 1) % kRowsPerInsert == 0 || k + 1 == count) {
      orvo::adoExport.Execute(sql);
      sql.clear();
    }
  }
}

// Fills the open, empty portal: customer "001" (id 1) with `boxes` databoxes of 8 meters each
// (inputs 1 to 8), customer "002" (id 2) with 50 databoxes of the same names; indexes as a
// server keeps them.
void FillPortal(int boxes) {
  orvo::adoExport.Execute(
      "INSERT INTO lumio_customers (customer_id, customer_name, customer_db_number) VALUES "
      "(1, 'Stadtwerke', '001'), (2, 'Nachbar', '002')");
  orvo::adoExport.BeginTrans();
  InsertRows(
      "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
      "databox_name) VALUES ",
      boxes + 50, [boxes](int k) {
        const bool own = k < boxes;
        return "(" + std::to_string(k + 1) + ", " + (own ? "1" : "2") + ", 1, '" +
               BoxName(own ? k : k - boxes) + "')";
      });
  InsertRows(
      "INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, meter_io_nr) "
      "VALUES ",
      (boxes + 50) * kMetersPerBox, [boxes](int k) {
        const int box = k / kMetersPerBox;
        return "(" + std::to_string(k + 1) + ", " + (box < boxes ? "1" : "2") + ", " +
               std::to_string(box + 1) + ", " + std::to_string(k % kMetersPerBox + 1) + ")";
      });
  orvo::adoExport.CommitTrans();
  orvo::testing::CreateServerIndexes(orvo::adoExport);
}

struct Lookup {
  std::string name;
  int32_t input;
};

// `count` lookups spread over the customer's databoxes and inputs.
std::vector<Lookup> Lookups(int count, int boxes) {
  std::vector<Lookup> lookups;
  for (int k = 0; k < count; ++k) {
    lookups.push_back({BoxName(static_cast<int>((k * 7919L) % boxes)), k % kMetersPerBox + 1});
  }
  return lookups;
}

// The answers of the lookup under test.
std::vector<std::string> ByTheLookup(const std::vector<Lookup>& lookups) {
  std::vector<std::string> answers;
  for (const Lookup& lookup : lookups) {
    answers.push_back(orvo::LumioGetMeter_ID_AusDataboxUIoNr("001", lookup.name, lookup.input));
  }
  return answers;
}

// The same answers by one plain query per name, the customer's key known.
std::vector<std::string> ByPlainQueries(const std::vector<Lookup>& lookups) {
  std::vector<std::string> answers;
  for (const Lookup& lookup : lookups) {
    db::Recordset rs;
    if (!orvo::OpenBoundQuery(
            orvo::adoExport, rs,
            "SELECT lumio_meters.meter_id FROM lumio_meters INNER JOIN lumio_databoxes"
            " ON lumio_meters.meter_databox_id = lumio_databoxes.databox_id"
            " WHERE databox_customer_id = ? AND databox_name = ? AND meter_io_nr = ?"
            " ORDER BY lumio_meters.meter_id",
            {platform::vb::Variant(int32_t{1}), platform::vb::Variant(lookup.name),
             platform::vb::Variant(lookup.input)})) {
      answers.emplace_back("failed");
      continue;
    }
    answers.push_back(rs.Eof() ? std::string() : platform::vb::CStr(rs.Fields(0).Value()));
    rs.Close();
  }
  return answers;
}

double Seconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Figures {
  double lookups = 0;
  double plain = 0;
};

// The medians of `rounds` rounds on the portal open as adoExport; nullopt when an answer of
// the lookup differs from the plain query's.
std::optional<Figures> Measure(int boxes, int count, int rounds) {
  const std::vector<Lookup> lookups = Lookups(count, boxes);
  std::vector<double> lookup_times;
  std::vector<double> plain_times;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::string> answers;
    std::vector<std::string> expected;
    lookup_times.push_back(Seconds([&] { answers = ByTheLookup(lookups); }));
    plain_times.push_back(Seconds([&] { expected = ByPlainQueries(lookups); }));
    if (answers != expected || std::count(answers.begin(), answers.end(), "") > 0) {
      std::fprintf(stderr, "  answers differ from the plain queries' (%s)\n",
                   orvo::LetzterFehler.c_str());
      return std::nullopt;
    }
  }
  std::printf("  %5d databoxes: %d lookups %8.4f s   plain queries %8.4f s   ratio %5.2f\n", boxes,
              count, Median(lookup_times), Median(plain_times),
              Median(lookup_times) / Median(plain_times));
  for (int round = 0; round < rounds; ++round) {
    std::printf("      round %d: %.4f s against %.4f s\n", round + 1, lookup_times[round],
                plain_times[round]);
  }
  return Figures{Median(lookup_times), Median(plain_times)};
}

// Both portal sizes on one engine; `open` opens a new, empty portal as adoExport.
bool RunEngine(const char* engine, const std::function<void()>& open, int count, int rounds) {
  std::printf("%s, medians of %d rounds\n", engine, rounds);
  std::optional<Figures> figures[2];
  const int sizes[2] = {6250, 625};
  for (int s = 0; s < 2; ++s) {
    open();
    FillPortal(sizes[s]);
    figures[s] = Measure(sizes[s], count, rounds);
    orvo::adoExport.Close();
    if (!figures[s]) return false;
  }
  std::printf("  big portal against the small one: %.2f\n",
              figures[0]->lookups / figures[1]->lookups);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  auto app = platform::ui::StartApplication(argc, argv);
  int count = 800;
  int rounds = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--lookups") == 0) count = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  orvo::MandantStartFolder folder("001");
  orvo::ResetDatabaseState();

  int portals = 0;
  const bool embedded_ok = RunEngine(
      "embedded engine (SQLite)",
      [&] {
        const std::string file = folder / ("DB001/portal" + std::to_string(++portals) + ".mdb");
        orvo::testing::MakeJetFile(file, {});
        orvo::adoExport.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
        orvo::testing::LoadEmbeddedPortalSchema(orvo::adoExport);
      },
      count, rounds);

  const std::optional<db::testing::MariaDbServer> server = db::testing::TestMariaDbServer();
  if (!server) {
    std::printf("MariaDB: no server set up (scripts/mariadb env)\n");
    return embedded_ok ? 0 : 1;
  }
  std::optional<db::testing::ScratchDatabase> scratch;
  const bool server_ok = RunEngine(
      "MariaDB through ODBC",
      [&] {
        scratch.reset();
        scratch.emplace(*server);
        orvo::ResetDatabaseState();  // the embedded portal's provider goes with it
        orvo::adoExport.SetCursorLocation(db::adUseClient);
        orvo::adoExport.Open(scratch->ConnectionText());
        orvo::testing::LoadPortalSchema(orvo::adoExport);
      },
      count, rounds);
  return embedded_ok && server_ok ? 0 : 1;
}
