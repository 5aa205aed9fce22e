// Measures the raw-data panel on SQLite: "Zeitraum anzeigen" of a month (2,976 rows of 40
// inputs) and of a year of one memory file into MSFlexGrid13, and "Zeitsprünge suchen" on the
// year, each against the same rows read by a bare SQLite statement in the same run. Prints the
// times and their ratios (target: the month within 3 of the bare read).
//
//   raw_panel_benchmark [--days N]
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvomaster/acquisition/raw_tables.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/forms/bench/bench_support.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_backend.h"
#include "platform/ui/application.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;
using bench::Clock;
using bench::kStart;
using bench::Seconds;

// Sets both the number of E columns that Fuellen writes and the inputs of the table that
// ADO_CreateTolvTabelle creates, so the two agree.
constexpr int kInputs = 40;

// `zeilen` quarter hours of memory file 0 from kStart on, in one transaction.
void Fuellen(int zeilen) {
  std::string sql = "INSERT INTO S0815 (DateiNr, DT, Tm, SatzNr, MEZ";
  // DateiNr and MEZ are literals (memory file 0). The placeholders bind in order: DT as parameter
  // 0, Tm as 1, SatzNr as 2, then E001 to E040 as 3 to 42.
  std::string marken = "0, ?, ?, ?, 2";
  for (int e = 1; e <= kInputs; ++e) {
    char spalte[8];
    std::snprintf(spalte, sizeof(spalte), "E%03d", e);
    sql += std::string(", ") + spalte;
    marken += ", ?";
  }
  db::Command command;
  command.SetActiveConnection(rohdaten);
  command.SetCommandText(sql + ") VALUES (" + marken + ")");
  // 3 + kInputs placeholders: DT, Tm and SatzNr, then one per input. SetParameter below only
  // replaces these values.
  for (int p = 0; p < 3 + kInputs; ++p) command.AppendParameter(vb::Variant(0));
  // One transaction around all 35,136 rows of the year, which is then the only data the month and
  // year reads find.
  rohdaten.BeginTrans();
  for (int n = 0; n < zeilen; ++n) {
    int32_t tm = kStart + 900 * n;
    command.SetParameter(0, TmToDate(tm));
    command.SetParameter(1, vb::Variant(tm));
    command.SetParameter(2, vb::Variant(n + 1));
    for (int e = 1; e <= kInputs; ++e) command.SetParameter(2 + e, vb::Variant(n * 1.5 + e));
    command.Execute();
  }
  rohdaten.CommitTrans();
}

// The bare read of the period: every field of every row as text.
double BlankesLesen(int32_t von, int32_t bis, int& zeilen) {
  const Clock::time_point start = Clock::now();
  db::Recordset rs;
  // Both bounds are inclusive, matching messen's von and bis, so n quarter hours give exactly n
  // rows.
  rs.Open("select * from S0815 where tm >= " + std::to_string(von) +
              " AND tm <= " + std::to_string(bis) + " and dateinr = 0 Order by tm",
          rohdaten);
  zeilen = 0;
  size_t laenge = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    for (int i = 0; i < rs.FieldCount(); ++i) {
      const vb::Variant wert = rs.Fields(i).Value();
      // Converting every non-null field to text and summing the lengths makes the read touch each
      // value, as the grid display does.
      if (!wert.IsNull()) laenge += vb::CStr(wert).size();
    }
    ++zeilen;
  }
  rs.Close();
  // Gives 0 instead of the elapsed time when no field text was read at all.
  return laenge > 0 ? Seconds(start) : 0;
}

int Lauf(int tage) {
  MandantStartFolder folder;
  const std::string file = folder / "Rohdaten.mdb";
  db::OpenSqliteSession(file, /*create=*/true);
  rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
  rohdatenTyp = 1;
  TolvTyp sammler;
  sammler.iername = "S0815";
  sammler.IERTyp = "Tolv";
  sammler.AnzEing = kInputs;
  for (TolvHSDatei& h : sammler.HS_Datei) h.HS_AnzEing = kInputs;
  ADO_CreateTolvTabelle(rohdaten, sammler, 0);
  Fuellen(366 * 96);
  platform::ui::SetMsgBoxAnswerer(
      [](const std::string&, int, const std::string&) { return platform::ui::vbOK; });
  Frame10 panel(nullptr);
  // The panel asks this callback for its collector. It captures sammler by reference, and sammler
  // is declared before panel, so it outlives the panel.
  panel.AuswahlElement = [&sammler] { return &sammler; };
  panel.MSFlexGrid12->SetRows(2);
  panel.MSFlexGrid12->SetRow(1);
  int rc = 0;
  const auto messen = [&](int n, const char* was) {
    // The last of n quarter hours from kStart: for 31 days (n = 2,976) that is kStart + 2,677,500.
    int32_t bis = kStart + 900 * (n - 1);
    int32_t von = kStart;
    panel.Text2[5]->setText(QString::fromStdString(vb::CStr(TmToDate(von))));
    panel.Text2[6]->setText(QString::fromStdString(vb::CStr(TmToDate(bis))));
    const Clock::time_point start = Clock::now();
    panel.cmdZeitRaumAnzeigen->click();
    const double geladen = Seconds(start);
    int zeilen = 0;
    const double blank = BlankesLesen(kStart, kStart + 900 * (n - 1), zeilen);
    // Both the grid (rows minus its header row) and the bare read must return n rows. A mismatch
    // is reported and makes the run return 1 but does not stop it.
    if (panel.MSFlexGrid13->Rows() - 1 != n || zeilen != n) {
      std::fprintf(stderr, "%s: grid %d, bare read %d, expected %d rows\n", was,
                   panel.MSFlexGrid13->Rows() - 1, zeilen, n);
      rc = 1;
    }
    std::printf("%s: %d rows of %d inputs\n", was, n, kInputs);
    std::printf("  Zeitraum anzeigen: %8.3f s   bare read: %8.3f s   ratio %.2f\n", geladen, blank,
                geladen / blank);
    return blank;
  };
  messen(tage * 96, "month");
  // The year's bare read time is kept as the yardstick for the time-jump search timed next.
  const double jahr = messen(366 * 96, "year");
  const Clock::time_point start = Clock::now();
  panel.cmdZeitspruengeSuchen->click();
  const double gesucht = Seconds(start);
  std::printf("  Zeitsprünge suchen on the year: %8.3f s (%.2f of the bare read)\n", gesucht,
              gesucht / jahr);
  platform::ui::SetMsgBoxAnswerer({});
  ResetDatabaseState();
  return rc;
}

}  // namespace
}  // namespace orvo

int main(int argc, char** argv) {
  // Defaults to 31 days. Fuellen always writes 366 days, so --days above 366 asks for more rows
  // than exist and the row check fails.
  const int tage = orvo::bench::ZahlOption(argc, argv, "--days", 31);
  auto app = platform::ui::StartApplication(argc, argv);
  return orvo::Lauf(tage);
}
