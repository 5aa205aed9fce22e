// Times the counter-file transfers into the portal readings on the private MariaDB server
// (scripts/mariadb env), each beside a bare baseline in the same run:
//  - an RB6 file of N records (200,000 unless --records N) into an empty readings table,
//    against INSERTs of 10,000 rows each built from the same records held in memory;
//  - a second run over a 15-minute file of D days (2000 unless --days D) whose samples the
//    portal holds already, against reading the file's ring and the newest stored tm bare.
// Medians of --rounds rounds (3 unless given). Not a test: run it by hand.
#include <QApplication>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/portal/counter_file_transfer.h"
#include "orvomaster/portal/testing/counter_file_fixtures.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/ui/application.h"
#include "platform/vb/convert.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace db = platform::db;

// 01.01.2021 00:00 in Tm: the files end before the test clock's day (10.12.2026).
constexpr int32_t kStart = 1609459200;
constexpr int32_t kMeter = 77;
constexpr size_t kRowsPerInsert = 10000;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A double as the shortest text that reads back the same, with a decimal point.
std::string Number(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The records into `table` as INSERTs of kRowsPerInsert rows, times lowered by 3600 s.
double BareInserts(db::Connection& portal, const std::string& table,
                   const std::vector<orvo::RB6Satz>& records) {
  const auto start = Clock::now();
  const std::string head = "INSERT INTO " + table + " (meter_id, value, index_id, tm) VALUES ";
  std::string sql;
  size_t in_batch = 0;
  for (const orvo::RB6Satz& record : records) {
    sql += in_batch == 0 ? head : ", ";
    sql += "(77, " + Number(record.Wert) + ", 1, " + std::to_string(record.Tm - 3600) + ")";
    if (++in_batch == kRowsPerInsert) {
      portal.Execute(sql);
      sql.clear();
      in_batch = 0;
    }
  }
  if (in_batch > 0) portal.Execute(sql);
  return Seconds(Clock::now() - start);
}

// What a run with nothing new cannot avoid: the newest stored tm, and the ring read from the
// file and looked through once.
double BareRingPass(db::Connection& portal, const std::string& path, int32_t slot_count) {
  const auto start = Clock::now();
  db::Recordset rs = portal.Execute(
      "SELECT MAX(tm) FROM lumio_meter_readings_005 WHERE meter_id = 77 AND index_id = 1");
  const int64_t last = platform::vb::CLng(rs.Fields(0).Value());
  rs.Close();
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int32_t newer = 0;
  for (int32_t j = 0; j < slot_count; ++j) {
    if (orvo::GetLong(bytes, orvo::kHeader15pLaenge + 12 * static_cast<size_t>(j)) - 3600 > last) {
      ++newer;
    }
  }
  const double seconds = Seconds(Clock::now() - start);
  if (newer != 0) std::fprintf(stderr, "bare ring pass: %d samples newer than stored\n", newer);
  return seconds;
}

void Print(const char* what, int rows, double path, double bare) {
  std::printf("  %-40s %8.3f s  %9.0f rows/s   bare %8.3f s  %9.0f rows/s   ratio %.2f\n", what,
              path, rows / path, bare, rows / bare, path / bare);
}

}  // namespace

int main(int argc, char** argv) {
  auto app = platform::ui::StartApplication(argc, argv);
  int records = 200000;
  int days = 2000;
  int rounds = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--records") == 0) records = std::max(10, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--days") == 0) days = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  const std::optional<db::testing::MariaDbServer> server = db::testing::TestMariaDbServer();
  if (!server) {
    std::printf("no MariaDB server set up (scripts/mariadb env)\n");
    return 1;
  }

  orvo::MandantStartFolder folder("005");
  orvo::ResetDatabaseState();
  db::testing::ScratchDatabase scratch(*server);
  orvo::adoExport.SetCursorLocation(db::adUseClient);
  orvo::adoExport.Open(scratch.ConnectionText());
  orvo::testing::LoadPortalSchema(orvo::adoExport);
  orvo::adoExport.Execute(
      "INSERT INTO lumio_customers (customer_id, customer_db_number) VALUES (50, '005')");
  orvo::adoExport.Execute("CREATE TABLE bare_readings LIKE lumio_meter_readings_005");
  orvo::PlainStatusLabel label;

  // The RB6 file: a reading every quarter hour, rising by a quarter unit.
  std::vector<orvo::RB6Satz> rb6;
  for (int k = 0; k < records; ++k) rb6.push_back({kStart + 900 * k, 1000 + 0.25 * k});
  const std::string rb6_path = folder / "DB005/000077.orvo";
  orvo::testing::WriteRb6(rb6_path, rb6);
  std::printf("RB6 file of %d records, medians of %d rounds\n", records, rounds);
  std::vector<double> path_times;
  std::vector<double> bare_times;
  for (int round = 0; round < rounds; ++round) {
    orvo::adoExport.Execute("TRUNCATE TABLE lumio_meter_readings_005");
    auto start = Clock::now();
    const int32_t sent = orvo::RB6_In_LumioUebertragen(orvo::adoExport, "005", rb6_path, kMeter, 1,
                                                       label, 3600, false);
    path_times.push_back(Seconds(Clock::now() - start));
    if (sent != records) {
      std::fprintf(stderr, "RB6 transfer: %d rows (%s)\n", sent, orvo::LetzterFehler.c_str());
      return 1;
    }
    orvo::adoExport.Execute("TRUNCATE TABLE bare_readings");
    bare_times.push_back(BareInserts(orvo::adoExport, "bare_readings", rb6));
  }
  Print("RB6 into the empty readings table", records, Median(path_times), Median(bare_times));
  for (int round = 0; round < rounds; ++round) {
    std::printf("    round %d: %.3f s against %.3f s\n", round + 1, path_times[round],
                bare_times[round]);
  }

  // The 15-minute file: `days` days of quarter hours, 5 units each, in a ring one slot larger,
  // so that the walk reads every sample. The portal holds them all, as after a first run.
  const int32_t slot_count = days * 96;
  std::vector<orvo::Slot15p> samples;
  std::vector<orvo::RB6Satz> stored;
  for (int32_t j = 0; j < slot_count; ++j) {
    samples.push_back({kStart + 900 * j, 900, 5});
    stored.push_back({kStart + 900 * j, 5.0 * (j + 1)});
  }
  samples.push_back({0, 0, 0});  // the slot the next sample goes to: not read
  const std::string p15_path = folder / "DB005/00000077.15p";
  orvo::testing::WriteP15(p15_path, slot_count + 1, slot_count, 0, samples);
  orvo::adoExport.Execute("TRUNCATE TABLE lumio_meter_readings_005");
  BareInserts(orvo::adoExport, "lumio_meter_readings_005", stored);
  std::printf("15-minute file of %d days (%d samples), all stored already\n", days, slot_count);
  path_times.clear();
  bare_times.clear();
  for (int round = 0; round < rounds; ++round) {
    auto start = Clock::now();
    const int32_t rc = orvo::MBus_RB_DateiIn_Lumio_MeterReadingsUebertragen(
        orvo::adoExport, "005", p15_path, kMeter, 1, label, 3600, false, 0);
    path_times.push_back(Seconds(Clock::now() - start));
    if (rc != 0) {
      std::fprintf(stderr, "15-minute transfer: %d (%s)\n", rc, orvo::LetzterFehler.c_str());
      return 1;
    }
    bare_times.push_back(BareRingPass(orvo::adoExport, p15_path, slot_count));
  }
  Print("second run of the 15-minute file", slot_count, Median(path_times), Median(bare_times));
  db::Recordset rs = orvo::adoExport.Execute("SELECT COUNT(*) FROM lumio_meter_readings_005");
  std::printf("  rows stored after the second runs: %d (of %d)\n",
              platform::vb::CLng(rs.Fields(0).Value()), slot_count);
  rs.Close();
  orvo::adoExport.Close();
  return 0;
}
