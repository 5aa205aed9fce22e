/*
 * Shows the IER table of the basis in a grid for printing labels of data collectors. A click
 * copies a row into the eight edit boxes, and a double click adds the row's first cell to the
 * semicolon list in Text1 and marks it in the grid with a star. The boxes can be written back to
 * the table, and the grid can be saved to or loaded from a tab-separated AufkleberListe.csv in the
 * database folder. Preview and print draw the rows listed in Text1 and fill GeraeteText and
 * DateiNamenZusatz. The file buttons then write or open an IP sheet and a Hardware sheet in the
 * folder chosen in the tree.
 */
#include "orvomaster/exports/forms/label_form.h"

#include <QtCore/QPointer>
#include <QtGui/QFileSystemModel>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include "orvomaster/database/dao_ddl.h"
#include "orvomaster/database/query_grids.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_definitions.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_delimited_file.h"
#include "orvomaster/foundation/grid_export.h"
#include "orvomaster/foundation/printer_combo.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/system_services.h"
#include "platform/env/environment_setting.h"
#include "platform/fs/path_map.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

constexpr int kWeiss = 16777215;
constexpr int kRot = 255;

// Only kRot sets the red style sheet; any other colour clears it. The value is also stored in the
// BackColor property.
void Farbe(QLineEdit* box, int vbFarbe) {
  box->setStyleSheet(vbFarbe == kRot ? "background-color: rgb(255,0,0)" : "");
  box->setProperty("BackColor", vbFarbe);
}

std::string Lokal(const std::string& pfad) { return platform::fs::ToNativePath(pfad); }

}  // namespace

// Builds every widget at a fixed position and wires each button to its handler. It ends with
// Form_Load, so the grid, folder tree and processor list are filled before the form is shown.
frmKesk_V2_AufkleberDrucken::frmKesk_V2_AufkleberDrucken() {
  setObjectName("frmKesk_V2_AufkleberDrucken");
  setWindowTitle("Kesk_V2_AufkleberDrucken");
  resize(1100, 560);
  MSFlexGrid1 = new platform::ui::FlexGrid(this);
  MSFlexGrid1->setGeometry(5, 5, 520, 550);
  const char* titel[8] = {
      "Name :", "IP :", "Subnet :", "Gateway :", "Port :", "IERNR :", "ID : ", "MAC Adr : "};
  // Caption i and box Text2[i] share a row 26 pixels below the previous one, starting at 200;
  // index 7, the MAC address, sits at 382.
  for (int i = 0; i < 8; ++i) {
    auto* label = new QLabel(titel[i], this);
    label->setGeometry(535, 200 + 26 * i, 70, 22);
    Text2[i] = new QLineEdit(this);
    Text2[i]->setObjectName(QString("Text2_%1").arg(i));
    Text2[i]->setGeometry(605, 200 + 26 * i, 180, 22);
  }
  Picture1 = new QLabel(this);
  Picture1->setGeometry(535, 5, 310, 170);
  Text1 = new QLineEdit(this);
  Text1->setGeometry(535, 412, 250, 22);
  // Two columns of buttons in the middle; the second is wider for "SubnetGatewaySpeichern".
  auto knopf = [this](const char* name, const char* text, int x, int y, int breite = 150) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setGeometry(x, y, breite, 26);
    return b;
  };
  constexpr int kLinks = 535;
  constexpr int kRechts = 685;
  QPushButton* laden = knopf("cmdListeLaden", "Liste Laden", kLinks, 440, 145);
  laden->setToolTip("Alle Datensammler aus basis.mdb laden");
  QPushButton* ausDatei = knopf("cmdListeAusDateLaden", "ListeAusDateLaden", kLinks, 470, 145);
  ausDatei->setToolTip("Liste aus AufkleberListe.csv laden");
  QPushButton* inDatei = knopf("cmdListeInDateSpeichen", "ListeInDateSpeichen", kLinks, 500, 145);
  QPushButton* speichern =
      knopf("cmdSubnetGatewaySpeichern", "SubnetGatewaySpeichern", kRechts, 440, 163);
  QPushButton* bildschirm = knopf("cmdBildschirm", "Bildschirm", kRechts, 470, 163);
  QPushButton* drucken = knopf("cmdDrucken", "Drucken", kRechts, 500, 163);
  QPushButton* waehlen = knopf("cmdDruckerWaehlen", "Drucker :", kLinks, 530, 145);
  Label2 = new QLabel(this);
  Label2->setGeometry(kRechts, 530, 405, 22);
  Check1 = new QCheckBox("Neu", this);
  Check1->setToolTip("Datei wird neu erzeugt wenn Haken gesetzt.");
  Check1->setGeometry(850, 5, 80, 22);
  Check1->setChecked(true);
  ordnerModell_ = new QFileSystemModel(this);
  ordnerModell_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  ordnerModell_->setRootPath("/");
  Dir1 = new QTreeView(this);
  Dir1->setModel(ordnerModell_);
  // Hides every column but the name column of the file system model.
  for (int c = 1; c < 4; ++c) Dir1->hideColumn(c);
  Dir1->setGeometry(850, 30, 240, 250);
  // The processor box and the sheet path, each with its caption above it.
  auto* prozessor = new QLabel("Prozessor :", this);
  prozessor->setGeometry(850, 286, 240, 20);
  Combo1 = new QComboBox(this);
  Combo1->setGeometry(850, 306, 240, 24);
  auto* datei = new QLabel("Datei :", this);
  datei->setGeometry(850, 336, 240, 20);
  Text3 = new QLineEdit(this);
  Text3->setGeometry(850, 356, 240, 22);
  QPushButton* erzeugen = knopf("cmdDateiErzeugen", "Dateien Erzeugen", 850, 400);
  QPushButton* oeffnen = knopf("cmdDateienOeffnen", "Dateien öffnen", 850, 430);

  connect(laden, &QPushButton::clicked, this, [this] { LadeListe(); });
  connect(ausDatei, &QPushButton::clicked, this, [this] { cmdListeAusDateLaden_Click(); });
  connect(inDatei, &QPushButton::clicked, this, [this] { cmdListeInDateSpeichen_Click(); });
  connect(speichern, &QPushButton::clicked, this, [this] { cmdSubnetGatewaySpeichern_Click(); });
  connect(bildschirm, &QPushButton::clicked, this, [this] { cmdBildschirm_Click(); });
  connect(drucken, &QPushButton::clicked, this, [this] { cmddrucken_Click(); });
  connect(waehlen, &QPushButton::clicked, this, [this] { cmdDruckerWaehlen_Click(); });
  connect(erzeugen, &QPushButton::clicked, this, [this] { cmdDateiErzeugen_Click(); });
  connect(oeffnen, &QPushButton::clicked, this, [this] { cmdDateienOeffnen_Click(); });
  connect(MSFlexGrid1, &platform::ui::FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
  connect(MSFlexGrid1, &platform::ui::FlexGrid::DblClick, this,
          [this] { MSFlexGrid1_DblClick(MSFlexGrid1->MouseRow(), MSFlexGrid1->MouseCol()); });
  connect(Dir1, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    Dir1_Change(ordnerModell_->filePath(index).toStdString());
  });
  Form_Load();
}

void frmKesk_V2_AufkleberDrucken::Form_Load() {
  // The file name is appended to the native form of DBPath with no separator added, so the path
  // relies on DBPath ending in one.
  ListenDateiPfad = Lokal(DBPath) + "AufkleberListe.csv";
  Text1->setText("");
  // The columns the labels need, added where an older basis lacks them.
  const int16_t typ = adobasisTyp != 0 ? adobasisTyp : DBTypBasis;
  AddFieldToTable(typ, adobasis, "IER", "SubnetMask", 10, 30, true, false, false);
  AddFieldToTable(typ, adobasis, "IER", "Gateway", 10, 30, true, false, false);
  // A std::exception from adding MAC_Adr is swallowed, so the form still loads.
  try {
    DDL_AddFieldDAO(daoBasis, "IER", "MAC_Adr", 10, 120);
  } catch (const std::exception&) {
    // A basis without its DAO handle keeps the column it has.
  }
  LadeListe();
  // Starts the tree at ORVO_LABEL_FOLDER, or at the database folder when that setting is absent.
  Dir1_Change(Lokal(platform::EnvironmentSetting("ORVO_LABEL_FOLDER", DBPath)));
  Combo1->clear();
  // The first entry is a blank, so index 0 means no processor has been chosen; ProzessorGewaehlt
  // depends on this.
  for (const char* p : {" ", "TCN 4/4 Plus", "Tiger2 8/16 Plus", "Tiger2 16/32 Plus", "TCN 1/4 ",
                        "Tiger2 8/16 ", "Tiger2 16/32 "}) {
    Combo1->addItem(QString::fromUtf8(p));
  }
  Combo1->setCurrentIndex(0);
  // Label2 names the default printer, or the PDF path when there is none, the same fallback
  // cmddrucken_Click uses.
  Label2->setText(QString::fromStdString(QPrinterInfo::defaultPrinterName().isEmpty()
                                             ? PdfDatei()
                                             : QPrinterInfo::defaultPrinterName().toStdString()));
}

std::string frmKesk_V2_AufkleberDrucken::PdfDatei() const {
  return Lokal(DBPath) + "Aufkleber.pdf";
}

void frmKesk_V2_AufkleberDrucken::LadeListe() {
  // MSFlexGrid1_Click and MSFlexGrid1_DblClick read the grid by column position, so the field
  // order here decides what lands in each edit box.
  std::string sql =
      " SELECT IER.iernr, IER.IERname, IER.ModemNr,IER.SubnetMask, IER.Gateway, IER.IP_Port, "
      "IER.MAC_Adr, IER.SlaveVersion, IER.eingaenge, IER.bemerkung FROM IER  ORDER BY "
      "IER.IERNAME";
  ADO_SQLInFlexgrid(adobasis, sql, *MSFlexGrid1);
  FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid1);
  MSFlexGrid1->setVisible(true);
}

void frmKesk_V2_AufkleberDrucken::MSFlexGrid1_Click() {
  AuswahlZeile = MSFlexGrid1->Row();
  const int r = AuswahlZeile;
  // Text2[0] to Text2[4] take columns 1 to 5. The key from column 0 goes to Text2[5] and column 6
  // to Text2[7], while Text2[6] keeps its text.
  for (int i = 0; i <= 4; ++i) {
    Text2[i]->setText(QString::fromStdString(MSFlexGrid1->TextMatrix(r, i + 1)));
  }
  Text2[5]->setText(QString::fromStdString(MSFlexGrid1->TextMatrix(r, 0)));
  Text2[7]->setText(QString::fromStdString(MSFlexGrid1->TextMatrix(r, 6)));
  const bool dhcp = Text2[1]->text() == "DHCP";
  if (Text2[2]->text().isEmpty() && !dhcp) {
    Farbe(Text2[2], kRot);
    Text2[2]->setText("255.255.255.0");
  } else {
    Farbe(Text2[2], kWeiss);
  }
  if (Text2[3]->text().isEmpty() && !dhcp) {
    Farbe(Text2[3], kRot);
    Text2[3]->setText(Text2[1]->text());
  } else {
    Farbe(Text2[3], kWeiss);
  }
}

void frmKesk_V2_AufkleberDrucken::Text2_DblClick(int index) {
  // Only the IP box reacts. A double click switches between "DHCP", in any case, and the IP in
  // column 2 of the row last clicked.
  if (index != 1) return;
  if (Text2[1]->text().toUpper() == "DHCP") {
    Text2[1]->setText(QString::fromStdString(MSFlexGrid1->TextMatrix(AuswahlZeile, 2)));
  } else {
    Text2[1]->setText("DHCP");
  }
}

void frmKesk_V2_AufkleberDrucken::MSFlexGrid1_DblClick(int zeile, int spalte) {
  std::string liste = Text1->text().toStdString();
  // A double click on the top-left cell replaces the list with every data row's first cell,
  // without marks, and stars every one of those cells.
  if (zeile == 0 && spalte == 0) {
    liste.clear();
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
      const std::string erste = MSFlexGrid1->TextMatrix(r, 0);
      liste += OhneMarken(erste) + ";";
      MSFlexGrid1->SetTextMatrix(r, 0, "*" + erste);
    }
    Text1->setText(QString::fromStdString(liste));
    return;
  }
  // A header-row click, or one outside the grid, changes nothing.
  if (zeile < 1 || zeile >= MSFlexGrid1->Rows()) return;
  const bool dhcp = Text2[1]->text() == "DHCP";
  // Unless the IP box shows DHCP, a row with an empty column 2 or column 3 cannot be selected.
  if (!dhcp &&
      (MSFlexGrid1->TextMatrix(zeile, 2).empty() || MSFlexGrid1->TextMatrix(zeile, 3).empty())) {
    return;
  }
  const std::string erste = MSFlexGrid1->TextMatrix(zeile, 0);
  // A row not yet in the list is appended to Text1 and starred. For a row already listed, only its
  // marks in the grid are stripped.
  if (!InAuswahl(liste, erste)) {
    Text1->setText(QString::fromStdString(liste + OhneMarken(erste) + ";"));
    MSFlexGrid1->SetTextMatrix(zeile, 0, "*" + erste);
  } else {
    MSFlexGrid1->SetTextMatrix(zeile, 0, OhneMarken(erste));
  }
}

void frmKesk_V2_AufkleberDrucken::cmdSubnetGatewaySpeichern_Click() {
  // The record key is the number in Text2[5] with its marks stripped.
  const double schluessel = platform::vb::Val(OhneMarken(Text2[5]->text().toStdString()));
  const struct {
    const char* feld;
    int box;
  } schreiben[] = {
      {"Modemnr", 1}, {"Subnetmask", 2}, {"Gateway", 3}, {"IP_Port", 4}, {"MAC_Adr", 7}};
  for (const auto& s : schreiben) {
    const int16_t ergebnis = ADO_SetTabellenFeld(
        adobasis, "IER", "iernr", platform::vb::Variant(schluessel), s.feld,
        platform::vb::Variant(Text2[s.box]->text().toStdString()), platform::vb::Variant(false));
    Farbe(Text2[s.box], ergebnis == 0 ? kWeiss : kRot);
  }
  LadeListe();
}

void frmKesk_V2_AufkleberDrucken::cmdListeInDateSpeichen_Click() {
  MSFlexGrid1->SetColWidth(MSFlexGrid1->Cols() - 1, 0);
  std::string trenner = "\t";
  std::string status;
  // Check1's tooltip says a set tick creates the file anew; the two arguments built from `neu`
  // switch that mode.
  const bool neu = Check1->isChecked();
  FlexGridInTextDatei(*MSFlexGrid1, ListenDateiPfad, trenner, "", false, neu ? 0 : 1, !neu, 0,
                      status, true);
  if (!LetzterFehler.empty()) platform::ui::MsgBox(LetzterFehler);
}

void frmKesk_V2_AufkleberDrucken::cmdListeAusDateLaden_Click() {
  // Loading uses the same path and tab separator as saving. When more than one row arrives, the
  // first becomes the fixed header row.
  FlexGridAusTextDatei(*MSFlexGrid1, ListenDateiPfad, true, "\t", 0, 0);
  if (!LetzterFehler.empty()) platform::ui::MsgBox(LetzterFehler);
  if (MSFlexGrid1->Rows() > 1) MSFlexGrid1->SetFixedRows(1);
  FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid1);
  MSFlexGrid1->setVisible(true);
}

std::vector<AufkleberZeile> frmKesk_V2_AufkleberDrucken::GridZeilen() const {
  std::vector<AufkleberZeile> zeilen;
  // Row 0 is included, so the drawing code also receives the header row.
  for (int r = 0; r < MSFlexGrid1->Rows(); ++r) {
    AufkleberZeile z;
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c) z.push_back(MSFlexGrid1->TextMatrix(r, c));
    zeilen.push_back(std::move(z));
  }
  return zeilen;
}

bool frmKesk_V2_AufkleberDrucken::ProzessorGewaehlt() {
  // Index 0 is the blank entry added in Form_Load.
  if (Combo1->currentIndex() > 0) return true;
  platform::ui::MsgBox("Prozessortyp wählen");
  return false;
}

void frmKesk_V2_AufkleberDrucken::cmdBildschirm_Click() {
  if (!ProzessorGewaehlt()) return;
  // The preview box shows about 81 by 45 mm of the layout.
  const double punkteJeMm = logicalDpiX() / 25.4;
  QPixmap bild(static_cast<int>(81 * punkteJeMm), static_cast<int>(45 * punkteJeMm));
  bild.fill(Qt::white);
  // Both outputs are cleared before drawing fills them. Afterwards the device header for the
  // chosen processor is put in front, with false for the preview and true for the printout.
  GeraeteText.clear();
  DateiNamenZusatz.clear();
  {
    // The painter lives in its own scope, so its painting ends before the pixmap is handed to
    // Picture1.
    QPainter painter(&bild);
    AufkleberZeichnen(painter, 0, GridZeilen(), Text1->text().toStdString(), GeraeteText,
                      DateiNamenZusatz, nullptr);
  }
  Picture1->setPixmap(bild);
  GeraeteText = GeraeteKopf(Combo1->currentText().toStdString(), false) + GeraeteText;
}

bool frmKesk_V2_AufkleberDrucken::AuswahlVorhanden() const {
  const std::string auswahl = Text1->text().toStdString();
  // Checks data rows only, from row 1, against the list in Text1.
  for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
    if (InAuswahl(auswahl, MSFlexGrid1->TextMatrix(r, 0))) return true;
  }
  return false;
}

void frmKesk_V2_AufkleberDrucken::cmddrucken_Click() {
  // Without a selected collector the print would be an empty page.
  if (!AuswahlVorhanden()) {
    platform::ui::MsgBox("Keine Datensammler ausgewählt");
    return;
  }
  if (platform::ui::MsgBox("Aufkleber drucken auf " + Label2->text().toStdString(),
                           platform::ui::vbYesNo) != platform::ui::vbYes) {
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  // A printer picked in the dialog wins over the default. With neither, the output goes to
  // Aufkleber.pdf in the database folder, and Label2 shows that path.
  const QString name = druckerName_.empty() ? QPrinterInfo::defaultPrinterName()
                                            : QString::fromStdString(druckerName_);
  if (name.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(PdfDatei()));
    Label2->setText(QString::fromStdString(PdfDatei()));
  } else {
    printer.setPrinterName(name);
  }
  GeraeteText.clear();
  DateiNamenZusatz.clear();
  const std::string fehler = AufkleberDrucken(printer, GridZeilen(), Text1->text().toStdString(),
                                              GeraeteText, DateiNamenZusatz);
  GeraeteText = GeraeteKopf(Combo1->currentText().toStdString(), true) + GeraeteText;
  if (!fehler.empty()) {
    LetzterFehler = fehler;
    platform::ui::MsgBox("Fehler beim Drucken : " + fehler);
  }
}

void frmKesk_V2_AufkleberDrucken::cmdDruckerWaehlen_Click() {
  // The dialog is built once and reused for as long as choices are made. Cancelling, or an empty
  // choice, deletes it, so the next call builds it again with the printer list loaded anew.
  if (frmDruckerWaehlen == nullptr) {
    frmDruckerWaehlen = new QDialog(this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    frmDruckerWaehlen->setWindowTitle("Drucker wählen");
    auto* combo = new QComboBox(frmDruckerWaehlen);
    combo->setObjectName("Combo1");
    combo->setGeometry(10, 10, 280, 24);
    auto* ok = new QPushButton("Ok", frmDruckerWaehlen);
    ok->setObjectName("cmdOk");
    ok->setGeometry(10, 45, 100, 26);
    auto* abbrechen = new QPushButton("Abbrechen", frmDruckerWaehlen);
    abbrechen->setObjectName("cmdAbbrechen");
    abbrechen->setGeometry(190, 45, 100, 26);
    QDialog* dialog = frmDruckerWaehlen;
    connect(ok, &QPushButton::clicked, dialog, [dialog, combo] {
      dialog->setProperty("Tag", combo->currentText());
      dialog->accept();
    });
    connect(abbrechen, &QPushButton::clicked, dialog, [dialog] {
      dialog->setProperty("Tag", QString());
      dialog->reject();
    });
    DruckerInComboLaden(*combo, druckerName_);
  }
  // Tag is emptied before exec, so closing the window without a button counts as cancel.
  frmDruckerWaehlen->setProperty("Tag", QString());
  frmDruckerWaehlen->exec();
  const std::string tag = frmDruckerWaehlen->property("Tag").toString().toStdString();
  if (!tag.empty()) {
    druckerName_ = tag;
    Label2->setText(QString::fromStdString(tag));
  } else {
    delete frmDruckerWaehlen;
    frmDruckerWaehlen = nullptr;
  }
}

void frmKesk_V2_AufkleberDrucken::SheetsOeffnen(bool schreiben) {
  // Each sheet's path comes from the chosen folder, its kind and the DateiNamenZusatz of the last
  // preview or print. When writing is asked for and fails, the error is shown and that file is not
  // opened.
  for (const char* art : {"IP", "Hardware"}) {
    GeraeteDateiPfadText = GeraeteDateiPfad(dir1Pfad_, art, DateiNamenZusatz);
    if (schreiben) {
      if (TextInDateiSchreiben(GeraeteDateiPfadText, GeraeteText, true) != 0) {
        platform::ui::MsgBox("Fehler beim speichern : " + GeraeteDateiPfadText + " " +
                             LetzterFehler);
        continue;
      }
    }
    DateiMitProgrammOeffnen(GeraeteDateiPfadText, nullptr, 1, 1);
  }
}

void frmKesk_V2_AufkleberDrucken::cmdDateiErzeugen_Click() {
  if (!ProzessorGewaehlt()) return;
  SheetsOeffnen(true);
}

void frmKesk_V2_AufkleberDrucken::cmdDateienOeffnen_Click() { SheetsOeffnen(false); }

void frmKesk_V2_AufkleberDrucken::Dir1_Change(const std::string& ordner) {
  dir1Pfad_ = ordner;
  // Moves the tree's selection only when the model knows the folder; the path is stored either
  // way.
  const QModelIndex index = ordnerModell_->index(QString::fromStdString(ordner));
  if (index.isValid()) Dir1->setCurrentIndex(index);
  // Text3 always shows the IP sheet's path for the folder.
  GeraeteDateiPfadText = GeraeteDateiPfad(ordner, "IP", DateiNamenZusatz);
  Text3->setText(QString::fromStdString(GeraeteDateiPfadText));
}

frmKesk_V2_AufkleberDrucken& AufkleberFormLaden() {
  // WA_DeleteOnClose deletes the form when it closes, and the QPointer then turns null. The next
  // call therefore builds a fresh form, while an open one is returned as it is.
  static QPointer<frmKesk_V2_AufkleberDrucken> form;
  if (form.isNull()) {
    form = new frmKesk_V2_AufkleberDrucken();
    form->setAttribute(Qt::WA_DeleteOnClose);
  }
  return *form;
}

}  // namespace orvo
