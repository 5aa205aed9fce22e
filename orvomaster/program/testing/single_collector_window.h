#pragma once

#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/label_status.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/state.h"
#include "orvomaster/program/forms/single_collector_panel.h"
#include "orvomaster/program/testing/log_texts.h"
#include "platform/db/sqlite_backend.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

// For tests of the single-collector panel: the logger readout's basis (Tolv logger T12, node
// 12, on loopback; `ring_size` peak slots) with an export database and the link host loaded,
// so that TolvListe element 1 is T12 as the collector list loads it, and a window holding the
// controls the panel shares with the main window and the panel itself, with row 1 selected.
// Message boxes are answered with `antwort` and their texts kept in `meldungen`.
namespace orvo::testing {

class SingleCollectorWindow : public LoggerReadoutBasis {
 public:
  explicit SingleCollectorWindow(int ring_size = 2880) : LoggerReadoutBasis(ring_size) {
    const std::string export_file = basis / "DB005/Export.mdb";
    platform::db::OpenSqliteSession(export_file, /*create=*/true);
    adoExport.Open(MeterBasis::Jet(export_file));
    adoExportTyp = 1;
    Kommandozeile = "-M005";
    const std::string daten = DatenPath;
    frmVerbindung().Comm1();  // loads TolvListe from the basis, and the paths from the INI file
    DatenPath = daten;
    fenster.resize(900, 700);
    Frame1 = new QWidget(&fenster);
    Frame4 = new QWidget(&fenster);
    Frame6 = new QWidget(&fenster);
    MSFlexGrid1 = new platform::ui::FlexGrid(Frame1);
    MSFlexGrid1->SetRows(static_cast<int32_t>(TolvListe.size()));
    MSFlexGrid1->SetCols(2);
    MSFlexGrid1->SetRow(1);
    Grid1 = new platform::ui::FlexGrid(Frame4);
    Grid1->SetCols(2);
    Grid1->SetRows(1);
    Grid1->SetFixedRows(1);
    lbstatusLabel = new QLabel("Bereit", &fenster);
    lbstatusLabel->setGeometry(0, 670, 900, 30);
    Label3_7 = new QLabel(Frame6);
    lbstatus = std::make_unique<LabelStatus>(lbstatusLabel);
    Frame2Umgebung u;
    u.AktTolvZeile = &aktTolvZeile;
    u.MSFlexGrid1 = MSFlexGrid1;
    u.Grid1 = Grid1;
    u.lbstatus = lbstatus.get();
    u.Label3_7 = Label3_7;
    u.Frame1 = Frame1;
    u.Frame4 = Frame4;
    u.Frame6 = Frame6;
    u.MitUhrzeitSetzen = &mitUhrzeitSetzen;
    u.MaxDatensaetzeProLauf = &maxDatensaetze;
    panel = new Frame2(&fenster, u);
    platform::ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen.push_back(text);
      return antwort;
    });
  }
  ~SingleCollectorWindow() {
    platform::ui::SetMsgBoxAnswerer({});
    frmVerbindung().Winsock1().Close();
    ResetLinkHost();
    ResetPortalState();
    LogSchalter = {0, 0};
  }

  // Every daily log of the Mandant as UTF-8 text (the program's clock runs in 2024, the
  // folder was made on another day).
  std::string Log() const { return DailyLogs(basis / "DB005/LOG005"); }

  // The collector the panel acts on.
  static TolvTyp& Sammler() { return TolvListe.at(1); }
  // The texts of the screen log (column 1, after the time), newest first.
  std::vector<std::string> Bildschirm() const {
    std::vector<std::string> zeilen;
    for (int32_t r = 1; r < Grid1->Rows(); ++r) zeilen.push_back(Grid1->TextMatrix(r, 1));
    return zeilen;
  }

  QWidget fenster;
  QWidget* Frame1 = nullptr;
  QWidget* Frame4 = nullptr;
  QWidget* Frame6 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
  platform::ui::FlexGrid* Grid1 = nullptr;
  QLabel* lbstatusLabel = nullptr;
  QLabel* Label3_7 = nullptr;
  std::unique_ptr<LabelStatus> lbstatus;
  Frame2* panel = nullptr;
  int32_t aktTolvZeile = 1;
  int32_t mitUhrzeitSetzen = 0;
  int32_t maxDatensaetze = 0;
  int antwort = platform::ui::vbYes;
  std::vector<std::string> meldungen;
};

}  // namespace orvo::testing
