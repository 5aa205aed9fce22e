#pragma once

#include <QtWidgets/QGroupBox>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

class LabelStatus;
struct GridImportCounts;
struct TolvTyp;

// Frame6 of the main window, "frame6 Import ASCII Dateien": the logger files of the selected
// collector (AktTolv and its TolvListe element) listed in MSFlexGrid7 and loaded into the
// content grid MSFlexGrid4, their import into the raw table and into the readings table
// zaehlerstaende, and the walk through every collector of Combo1. What it needs of the main
// window (the collector grid and its click, the readings entry from the raw table) it gets
// through the hooks below, which the program connects.
class Frame6 : public QGroupBox {
 public:
  explicit Frame6(QWidget* parent);
  ~Frame6() override;

  // --- Files (list and loading) ---------------------------------------------------------
  void cmdAlleDateienLaden_Click();
  void cmdAscIITagLaden_Click();
  // Loads the selected file of the list into MSFlexGrid4 and sets TmOffset: the file's creation
  // time (fDateiInfo) less the Tm of its last entry, shown with both times; 315532800 without a
  // message for a Quelm or "Multibox" collector. A file of fewer than two rows changes nothing.
  // A file without the time column of memory file 0, or whose last time (or the offset from
  // it) lies outside the Tm range, is refused: TmOffset stays, and a message box, the status
  // line and the daily log say why.
  void MSFlexGrid7_DblClick();
  // "TagPruefen": the Tm column of MSFlexGrid4 checked (TagPruefen of day_files.h); a fault
  // shows "Fehler in der Tabelle rc = " and its code.
  void cmdTagPruefen_Click();
  // --- Into the raw table -----------------------------------------------------------------
  void cmdDateiImportieren_Click();
  void cmdAlleDateienImportieren_Click();
  void cmdLadenDatei_Click();
  void cmdImportInKeskTabelle_Click();
  void cmdAlleDateienMitDatumEinlesen_Click();
  // --- Into the readings ------------------------------------------------------------------
  void cmdAlleTageLaden_Click();
  void cmdAlleTageLadenAbbrechen_Click();
  void cmdTolv_ImportInZstande_Click();
  void cmdAlleKeskLaden_Click();
  // --- Into the counter files ---------------------------------------------------------------
  // "Hauptspeicher_Datei In_RB_Lesen": the records of MSFlexGrid4 into the 15-minute files of
  // the selected collector's inputs.
  void cmdHSInRBLesen_Click();
  // The choice of Combo1: row index + 1 of the collector grid becomes the selected collector.
  void Combo1_Click();
  // The choice of Combo2: its item data into Text5(0), its index into Text5(1), then the list.
  void Combo2_Click(QComboBox& combo2);

  // The main window's collector grid and its click; the readings entry of the selected
  // collector from its raw table ("Zaehlerstaende schreiben"); the window's status line.
  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
  std::function<void()> MSFlexGrid1_Click;
  std::function<void()> cmdZaehlerstaendeAusTolvTabelleeintragen_Click;
  // The readings entry of a collector from its raw table after "Alle Dateien Importieren"
  // (Tolv_ZaehlerstaendeEintragen with the window's grids and chkImportZStand).
  std::function<void(TolvTyp& element)> ZaehlerstaendeEintragen;
  // The element of TolvListe of the selected collector (row AktTolvZeile).
  std::function<TolvTyp*()> AuswahlElement;

  // The offset in seconds of the raw-table imports; 0 when the window opens.
  int32_t TmOffset = 0;

  std::array<QLineEdit*, 2> Text5{};
  std::array<QLineEdit*, 2> Text4{};
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text16 = nullptr;
  QLineEdit* Text17 = nullptr;
  std::map<int, QLabel*> Label3;
  QLabel* lbStatusEinlesen = nullptr;
  platform::ui::FlexGrid* MSFlexGrid7 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid4 = nullptr;
  QGroupBox* Frame8 = nullptr;
  QComboBox* Combo1 = nullptr;
  QPushButton* cmdAlleDateienLaden = nullptr;
  QPushButton* cmdAscIITagLaden = nullptr;
  QPushButton* cmdDateiImportieren = nullptr;
  QPushButton* cmdAlleDateienImportieren = nullptr;
  QPushButton* cmdLadenDatei = nullptr;
  QPushButton* cmdImportInKeskTabelle = nullptr;
  QPushButton* cmdAlleDateienMitDatumEinlesen = nullptr;
  QPushButton* cmdTolv_ImportInZstande = nullptr;
  QPushButton* cmdAlleTageLaden = nullptr;
  QPushButton* cmdAlleTageLadenAbbrechen = nullptr;
  QPushButton* cmdAlleKeskLaden = nullptr;
  QPushButton* cmdZaehlerstaendeAusTolvTabelleeintragen = nullptr;
  QPushButton* cmdHSInRBLesen = nullptr;
  QPushButton* cmdTagPruefen = nullptr;
  // The window's status line; while unset lbStatusEinlesen shows what goes there.
  QLabel* lbStatus = nullptr;

 private:
  // The single import of the selected file; `vomBediener` when the operator pressed the
  // button (then a cancel left from before is cleared first).
  void DateiImportieren(bool vomBediener);
  void InhaltImportieren(bool vomBediener);
  // Loads `pfad` into MSFlexGrid4; false when it holds fewer than two rows.
  bool DateiLaden(const std::string& pfad);
  // The double click's work; false when no file was loaded or it was refused (a message box
  // only when `vomBediener`, the status line and the daily log always).
  bool DateiOeffnen(bool vomBediener);
  // Lines of MSFlexGrid4 refused for their time (column `spalte`): each gets a line in the daily
  // log naming `datei` and its row, its time cell is painted red, and the status line counts
  // them.
  void ZeilenAbgelehnt(const std::string& datei, int32_t spalte,
                       const std::vector<int32_t>& zeilen);
  // The status line after an import of `datei` into the raw table: rows stored and refused.
  void ImportGezaehlt(const std::string& datei, const GridImportCounts& gezaehlt);
  // The HS DateiNr of Text5(1), or false after saying that it is none.
  bool HsDateiNr(int32_t& n);
  void Zaehlerstaende(int32_t offset);

  std::unique_ptr<LabelStatus> status_;
  // The file last loaded into MSFlexGrid4, named in the log lines of refused lines.
  std::string geladen_;
};

}  // namespace orvo
