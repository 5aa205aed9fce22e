// Measures "Alle Dateien Importieren" of the import panel on a month of a logger's day files
// (31 files of 96 quarter hours, 40 inputs: 2,976 rows), or on one file of N lines, against
// the same rows written by a bare prepared INSERT with the same block commits as the import
// (100 rows or one second a transaction), in the same run on SQLite. Prints both times and
// their ratio.
//
//   import_all_files_benchmark [--days N] [--lines N]
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvomaster/acquisition/raw_row_blocks.h"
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

// The Tm of line `n` (from 0) when the rows begin at `erster`.
int32_t ZeilenTm(int32_t erster, int n) { return erster + 900 * (n + 1); }

// Lines `von` to `bis` - 1 of logger S0815 as file `name`: position, name, Tm and the inputs,
// one line a quarter hour from `erster` on.
void Datei(const std::string& ordner, const char* name, int32_t erster, int von, int bis) {
  std::ofstream datei(ordner + "/" + name, std::ios::binary);
  for (int n = von; n < bis; ++n) {
    datei << n + 1 << ";S0815;" << ZeilenTm(erster, n);
    for (int e = 1; e <= kInputs; ++e) datei << ";" << Wert(n, e);
    datei << "\r\n";
  }
}

// Day `d`'s file of logger S0815, 96 quarter hours.
void TagesDatei(const std::string& ordner, int d) {
  char name[40];
  std::snprintf(name, sizeof(name), "S0815_0_2401%02d.txt", d + 1);
  Datei(ordner, name, kStart, d * 96, d * 96 + 96);
}

// Seconds of processor time the process has used.
double Prozessorzeit() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Wall and processor seconds of one part of the run.
struct Zeiten {
  double wand = 0;
  double prozessor = 0;
};

// The same rows by a prepared INSERT into table `tabelle`, one statement per row, committed
// in the import's blocks.
Zeiten BlankesEinfuegen(const std::string& tabelle, int32_t erster, int zeilen) {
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
  const double cpu = Prozessorzeit();
  {
    RawRowBlocks bloecke(rohdaten);
    for (int n = 0; n < zeilen; ++n) {
      int32_t tm = ZeilenTm(erster, n);
      bloecke.BeforeRow();
      command.SetParameter(0, vb::Variant(tm));
      command.SetParameter(1, TmToDate(tm));
      command.SetParameter(2, vb::Variant(n + 1));
      for (int e = 1; e <= kInputs; ++e) {
        command.SetParameter(2 + e, vb::Variant(vb::CDbl(vb::Variant(Wert(n, e)))));
      }
      command.Execute();
      bloecke.RowWritten();
      if (bloecke.Due()) bloecke.Commit();
    }
    bloecke.Commit();
  }
  return {Seconds(start), Prozessorzeit() - cpu};
}

int Zeilen(const std::string& tabelle) {
  db::Recordset rs;
  rs.Open("SELECT COUNT(*) FROM " + tabelle, rohdaten);
  const int n = vb::CLng(rs.Fields(0).Value());
  rs.Close();
  return n;
}

// `tage` day files, or with `zeilen` above 0 one file of that many lines (ending on 01.01.2024,
// before the PC clock).
int Lauf(int tage, int zeilenDatei) {
  MandantStartFolder folder;
  const std::string file = folder / "Rohdaten.mdb";
  db::OpenSqliteSession(file, /*create=*/true);
  rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
  testing::CreateRawTable("S0815", kInputs, false);
  testing::CreateRawTable("Blank", kInputs, false);
  DatenPath = folder / "Daten/";
  const std::string ordner = folder / "Daten/S0815";
  std::filesystem::create_directories(ordner);
  const int32_t erster = zeilenDatei > 0 ? kStart - 900 * zeilenDatei : kStart;
  if (zeilenDatei > 0) {
    Datei(ordner, "S0815_0_231201.txt", erster, 0, zeilenDatei);
  } else {
    for (int d = 0; d < tage; ++d) TagesDatei(ordner, d);
  }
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
  const double cpu = Prozessorzeit();
  panel.cmdAlleDateienImportieren->click();
  const Zeiten importiert{Seconds(start), Prozessorzeit() - cpu};
  const int zeilen = zeilenDatei > 0 ? zeilenDatei : tage * 96;
  const Zeiten blank = BlankesEinfuegen("Blank", erster, zeilen);
  platform::ui::SetMsgBoxAnswerer({});
  if (Zeilen("S0815") != zeilen || Zeilen("Blank") != zeilen) {
    std::fprintf(stderr, "rows: import %d, bare insert %d, expected %d\n", Zeilen("S0815"),
                 Zeilen("Blank"), zeilen);
    return 1;
  }
  if (zeilenDatei > 0) {
    std::printf("1 file, %d rows of %d inputs\n", zeilen, kInputs);
  } else {
    std::printf("%d day files, %d rows of %d inputs\n", tage, zeilen, kInputs);
  }
  std::printf("  Alle Dateien Importieren: %8.3f s (%7.1f us per row), processor %8.3f s\n",
              importiert.wand, importiert.wand / zeilen * 1e6, importiert.prozessor);
  std::printf(
      "  bare prepared INSERT:     %8.3f s (%7.1f us per row), processor %8.3f s"
      " (same block commits)\n",
      blank.wand, blank.wand / zeilen * 1e6, blank.prozessor);
  std::printf("  ratio: %.2f wall, %.2f processor (target: within 2)\n",
              importiert.wand / blank.wand, importiert.prozessor / blank.prozessor);
  ResetDatabaseState();
  return 0;
}

}  // namespace
}  // namespace orvo

int main(int argc, char** argv) {
  const int tage = orvo::bench::ZahlOption(argc, argv, "--days", 31);
  const int zeilen = orvo::bench::ZahlOption(argc, argv, "--lines", 0);
  auto app = platform::ui::StartApplication(argc, argv);
  return orvo::Lauf(tage, zeilen);
}
