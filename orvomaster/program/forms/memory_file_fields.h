#pragma once

#include <array>
#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"

class QLineEdit;

namespace platform::ui {
class FlexGrid;
}

// The position fields of the single-collector panel filled from a click on its memory-file grid
// (MSFlexGrid6, row r shows memory file r - 1 of the selected collector).
namespace orvo {

// For row `zeile` of `grid`: Text12(0) the start position (column 3), Text12(1) the start date
// (column 5); a start position that reads as 0 becomes the memory file's last read position, a
// start date that reads as 0 becomes "0"; Text12(2) the memory file's number. Each step that
// fails (a row without a memory file, a missing field) is passed over.
void PositionsfelderFuellen(const platform::ui::FlexGrid& grid, int32_t zeile, const TolvTyp& tolv,
                            const std::array<QLineEdit*, 3>& text12);

}  // namespace orvo
