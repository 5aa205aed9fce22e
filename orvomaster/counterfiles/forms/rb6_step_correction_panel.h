#pragma once

#include <QtWidgets/QWidget>
#include <array>
#include <cstdint>

#include "platform/vb/variant.h"

class QLineEdit;
class QPushButton;

// The step correction of the raw-table viewer (Frame14): for the inputs "Von Eing." to "Bis
// Eing." of the selected collector, a jump of the reading at exactly the date of Text14 is
// removed from each input's RB6 file by lifting every older record by the jump.
namespace orvo {

// Corrects the RB6 files of inputs eingVon .. eingBis of AktTolv at the Tm of `dat`: an input
// whose file holds a record at exactly that time (record 10 or later) with a reading other
// than the record before it is corrected; any other input with a readable file gets the box
// "Eing <e>   <dat> Korr nicht nötig". The reading before is the one the last read gave, so an
// input whose record gives none compares with the earlier input's. Inputs without meter or
// whose file cannot be read are passed over. The number of inputs corrected.
int32_t RB6_KorregiereZaehlerStaende(int32_t& eingVon, int32_t& eingBis,
                                     const platform::vb::Variant& dat);

class Rb6KorrekturTasten : public QWidget {
 public:
  explicit Rb6KorrekturTasten(QWidget* parent);

  void cmdRB6DateienKorregieren_Click();

  QLineEdit* Text14 = nullptr;
  std::array<QLineEdit*, 4> Text8{};  // Text8(2) "Von Eing.", Text8(3) "Bis Eing."
  QPushButton* cmdRB6DateienKorregieren = nullptr;
};

}  // namespace orvo
