#include "orvomaster/rawtools/forms/list_edit_form.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace ui = platform::ui;

// A list form built on the template, as the raw-data tools build theirs: its own caption,
// query, save query and key, and a close that only hides it.
class BranchenListe : public A_LeerForm {
 public:
  BranchenListe() {
    setObjectName("frmBranchenTest");
    setWindowTitle("Branchen Test");
    sql = "SELECT BrNr, Name, Anzahl, Betrag FROM Branchen";
    KeyField = "BrNr";
  }
  void Laden(double suche = 0) { ListeLaden(sql + " ORDER BY BrNr", suche); }
  void Form_Unload() override { ++unloads; }
  int unloads = 0;
};

// Clicks (or double-clicks) cell (row, col) of a grid with the mouse.
void KlickeZelle(ui::FlexGrid& grid, int32_t row, int32_t col, bool doppelt) {
  grid.SetRow(row);
  grid.SetCol(col);
  const QPoint mitte((grid.CellLeft() + grid.CellWidth() / 2) / 15,
                     (grid.CellTop() + grid.CellHeight() / 2) / 15);
  const QPoint punkt = grid.viewport()->mapFrom(&grid, mitte);
  if (doppelt) {
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, punkt);
  } else {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, punkt);
  }
}

std::vector<std::string> Spalte(const ui::FlexGrid& grid, int32_t col) {
  std::vector<std::string> texte;
  for (int32_t r = 1; r < grid.Rows(); ++r) texte.push_back(grid.TextMatrix(r, col));
  return texte;
}

class ListEditFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Execute({"CREATE TABLE Branchen (BrNr COUNTER PRIMARY KEY, Name TEXT(20), "
                    "Anzahl SHORT, Betrag DOUBLE)",
                    "INSERT INTO Branchen (Name, Anzahl, Betrag) VALUES ('Handel', 3, 2.5)",
                    "INSERT INTO Branchen (Name, Anzahl, Betrag) VALUES ('bau', 1, 10)",
                    "INSERT INTO Branchen (Name, Anzahl, Betrag) VALUES ('Chemie', 2, 7)"});
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      meldungen_.push_back(prompt);
      return ui::vbNo;
    });
    form_.show();
    form_.Laden();
  }
  void TearDown() override { ui::SetMsgBoxAnswerer({}); }

  std::vector<std::string> Tabelle() {
    std::vector<std::string> zeilen;
    auto rs = daoBasis.OpenRecordset("SELECT * FROM Branchen ORDER BY BrNr",
                                     platform::db::dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
      std::string z;
      for (int i = 0; i < rs.FieldCount(); ++i) {
        z += (i ? "|" : "") + platform::vb::CStr(rs.Fields(i).Value());
      }
      zeilen.push_back(z);
    }
    return zeilen;
  }
  // Types `text` into the value cell of edit row `row`, as the operator does.
  void Eingeben(int32_t row, const std::string& text) {
    KlickeZelle(*form_.EditGrid, row, 1, false);
    form_.txtedit->selectAll();
    QTest::keyClicks(form_.txtedit, QString::fromStdString(text));
  }

  DaoBasisFolder basis_;
  BranchenListe form_;
  std::vector<std::string> meldungen_;
};

TEST_F(ListEditFormTest, ListsSearchesSortsAndCopies) {
  const ui::FlexGrid& liste = *form_.ListGrid;
  EXPECT_EQ(Spalte(liste, 1), (std::vector<std::string>{"Handel", "bau", "Chemie"}));
  EXPECT_EQ(liste.TextMatrix(0, 1), "Name");
  EXPECT_EQ(liste.Row(), 1);
  platform::ui::testing::SaveSnapshot(form_, "a_leerform_liste");

  // A key to search for selects its row; a key not in the list leaves the row.
  form_.Laden(3);
  EXPECT_EQ(liste.Row(), 3);
  form_.ListGrid->SetRow(2);
  A_LeerForm::SucheKeyValue(*form_.ListGrid, 9, 0);
  EXPECT_EQ(liste.Row(), 2);

  // Typing searches from the top; deleting the text goes back to row 1.
  QTest::keyClicks(form_.Text2, "Chem");
  EXPECT_EQ(liste.Row(), 3);
  form_.Text2->clear();
  EXPECT_EQ(liste.Row(), 1);

  // A header cell sorts, first ascending without regard to case, then descending.
  KlickeZelle(*form_.ListGrid, 0, 1, true);
  EXPECT_EQ(Spalte(liste, 1), (std::vector<std::string>{"bau", "Chemie", "Handel"}));
  KlickeZelle(*form_.ListGrid, 0, 1, true);
  EXPECT_EQ(Spalte(liste, 1), (std::vector<std::string>{"Handel", "Chemie", "bau"}));

  // The top-left cell copies the whole list, header included.
  KlickeZelle(*form_.ListGrid, 0, 0, true);
  const std::string kopie = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_EQ(kopie.substr(0, kopie.find('\r')), "BrNr\tName\tAnzahl\tBetrag");
  EXPECT_NE(kopie.find("Chemie"), std::string::npos);
}

TEST_F(ListEditFormTest, EditsTheRowAndKeepsTheListOnCancel) {
  // A double click on a data row opens the edit pane for it.
  KlickeZelle(*form_.ListGrid, 2, 1, true);
  ASSERT_TRUE(form_.fraEdit->isVisible());
  EXPECT_FALSE(form_.fraliste->isVisible());
  EXPECT_EQ(form_.Modus(), "aendern");
  EXPECT_EQ(form_.EditGrid->TextMatrix(0, 0), "Name : ");
  EXPECT_EQ(form_.EditGrid->TextMatrix(0, 1), "bau");
  Eingeben(0, "Bau");
  // Down on the last row and Up on the first keep the current cell.
  QTest::keyClick(form_.txtedit, Qt::Key_Down);
  QTest::keyClick(form_.txtedit, Qt::Key_Down);
  QTest::keyClick(form_.txtedit, Qt::Key_Down);
  EXPECT_EQ(form_.EditGrid->Row(), 2);
  form_.txtedit->selectAll();
  QTest::keyClicks(form_.txtedit, "1.234,5");
  platform::ui::testing::SaveSnapshot(form_, "a_leerform_bearbeiten");
  form_.cmdspeichern->click();
  EXPECT_TRUE(meldungen_.empty());
  EXPECT_TRUE(form_.fraliste->isVisible());
  EXPECT_EQ(Tabelle()[1], "2|Bau|1|1234,5");

  // "&Ändern" then "&Abbrechen" writes nothing and removes no row.
  form_.cmdaendern->click();
  Eingeben(0, "Verworfen");
  form_.cmdabbrechen->click();
  EXPECT_EQ(form_.ListGrid->Rows(), 4);
  EXPECT_EQ(Tabelle()[1], "2|Bau|1|1234,5");
}

TEST_F(ListEditFormTest, NewRecordGetsItsKeyAndASecondSaveEditsIt) {
  // "&Neu" then "&Abbrechen" leaves the list as it was.
  form_.cmdneu->click();
  EXPECT_EQ(form_.ListGrid->Rows(), 5);
  form_.cmdabbrechen->click();
  EXPECT_EQ(form_.ListGrid->Rows(), 4);

  form_.cmdneu->click();
  EXPECT_EQ(form_.Modus(), "neu");
  Eingeben(0, "Dienst");
  Eingeben(1, "12,7");
  form_.cmdspeichern->click();
  EXPECT_EQ(form_.ListGrid->TextMatrix(4, 0), "4");
  EXPECT_EQ(form_.ListGrid->TextMatrix(4, 2), "12,7");

  form_.cmdaendern->click();
  Eingeben(0, "Dienste");
  form_.cmdspeichern->click();
  const std::vector<std::string> tabelle = Tabelle();
  ASSERT_EQ(tabelle.size(), 4u);
  // The empty Double cell reads as 0.
  EXPECT_EQ(tabelle[3], "4|Dienste|12|0");
}

TEST_F(ListEditFormTest, AFailedSaveKeepsTheEditPaneOpen) {
  form_.ListGrid->SetRow(1);
  form_.cmdaendern->click();
  Eingeben(0, std::string(25, 'x'));
  form_.cmdspeichern->click();
  EXPECT_EQ(meldungen_, (std::vector<std::string>{"Fehler beim Speichern"}));
  EXPECT_TRUE(form_.fraEdit->isVisible());
  EXPECT_EQ(Tabelle()[0], "1|Handel|3|2,5");

  meldungen_.clear();
  form_.KeyField.clear();
  form_.cmdspeichern->click();
  EXPECT_EQ(meldungen_, (std::vector<std::string>{"Interner Fehler : Kein Schlüssel eingegeben"}));
}

TEST_F(ListEditFormTest, ASmallWindowMovesTheEditGridToTheTop) {
  form_.cmdaendern->click();
  form_.resize(form_.width(), 60);
  EXPECT_EQ(form_.EditGrid->y(), 120 / 15);
  EXPECT_EQ(form_.EditGrid->height(), std::max(0, form_.fraliste->height() - 1000 / 15));
  form_.close();
  EXPECT_EQ(form_.unloads, 1);
}

}  // namespace
}  // namespace orvo
