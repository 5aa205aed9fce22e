#pragma once

#include <QtWidgets/QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

// A_LeerForm, the list and edit form template: a list pane (fraliste) with the rows of one
// query of the basis database (DAO, daoBasis) in ListGrid, an incremental search, sorting and
// copying, and an edit pane (fraEdit) that shows one record field by field in EditGrid with an
// in-cell editor and saves it. Never shown itself: the list forms of the raw-data tools derive
// from it, set their caption and objectName (the key of the stored window position), hand
// their query to ListeLaden and set `sql` and `KeyField` before the operator saves. Column 0 of
// the list is the key (a Long or counter field); columns 1 on are the fields the edit pane
// writes, named by their headers.
class A_LeerForm : public QWidget {
 public:
  explicit A_LeerForm(QWidget* parent = nullptr);

  // Loads the list from `sql` (FlexGridV2) and selects the row whose key equals `Suche` when it
  // is above 0 (a key not in the list keeps the current row), else row 1.
  void ListeLaden(const std::string& sql, double Suche);
  // Makes the first data row whose cell in column `Spalte` equals `Suche` (numbers compared by
  // value) current and top row; no match changes nothing.
  static void SucheKeyValue(platform::ui::FlexGrid& grid, double Suche, int32_t Spalte);
  // Fills EditGrid from the list's header and current row, sizes it and lays the form out.
  void InitEditGrid();

  // The opening of the pane (open in "Load"): the basis database and the window position.
  void Form_Load();
  // Lays both panes out (refusing a nested run with "Form_Resize Geschw Problem").
  void Form_Resize();
  // The form's own unload: stores the window position, logs the end and ends the program.
  // A form built on the template replaces it.
  virtual void Form_Unload();

  // The handlers, under the template's names, so that tests and derived forms call them.
  void ListGrid_DblClick();
  void Text2_Change();
  void cmdweitersuchen_Click();
  void cmdneu_Click();
  void cmdaendern_Click();
  void cmdabbrechen_Click();
  void cmdspeichern_Click();
  void cmdListOk_Click();
  void cmListAbbrechen_Click();
  void EditGrid_Click();
  void EditGrid_SelChange();
  void txtedit_Change();
  // The editor's arrow keys (VB key codes 37 to 40); other keys do nothing special.
  void txtedit_KeyDown(int keyCode);

  // Set by the form built on the template: the save query and its key field.
  std::string sql;
  std::string KeyField;
  // The form's Tag, which Frame4's buttons set.
  std::string Tag;

  QGroupBox* fraliste = nullptr;
  platform::ui::FlexGrid* ListGrid = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Text2 = nullptr;
  QPushButton* cmdweitersuchen = nullptr;
  QGroupBox* Frame2 = nullptr;
  QPushButton* cmdneu = nullptr;
  QPushButton* cmdaendern = nullptr;
  QPushButton* cmddrucken = nullptr;
  QPushButton* cmdClose = nullptr;
  QGroupBox* Frame4 = nullptr;
  QPushButton* cmdListOk = nullptr;
  QPushButton* cmListAbbrechen = nullptr;
  QGroupBox* fraEdit = nullptr;
  platform::ui::FlexGrid* EditGrid = nullptr;
  QLineEdit* txtedit = nullptr;
  QGroupBox* Frame1 = nullptr;
  QPushButton* cmdabbrechen = nullptr;
  QPushButton* cmdspeichern = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;

  // "neu" or "aendern" while (and after) the edit pane is open.
  const std::string& Modus() const { return modus_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EditPaneOeffnen();
  void ListeZeigen();

  std::string modus_;
  double keyValue_ = 0;
  bool gespeichert_ = false;
  std::vector<platform::vb::Variant> spaltenFormate_;
  int32_t letzteSortierSpalte_ = 0;
  std::string layoutGuard_;
};

}  // namespace orvo
