#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/rawtools/forms/list_edit_form.h"
#include "platform/db/connection.h"

namespace orvo {

// frmADO_MySQL_LastgangLaden ("ADO_Leer"): the result of any query on any open connection in
// the list grid, with the key in column 0 of the row clicked last. It has the template's
// controls and a layout rule of its own, but none of the template's editing, saving,
// searching or printing: its buttons do nothing, it opens no database and stores no window
// position, and closing it only closes it.
class frmADO_MySQL_LastgangLaden : public A_LeerForm {
 public:
  explicit frmADO_MySQL_LastgangLaden(QWidget* parent = nullptr);

  // Runs `sql` on `con` into ListGrid (field names as headers); a failure shows LetzterFehler.
  // The column widths are fitted either way.
  void ListeLaden(platform::db::Connection& con, const std::string& sql);
  // The click on the list: a data row's column-0 text becomes the key when it is a whole
  // number in the Long range; any other text leaves the key as it was.
  void ListGrid_Click();
  // The double click: the top-left cell copies the list, any other cell does nothing.
  void ListGrid_DblClick(int32_t mausZeile, int32_t mausSpalte);
  // This form's layout rule.
  void Form_Resize();
  void Form_Unload() override {}

  int32_t KeyValue() const { return keyValue_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int32_t keyValue_ = 0;
  std::string layoutGuard_;
};

}  // namespace orvo
