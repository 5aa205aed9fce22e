#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "orvomaster/devices/tolv_typ.h"

class QLineEdit;
class QWidget;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

// The selection state of the raw grid MSFlexGrid13: the fields that clicks in the grid fill
// and every tool of Frame14 reads ("Von Zeile" Text8(0), "Bis Zeile" Text8(1), "Von Eing."
// Text8(2), "Bis Eing." Text8(3), "Von Row" Text14, "bis Row" Text23, "Von Sp Platz" Text7(0),
// "Bis Sp Platz" Text7(1)), the column last clicked, and the collector and memory file whose
// period the grid holds. The tools write into that collector's table and that file only, so a
// later choice of another collector or file never sends the grid's rows elsewhere. The mouse
// handlers are called in the grid's event order: mouse-up, then click; double click.
class RohdatenAuswahl {
 public:
  // Creates the fields with their labels in `frame14`, in one row from its top left corner.
  explicit RohdatenAuswahl(QWidget& frame14);

  // Mouse-up: Text14 the current row, Text23 the last selected row, Text7(0) and Text7(1)
  // their NR, Text8(2) "14" and Text8(3) "38".
  void MouseUp(const platform::ui::FlexGrid& grid);
  // The selection part of the click. AktSpalteFlex13 the column under the pointer. On the
  // header row both input fields get that column - 4 and false is returned. On a data row:
  // the row selected whole, Text14 its DT, Text8(0) the row, Text8(1) the first row from it
  // down that holds a SatzNr or an NR other than 0 (or the last row); true.
  bool Click(platform::ui::FlexGrid& grid);
  // The selection part of the double click: false on the header row; else the column under
  // the pointer becomes current and Text8(1) the current row.
  bool DblClick(platform::ui::FlexGrid& grid);

  // The fields read as numbers rounded to whole numbers; an empty or non-numeric text gives 0.
  int32_t VonZeile() const;
  int32_t BisZeile() const;
  int32_t VonEing() const;
  int32_t BisEing() const;
  // Whether "Bis Zeile" holds a number.
  bool BisZeileIstZahl() const;
  void SetBisZeile(int32_t zeile);

  // Whether a period load filled the grid; its collector (a copy of the TolvListe element: its
  // name names the raw table) and its memory file.
  bool Geladen() const { return dateiNr_ >= 0; }
  const TolvTyp& Sammler() const { return sammler_; }
  // The collector's raw table quoted for the engine of rohdaten (raw_table.h).
  const std::string& Tabelle() const { return tabelle_; }
  int32_t DateiNr() const { return dateiNr_; }
  void PeriodeGeladen(const TolvTyp& sammler, const std::string& tabelle, int32_t dateiNr);

  std::array<QLineEdit*, 2> Text7{};
  std::array<QLineEdit*, 4> Text8{};
  QLineEdit* Text14 = nullptr;
  QLineEdit* Text23 = nullptr;
  QLineEdit* Text6 = nullptr;  // "Lücken : ", the gaps of the last period load
  // The grid column last clicked, header or data.
  int32_t AktSpalteFlex13 = 0;

 private:
  TolvTyp sammler_;
  std::string tabelle_;
  int32_t dateiNr_ = -1;
};

}  // namespace orvo
