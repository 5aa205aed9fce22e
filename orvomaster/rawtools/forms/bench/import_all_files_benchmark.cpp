// Measures "Alle Dateien Importieren" of the import panel on a month of a logger's day files
// (31 files of 96 quarter hours, 40 inputs: 2,976 rows) against the same rows written by a bare
// prepared INSERT, one statement per row as the import stores them, in the same run on
// SQLite. Prints both times and their ratio.
//
//   import_all_files_benchmark [--days N]
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/forms/bench/bench_support.h"
#include "orvomaster/rawtools/forms/import_panel.h"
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

constexpr int kInputs = 40;

// The value of input `e` at quarter hour `n`, with a decimal comma as the files hold it.
std::string Wert(int n, int e) { return std::to_string(n + e) + "," + std::to_string(e % 10); }

// Day `d`'s file of logger S0815: position, name, Tm and the inputs, one line a quarter hour.
void TagesDatei(const std::string& ordner, int d) {
  char name[40];
  std::snprintf(name, sizeof(name), "S0815_0_2401%02d.txt", d + 1);
  std::ofstream datei(ordner + "/" + name, std::ios::binary);
  for (int q = 0; q < 96; ++q) {
    const int n = d * 96 + q;
    datei << n + 1 << ";S0815;" << kStart + 900 * (n + 1);
    for (int e = 1; e <= kInputs; ++e) datei << ";" << Wert(n, e);
    datei << "\r\n";
  }
}

// The same rows by a prepared INSERT into table `tabelle`, one statement per row.
double BlankesEinfuegen(const std::string& tabelle, int zeilen) {
  std::string sql = "INSERT INTO " + tabelle + " (TM, DT, DateiNr, SatzNr, MEZ";
  std::string marken = "?, ?, 0, ?, 2";
  for (int e = 1; e <= kInputs; ++e) {
    char spalte[8];
    std::snprintf(spalte, sizeof(spalte), "E%03d", e);
    sql += std::string(", ") + spalte;
    marken += ", ?";
  }
  db::Command command;
  command.SetActiveConnection(rohdaten);
  command.SetCommandText(sql + ") VALUES (" + marken + ")");
  for (int p = 0; p < 3 + kInputs; ++p) command.AppendParameter(vb::Variant(0));
  const Clock::time_point start = Clock::now();
  for (int n = 0; n < zeilen; ++n) {
    int32_t tm = kStart + 900 * (n + 1);
    command.SetParameter(0, vb::Variant(tm));
    command.SetParameter(1, TmToDate(tm));
    command.SetParameter(2, vb::Variant(n + 1));
    for (int e = 1; e <= kInputs; ++e) {
      command.SetParameter(2 + e, vb::Variant(vb::CDbl(vb::Variant(Wert(n, e)))));
    }
    command.Execute();
  }
  return Seconds(start);
}

int Zeilen(const std::string& tabelle) {
  db::Recordset rs;
  rs.Open("SELECT COUNT(*) FROM " + tabelle, rohdaten);
  const int n = vb::CLng(rs.Fields(0).Value());
  rs.Close();
  return n;
}

int Lauf(int tage) {
  MandantStartFolder folder;
  const std::string file = folder / "Rohdaten.mdb";
  db::OpenSqliteSession(file, /*create=*/true);
  rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
  testing::CreateRawTable("S0815", kInputs, false);
  testing::CreateRawTable("Blank", kInputs, false);
  DatenPath = folder / "Daten/";
  const std::string ordner = folder / "Daten/S0815";
  std::filesystem::create_directories(ordner);
  for (int d = 0; d < tage; ++d) TagesDatei(ordner, d);
  AktTolv = TolvTyp();
  AktTolv.iername = "S0815";
  AktTolv.IERTyp = "Tolv";
  AktTolv.AnzEing = kInputs;
  for (TolvHSDatei& h : AktTolv.HS_Datei) {
    h.HS_SpalteSpPlatzNr = 0;
    h.HS_SpalteTm = 2;
    h.HS_SpalteStartEing = 3;
    h.HS_AnzEing = kInputs;
  }
  // Every question is answered Yes, every message OK.
  platform::ui::SetMsgBoxAnswerer([](const std::string&, int knoepfe, const std::string&) {
    return (knoepfe & 7) == platform::ui::vbYesNo ? platform::ui::vbYes : platform::ui::vbOK;
  });
  Frame6 panel(nullptr);
  panel.Text5[0]->setText("0");
  panel.cmdAlleDateienLaden->click();
  const Clock::time_point start = Clock::now();
  panel.cmdAlleDateienImportieren->click();
  const double importiert = Seconds(start);
  const int zeilen = tage * 96;
  const double blank = BlankesEinfuegen("Blank", zeilen);
  platform::ui::SetMsgBoxAnswerer({});
  if (Zeilen("S0815") != zeilen || Zeilen("Blank") != zeilen) {
    std::fprintf(stderr, "rows: import %d, bare insert %d, expected %d\n", Zeilen("S0815"),
                 Zeilen("Blank"), zeilen);
    return 1;
  }
  std::printf("%d day files, %d rows of %d inputs\n", tage, zeilen, kInputs);
  std::printf("  Alle Dateien Importieren: %8.3f s (%7.1f us per row)\n", importiert,
              importiert / zeilen * 1e6);
  std::printf("  bare prepared INSERT:     %8.3f s (%7.1f us per row)\n", blank,
              blank / zeilen * 1e6);
  std::printf("  ratio: %.2f (target: within 3)\n", importiert / blank);
  ResetDatabaseState();
  return 0;
}

}  // namespace
}  // namespace orvo

int main(int argc, char** argv) {
  const int tage = orvo::bench::ZahlOption(argc, argv, "--days", 31);
  auto app = platform::ui::StartApplication(argc, argv);
  return orvo::Lauf(tage);
}
