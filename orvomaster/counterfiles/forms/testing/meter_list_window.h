#pragma once

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QWidget>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/forms/meter_list_controls.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/fs/path_map.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/ui/message_box.h"

// For tests of the counter-file panels: Mandant 005 with its basis (MeterBasis), a window
// holding the shared controls of the meter-list panel, the collector S0012 selected with its
// inputs listed in MSFlexGrid8 (row r: input r, column 1 the meter number), and message boxes
// answered by script. Every box's text is kept in `meldungen`.
namespace orvo::testing {

// 01.01.2024 00:00.
inline constexpr int32_t T0 = 1704067200;

class MeterListWindow : public MeterBasis {
 public:
  MeterListWindow() {
    ResetAcquisitionState();
    DatenPath = DBPath + "Daten\\";
    fenster.resize(900, 600);
    s.MSFlexGrid1 = new platform::ui::FlexGrid(&fenster);
    s.MSFlexGrid8 = new platform::ui::FlexGrid(&fenster);
    s.Check2 = new QCheckBox(&fenster);
    s.Text13 = new QLineEdit(&fenster);
    s.lbstatus = new QLabel(&fenster);
    s.ProgressBar1 = new QProgressBar(&fenster);
    s.Frame12 = new QWidget(&fenster);
    s.MSFlexGrid4 = &arbeit;
    s.AktTolvZeile = &aktTolvZeile;
    s.MSFlexGrid1->SetCols(3);
    s.MSFlexGrid1->SetRows(2);
    s.MSFlexGrid1->SetTextMatrix(1, 1, "S0012");
    s.MSFlexGrid1->SetTextMatrix(1, 2, "Halle");
    s.MSFlexGrid1->SetRow(1);
    s.MSFlexGrid8->SetCols(3);
    s.MSFlexGrid8->SetRows(1);
    TolvListe.resize(2);
    TolvListe[1].iernr = 12;
    TolvListe[1].iername = "S0012";
    Basis(
        {"INSERT INTO IER (iernr, iername, KNOTENADR, EINGAENGE, Ort) VALUES "
         "(12, 'S0012', 12, 4, 'Halle')"});
    platform::ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen.push_back(text);
      return antwort;
    });
  }
  ~MeterListWindow() {
    platform::ui::SetMsgBoxAnswerer({});
    ResetAcquisitionState();
  }

  // A meter row of Zaehler and an input of the selected collector (and a row of MSFlexGrid8).
  void Meter(int32_t eingang, int32_t lznr, const std::string& quelle, int32_t mbIndex = 1) {
    Basis(
        {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, FAKTOR, IMPULSE, OFFSET, STUFE, "
         "TaGemessen, MBIndex, ZNAME) VALUES (" +
         std::to_string(lznr) + ", '" + quelle + "', " + std::to_string(eingang) +
         ", 1, 1, 0, 1, " + std::to_string(mbIndex) + ", " + std::to_string(mbIndex) + ", 'Z" +
         std::to_string(lznr) + "')"});
    Eingang(eingang, lznr);
  }
  void Eingang(int32_t eingang, int32_t lznr) {
    if (s.MSFlexGrid8->Rows() <= eingang) s.MSFlexGrid8->SetRows(eingang + 1);
    s.MSFlexGrid8->SetTextMatrix(eingang, 0, "E" + std::to_string(eingang));
    s.MSFlexGrid8->SetTextMatrix(eingang, 1, std::to_string(lznr));
    TolvTyp& t = TolvListe[1];
    if (t.AnzEing < eingang) t.AnzEing = static_cast<int16_t>(eingang);
    t.Eing[eingang].lznr = lznr;
  }

  // Writes `bytes` to the stored path, creating its folder.
  static void Datei(const std::string& stored, const std::string& bytes) {
    const std::string path = platform::fs::ResolvePath(stored);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Inhalt(const std::string& stored) {
    std::ifstream in(platform::fs::ResolvePath(stored), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static bool Gibt(const std::string& stored) {
    return std::filesystem::exists(platform::fs::ResolvePath(stored));
  }

  // Saves a picture of `w` as <name>.png (platform/ui's snapshot folder), to look at.
  static void Bild(QWidget& w, const std::string& name) {
    platform::ui::testing::SaveSnapshot(w, name);
  }

  QWidget fenster;
  platform::ui::FlexGridModel arbeit;
  int32_t aktTolvZeile = 1;
  ZaehlerlisteSteuerung s;
  std::vector<std::string> meldungen;
  int antwort = platform::ui::vbYes;
};

}  // namespace orvo::testing
