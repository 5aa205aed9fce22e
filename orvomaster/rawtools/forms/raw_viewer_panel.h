#pragma once

#include <QtCore/QObject>
#include <functional>

class QPushButton;

namespace orvo {

class Frame10;
class Frame16;

// The raw-data viewer's buttons on the raw-data panel: opening the panel for the selected
// collector, its memory files ("Info aus Hauptspeicher"), the impulse display, the CSV export
// ("ExportInGrid"), deleting a period of raw data ("Zeitraum Löschen") and closing (in
// Frame10); blanking a row range with its DELETE prepared ("LoeschenVonBisZeile") and the
// clipboard copy (in Frame14). The selected collector is AktTolv and its TolvListe element
// (the panel's AuswahlElement); the row tools act on the collector of the period load.
class RohdatenBetrachter : public QObject {
 public:
  RohdatenBetrachter(Frame10& panel, Frame16& impulse);

  // "Rohdaten anzeigen": the panel shown and captioned, its memory files refilled and chosen,
  // and the period proposed from the last read time; a failing step is passed over.
  void cmdDatenVomTolv_Click();
  void cmdHS_Info_aus_Hauptspeicher_Click();
  void cmdHS_AnzeigenZurueck_Click();
  void cmdImpulseAnzeigen_Click();
  void cmdGetExportGrid_Click();
  void cmdLoeschenAusRohdaten_Click();
  void cmdLoeschenVonBisZeile_Click();
  void cmdFlex13Zw_Click();

  // Selects the collector again after a delete (the main window's MSFlexGrid1_Click).
  std::function<void()> MSFlexGrid1_Click;

  QPushButton* cmdHS_Info_aus_Hauptspeicher = nullptr;
  QPushButton* cmdLoeschenAusRohdaten = nullptr;
  QPushButton* cmdImpulseAnzeigen = nullptr;
  QPushButton* cmdGetExportGrid = nullptr;
  QPushButton* cmdHS_AnzeigenZurueck = nullptr;
  QPushButton* cmdLoeschenVonBisZeile = nullptr;
  QPushButton* cmdFlex13Zw = nullptr;

 private:
  Frame10& panel_;
  Frame16& impulse_;
};

}  // namespace orvo
