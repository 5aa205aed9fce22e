#pragma once

#include <functional>

class QWidget;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

class frmRohdatenPruefen;

// Opens the raw-data check form of `owner` (one at a time: an open one is shown again and
// keeps its state), modeless. A new form is loaded, gets columns 0 and 1 of every row of the
// collector list `liste` (header row included; five columns), and runs `beimSchliessen` when
// it is closed.
frmRohdatenPruefen& RohdatenPruefenOeffnen(QWidget& owner, const platform::ui::FlexGrid& liste,
                                           std::function<void()> beimSchliessen);

}  // namespace orvo
