#pragma once

#include <QtWidgets/QWidget>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

class QLabel;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

// frmZaehlerstaendeAusRohdaten, the list form "Zählerstände": a list of a collector's meters
// in ListGrid, to which the main window adds columns of raw values by date. MSFlexGrid1 is a
// hidden scratch grid for raw rows and GridLabel a hidden label that measures texts. Shown
// without blocking the main window.
class frmZaehlerstaendeAusRohdaten : public QWidget {
 public:
  explicit frmZaehlerstaendeAusRohdaten(QWidget* parent = nullptr);

  // Fills ListGrid anew from `sql` on the basis database (adobasis), adapted to its engine and
  // `parameter` bound to its "?" in order (OpenBoundQuery): row 0 the field names, one record
  // per row from row 1. When row 0 then has a header in column 1 the column widths are fitted
  // and row 1 is marked. A query that cannot be run leaves the grid as it was (the reason in
  // LetzterFehler).
  void ListeLaden(const std::string& sql, const std::vector<platform::vb::Variant>& parameter);

  platform::ui::FlexGrid* ListGrid = nullptr;
  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
  QLabel* GridLabel = nullptr;
  // The query of the list as last set by the main window.
  std::string sql;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace orvo
