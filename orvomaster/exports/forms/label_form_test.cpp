#include "orvomaster/exports/forms/label_form.h"

#include <gtest/gtest.h>

#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

std::string Lesen(const std::string& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A new Mandant's basis with three collectors: a fixed address, a DHCP one, and one whose name
// holds "/" and a blank; the form open on it, message boxes answered Yes and collected.
class LabelFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Basis(
        {"INSERT INTO IER (iernr, IERname, ModemNr, IP_Port, SlaveVersion, eingaenge) "
         "VALUES (5, 'Halle', '10.1.2.3', 3001, 'V2.7', 16)",
         "INSERT INTO IER (iernr, IERname, ModemNr, IP_Port) VALUES (7, 'Dach', 'DHCP', "
         "3002)",
         "INSERT INTO IER (iernr, IERname, ModemNr, IP_Port) VALUES (9, 'Ost/Hof 2', "
         "'10.1.2.9', 3003)"});
    platform::ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen_.push_back(text);
      return platform::ui::vbYes;
    });
    form_ = std::make_unique<frmKesk_V2_AufkleberDrucken>();
  }
  void TearDown() override {
    form_.reset();
    platform::ui::SetMsgBoxAnswerer(nullptr);
  }
  platform::ui::FlexGrid& Grid() { return *form_->MSFlexGrid1; }
  // The grid row of a collector number, marks ignored.
  int Zeile(const std::string& nr) {
    for (int r = 1; r < Grid().Rows(); ++r) {
      if (OhneMarken(Grid().TextMatrix(r, 0)) == nr) return r;
    }
    return -1;
  }
  void Klick(int zeile) {
    Grid().SetRow(zeile);
    form_->MSFlexGrid1_Click();
  }

  MeterBasis basis_;
  std::vector<std::string> meldungen_;
  std::unique_ptr<frmKesk_V2_AufkleberDrucken> form_;
};

// The load lists the collectors by name with the ten columns; a double click marks a row and
// a second one takes the mark away (the entry stays); the corner selects all.
TEST_F(LabelFormTest, ListAndSelection) {
  ASSERT_EQ(Grid().Rows(), 4);
  EXPECT_EQ(Grid().Cols(), 10);
  EXPECT_EQ(Grid().TextMatrix(1, 1), "Dach");
  EXPECT_EQ(Grid().TextMatrix(3, 1), "Ost/Hof 2");
  EXPECT_EQ(form_->ListenDateiPfad.substr(form_->ListenDateiPfad.size() - 18),
            "AufkleberListe.csv");

  Klick(Zeile("5"));
  EXPECT_EQ(form_->Text2[2]->text().toStdString(), "255.255.255.0");  // subnet default
  EXPECT_EQ(form_->Text2[3]->text().toStdString(), "10.1.2.3");       // gateway default
  form_->MSFlexGrid1_DblClick(Zeile("5"), 1);  // subnet column empty in the grid: refused
  EXPECT_EQ(form_->Text1->text().toStdString(), "");
  form_->cmdSubnetGatewaySpeichern_Click();
  form_->MSFlexGrid1_DblClick(Zeile("5"), 1);
  EXPECT_EQ(form_->Text1->text().toStdString(), "5;");
  EXPECT_EQ(Grid().TextMatrix(Zeile("5"), 0), "*5");
  form_->MSFlexGrid1_DblClick(Zeile("5"), 1);
  EXPECT_EQ(form_->Text1->text().toStdString(), "5;");
  EXPECT_EQ(Grid().TextMatrix(Zeile("5"), 0), "5");

  form_->MSFlexGrid1_DblClick(0, 0);
  EXPECT_EQ(form_->Text1->text().toStdString(), "7;5;9;");
  EXPECT_EQ(Grid().TextMatrix(1, 0), "*7");
}

// Saving the settings after a click on a marked row writes under the collector's number: the
// boxes stay white and IER holds the values.
TEST_F(LabelFormTest, SettingsOfAMarkedRowAreSaved) {
  Klick(Zeile("9"));
  form_->cmdSubnetGatewaySpeichern_Click();
  form_->MSFlexGrid1_DblClick(Zeile("9"), 1);
  Klick(Zeile("9"));
  EXPECT_EQ(form_->Text2[5]->text().toStdString(), "*9");
  form_->Text2[7]->setText("00:AA:BB:CC:DD:09");
  form_->cmdSubnetGatewaySpeichern_Click();
  for (int box : {1, 2, 3, 4, 7}) {
    EXPECT_EQ(form_->Text2[box]->property("BackColor").toInt(), 16777215) << box;
  }
  EXPECT_EQ(Grid().TextMatrix(Zeile("9"), 6), "00:AA:BB:CC:DD:09");
  EXPECT_EQ(Grid().TextMatrix(Zeile("9"), 3), "255.255.255.0");
}

// The list file: header and the marked rows, TAB after every cell, CR LF, the remark column
// left out, the marks gone from grid and file.
TEST_F(LabelFormTest, ListFile) {
  form_->MSFlexGrid1_DblClick(0, 0);
  form_->cmdListeInDateSpeichen_Click();
  const std::string text = Lesen(form_->ListenDateiPfad);
  EXPECT_EQ(text.substr(0, text.find("\r\n")),
            "iernr\tiername\tMODEMNR\tSubnetMask\tGateway\tIP_POrt\tMAC_Adr\tSlaveVersion\t"
            "EINGAENGE\t");  // the field names as the basis holds them
  EXPECT_NE(text.find("\r\n5\tHalle\t10.1.2.3\t\t\t3001\t\tV2.7\t16\t\r\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find('*'), std::string::npos);
  EXPECT_EQ(Grid().TextMatrix(1, 0), "7");
}

// "Drucken" with no collector selected says so and prints nothing; a selection list whose
// entries name no row of the grid counts as none.
TEST_F(LabelFormTest, PrintWithoutSelectionSaysSo) {
  for (const char* auswahl : {"", "42;"}) {
    form_->Text1->setText(auswahl);
    meldungen_.clear();
    form_->cmddrucken_Click();
    EXPECT_EQ(meldungen_, std::vector<std::string>{"Keine Datensammler ausgewählt"}) << auswahl;
    EXPECT_FALSE(std::filesystem::exists(form_->PdfDatei())) << auswahl;
  }
}

// Print without a printer goes to the PDF file that Label2 names; the device sheets of the
// printed collectors are written beside it, "/" in a name turned into "_", and read back.
TEST_F(LabelFormTest, PdfAndDeviceSheets) {
  form_->MSFlexGrid1_DblClick(0, 0);
  form_->cmddrucken_Click();
  EXPECT_EQ(form_->Label2->text().toStdString(), form_->PdfDatei());
  EXPECT_EQ(Lesen(form_->PdfDatei()).substr(0, 5), "%PDF-");
  EXPECT_EQ(form_->DateiNamenZusatz, "_Dach_Halle_Ost/Hof 2");
  EXPECT_EQ(form_->GeraeteText.rfind("Kesk Hutschiene V2  \r\nV2.73b\r\n", 0), 0u);

  form_->cmdDateiErzeugen_Click();  // no processor chosen
  EXPECT_EQ(meldungen_.back(), "Prozessortyp wählen");
  form_->Combo1->setCurrentIndex(1);
  form_->cmdDateiErzeugen_Click();
  for (const char* art : {"IP", "Hardware"}) {
    const std::string pfad = form_->Dir1Pfad() + "/" + art + "_Dach_Halle_Ost_Hof 2.txt";
    const std::string text = Lesen(pfad);
    EXPECT_EQ(text, form_->GeraeteText + "\r\n") << pfad;
    EXPECT_NE(text.find("\r\nOst/Hof 2\r\nIP 10.1.2.9\r\n"), std::string::npos);
  }
  // A folder that is not there: each failed sheet is reported.
  form_->Dir1_Change(form_->Dir1Pfad() + "/fehlt");
  meldungen_.clear();
  form_->cmdDateiErzeugen_Click();
  ASSERT_EQ(meldungen_.size(), 2u);
  EXPECT_EQ(meldungen_[0].rfind("Fehler beim speichern : ", 0), 0u) << meldungen_[0];

  // The preview asks for the processor and puts it on its own line.
  form_->cmdBildschirm_Click();
  EXPECT_EQ(form_->GeraeteText.rfind("Kesk Hutschiene V2\r\nTCN 4/4 Plus\r\nV2.73b\r\n", 0), 0u);
  EXPECT_FALSE(form_->Picture1->pixmap().isNull());
}

}  // namespace
}  // namespace orvo
