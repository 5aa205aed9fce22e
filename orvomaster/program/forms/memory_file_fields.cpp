#include "orvomaster/program/forms/memory_file_fields.h"

#include <QtWidgets/QLineEdit>
#include <stdexcept>
#include <string>

#include "orvomaster/foundation/skip_on_fault.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

// A field the window does not hold yet counts as a failing step.
QLineEdit& Feld(QLineEdit* feld) {
  if (feld == nullptr) throw std::invalid_argument("Feld fehlt");
  return *feld;
}
std::string Text(QLineEdit* feld) { return Feld(feld).text().toStdString(); }
void SetText(QLineEdit* feld, const std::string& text) {
  Feld(feld).setText(QString::fromStdString(text));
}

// The memory file that row `zeile` shows; raises like an array index out of range.
const TolvHSDatei& DateiDerZeile(const TolvTyp& tolv, int32_t zeile) {
  return tolv.HS_Datei.at(static_cast<size_t>(zeile - 1));
}

}  // namespace

void PositionsfelderFuellen(const platform::ui::FlexGrid& grid, int32_t zeile, const TolvTyp& tolv,
                            const std::array<QLineEdit*, 3>& text12) {
  SkipOnFault([&] { SetText(text12.at(0), grid.TextMatrix(zeile, 3)); });
  SkipOnFault([&] { SetText(text12.at(1), grid.TextMatrix(zeile, 5)); });
  SkipOnFault([&] {
    if (vb::Val(Text(text12.at(0))) == 0) {
      SetText(text12.at(0), std::to_string(DateiDerZeile(tolv, zeile).HS_PosLastRead));
    }
  });
  SkipOnFault([&] {
    if (vb::Val(Text(text12.at(1))) == 0) SetText(text12.at(1), "0");
  });
  SkipOnFault([&] { SetText(text12.at(2), std::to_string(DateiDerZeile(tolv, zeile).HS_Nr)); });
}

}  // namespace orvo
