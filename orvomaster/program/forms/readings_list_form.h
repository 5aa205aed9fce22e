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
// window adds columns of raw values by date. MSFlexGrid1 is a hidden scratch grid for raw rows
// and GridLabel a hidden label that measures texts. Loaded at its first showing (driver name,
// basis database, window position), laid out by its own rule, shown without blocking the main
// window; closing it stores its position and leaves the program running.
class frmZaehlerstaendeAusRohdaten : public A_LeerForm {
 public:
  explicit frmZaehlerstaendeAusRohdaten(QWidget* parent = nullptr);

  // The form's load: the MySQL driver name, the basis database (DAO), the stored position,
  // the size of the edit pane. Stops after the basis database when that cannot be opened.
  void Form_Load();
  // This form's layout rule (refusing a nested run with "Form_Resize Geschw Problem").
  void Form_Resize();
  // Stores the window position; the program goes on.
  void Form_Unload() override;
  // The double click on the list: the top-left cell copies the list, any other cell (a
  // heading too) opens the edit pane for the current row; nothing sorts.
  void ListGrid_DblClick(int32_t mausZeile, int32_t mausSpalte);

  // Fills ListGrid anew from `sql` on the basis database (adobasis), adapted to its engine and
  // `parameter` bound to its "?" in order (OpenBoundQuery): row 0 the field names, one record
  // per row from row 1. When cell (1, 0) then holds a text the column widths are fitted and
  // row 1 is marked. A query that cannot be run leaves the grid as it was (the reason in
  // LetzterFehler).
  void ListeLaden(const std::string& sql, const std::vector<platform::vb::Variant>& parameter);

  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
  QLabel* GridLabel = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool geladen_ = false;
  std::string layoutGuard_;
};

}  // namespace orvo
