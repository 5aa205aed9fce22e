#pragma once

#include <string>
#include <vector>

#include "orvomaster/rawtools/forms/list_edit_form.h"
#include "platform/vb/variant.h"

class QLabel;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

// frmZaehlerstaendeAusRohdaten, the list form "Zählerstände", built on the list and edit
// template: a list of a collector's meters in the template's ListGrid, to which the main
// window adds columns of raw values by date; the list fills the window, without the
// template's search and button rows. MSFlexGrid1 is a hidden scratch grid for raw rows and
// GridLabel a hidden label that measures texts. Shown without blocking the main window;
// closing it only closes it.
class frmZaehlerstaendeAusRohdaten : public A_LeerForm {
 public:
  explicit frmZaehlerstaendeAusRohdaten(QWidget* parent = nullptr);

  // Fills ListGrid anew from `sql` on the basis database (adobasis), adapted to its engine and
  // `parameter` bound to its "?" in order (OpenBoundQuery): row 0 the field names, one record
  // per row from row 1. When row 0 then has a header in column 1 the column widths are fitted
  // and row 1 is marked. A query that cannot be run leaves the grid as it was (the reason in
  // LetzterFehler).
  void ListeLaden(const std::string& sql, const std::vector<platform::vb::Variant>& parameter);

  // Closing the list leaves the program running.
  void Form_Unload() override {}

  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
  QLabel* GridLabel = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace orvo
