/*
 * Implements the dialog for managing the program's database connections. The constructor builds
 * four panels, wires their signals and then runs Open. Open reads the command line and the ini
 * file into shared globals, fills the database list and the settings grid, and selects database 0.
 * The handlers share the globals AktDBNr (the chosen entry of cboDB) and DBTypBasis (the chosen
 * engine button). Choosing a database or an engine reloads the editor fields, a grid click selects
 * both, connect and save use the editor fields, and most handlers keep a failure in LetzterFehler
 * and do not raise it.
 */
#include "orvomaster/database/forms/database_manager_form.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <exception>
#include <string>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/connection_settings_boxes.h"
#include "orvomaster/database/forms/db_manager_checks_panel.h"
#include "orvomaster/database/db_manager_connections.h"
#include "orvomaster/database/forms/db_manager_copy_panel.h"
#include "orvomaster/database/forms/db_manager_editor_panel.h"
#include "orvomaster/database/forms/db_manager_settings_panel.h"
#include "orvomaster/database/db_settings_file.h"
#include "orvomaster/database/db_settings_grid.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/odbc_sources.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/command_line.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

// Small converters between std::string and the Qt text of a line edit.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

frmADO_Orvo_Datenbanken::frmADO_Orvo_Datenbanken(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Orvo Datenbanken Verwalten");
  // Fixed border, no minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(Px(17355), Px(8655));
  frame1_ = new DatenbankEinstellungenPanel(this);
  frame3_ = new VerbindungsSchalterPanel(this);
  frame2_ = new KopierPanel(this);
  // The editor lies over the left part of Frame1 until the first successful connect.
  frame12_ = new VerbindungsEditorPanel(this);
  ConnectHandlers();
  Open();
}

void frmADO_Orvo_Datenbanken::ConnectHandlers() {
  VerbindungsEditorPanel& e = *frame12_;
  // The combo box reports -1 while it is cleared or while nothing is chosen. The guard skips that
  // index, so no load runs for a missing entry.
  connect(e.cboDB, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) cboDB_Click();
  });
  // Five engine buttons, each passing its own index to the shared handler.
  for (int i = 0; i < 5; ++i) {
    connect(e.Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  connect(e.cboDBTreiber, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) cboDBTreiber_Click();
  });
  connect(e.dbConnect, &QPushButton::clicked, this, [this] { dbConnect_Click(); });
  connect(e.cmdCloseDB, &QPushButton::clicked, this, [this] { cmdCloseDB_Click(); });
  connect(e.cmdDBVerbindungSave, &QPushButton::clicked, this,
          [this] { cmdDBVerbindungSave_Click(); });

  DatenbankEinstellungenPanel& f = *frame1_;
  // A single click chooses a row, and a double click connects at once with whatever the editor
  // holds.
  connect(f.MSFlexGrid2, &platform::ui::FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
  connect(f.MSFlexGrid2, &platform::ui::FlexGrid::DblClick, this, [this] { dbConnect_Click(); });
  connect(f.cmdDatenBankNrLaden, &QPushButton::clicked, this,
          [this] { cmdDatenBankNrLaden_Click(); });
  connect(f.cmdDatenBankNrSpeichern, &QPushButton::clicked, this,
          [this] { cmdDatenBankNrSpeichern_Click(); });
  connect(f.cmdConnectAlleDB, &QPushButton::clicked, this, [this] { cmdConnectAlleDB_Click(); });
  connect(f.cmdCloseAlleDB, &QPushButton::clicked, this, [this] { cmdCloseAlleDB_Click(); });
  connect(f.cmdCompressDatabase, &QPushButton::clicked, this,
          [this] { cmdCompressDatabase_Click(); });

  // Four check boxes, each passing its own index on every toggle.
  for (int i = 0; i < 4; ++i) {
    connect(frame3_->Check1[i], &QCheckBox::toggled, this, [this, i] { Check1_Click(i); });
  }

  KopierPanel& k = *frame2_;
  connect(k.cmdCopyTabZaehlerVonAccessNachMySQL, &QPushButton::clicked, this,
          [this] { cmdCopyTabZaehlerVonAccessNachMySQL_Click(); });
  connect(k.cmdStartSync, &QPushButton::clicked, this, [this] { cmdStartSync_Click(); });
  // Labels have no double-click signal, so eventFilter catches the event for them.
  for (QLabel* label : k.Label4) label->installEventFilter(this);
}

void frmADO_Orvo_Datenbanken::Open() {
  frame1_->setTitle("");
  // A failure here is only kept in LetzterFehler, and the dialog still opens with whatever values
  // were set.
  try {
    KommandozeileAuswerten(MandantNr);
    MandantSuffix = MandantNr;
    BasisDBName = "basis.mdb";
    IniPfadeLesen(".\\orvo.ini", MandantNr, DBPath, DatenPath);
    ADO_GetMySQLTreiber(AktMySQLTreiber, AktMySQLTyp);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }

  QComboBox* cbo = frame12_->cboDB;
  {
    // Filling the list selects nothing; selecting entry 0 below runs its handler.
    const QSignalBlocker blocker(cbo);
    // Adding the first item makes entry 0 current. Resetting to -1 means the later
    // setCurrentIndex(0) is a real change, so cboDB_Click runs.
    cbo->clear();
    for (const char* name :
         {"Orvo Basis Datenbank [adobasis]", "Zählerstände ", "Rohdaten", "Daten Export"}) {
      cbo->addItem(name);
    }
    cbo->setCurrentIndex(-1);
  }
  try {
    ADO_DBEinstellungenGridAufbauen(*this, *frame1_->MSFlexGrid2);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  // AktDBNr must be 0 before Option1_Click, because that call loads the fields of AktDBNr.
  // Choosing entry 0 then loads them again through cboDB_Click with the engine type that button 0
  // set.
  AktDBNr = 0;
  Option1_Click(0);
  cbo->setCurrentIndex(0);
  // Label8 shows the path of the settings file.
  frame1_->Label8->setText(Q(DBEinstellungenDatei()));
  cmdDatenBankNrLaden_Click();
  GetStatusAlleDatenbanken();
}

void frmADO_Orvo_Datenbanken::cboDB_Click() {
  VerbindungsEditorPanel& e = *frame12_;
  // The combo's index is the database number in the list's order (0 basis to 3 export), and every
  // later load and save uses it.
  AktDBNr = static_cast<int16_t>(e.cboDB->currentIndex());
  try {
    ADO_DBConnectLaden(AktDBNr, DBTypBasis, *e.txt_User, *e.txt_PW, *e.txt_IP, *e.txt_Port,
                       *e.txt_DB, *e.txt_Treiber);
  } catch (const std::exception& ex) {
    LetzterFehler = ex.what();
  }
}

void frmADO_Orvo_Datenbanken::Option1_Click(int index) {
  VerbindungsEditorPanel& e = *frame12_;
  // The current DBTypBasis is passed in along with the button index, and the result replaces it
  // before the fields are loaded for that type.
  DBTypBasis = DBTypDerSchaltflaeche(index, DBTypBasis);
  try {
    ADO_DBConnectLaden(AktDBNr, DBTypBasis, *e.txt_User, *e.txt_PW, *e.txt_IP, *e.txt_Port,
                       *e.txt_DB, *e.txt_Treiber);
  } catch (const std::exception& ex) {
    LetzterFehler = ex.what();
  }
  ODBCDatenquellenInCombo(*e.cboDBTreiber, S(e.txt_Treiber));
}

void frmADO_Orvo_Datenbanken::SchaltflaecheWaehlen(int index) {
  frame12_->Option1[index]->setChecked(true);
  Option1_Click(index);
}

void frmADO_Orvo_Datenbanken::cboDBTreiber_Click() {
  // Copies the chosen driver into the text box that connect and save read.
  frame12_->txt_Treiber->setText(frame12_->cboDBTreiber->currentText());
}

void frmADO_Orvo_Datenbanken::dbConnect_Click() {
  VerbindungsEditorPanel& e = *frame12_;
  const DBConnectFelder felder{S(e.txt_User), S(e.txt_PW), S(e.txt_IP),
                               S(e.txt_Port), S(e.txt_DB), S(e.txt_Treiber)};
  // On success the editor is hidden, which uncovers the left part of Frame1. The IP box shows the
  // open or closed colour either way.
  if (BasisMitFeldernVerbinden(DBTypBasis, felder)) {
    SetOleFarbe(*e.txt_IP, kFarbeOffen);
    e.setVisible(false);
  } else {
    SetOleFarbe(*e.txt_IP, kFarbeGeschlossen);
  }
}

void frmADO_Orvo_Datenbanken::cmdCloseDB_Click() {
  try {
    // A close that fails is ignored, and the box still gets the closed colour.
    adobasis.Close();
  } catch (const std::exception&) {
  }
  SetOleFarbe(*frame12_->txt_IP, kFarbeGeschlossen);
}

void frmADO_Orvo_Datenbanken::cmdDBVerbindungSave_Click() {
  VerbindungsEditorPanel& e = *frame12_;
  platform::ui::FlexGrid& grid = *frame1_->MSFlexGrid2;
  try {
    // The column count is set to 8 first, and a grid with fewer than 4 rows is built afresh before
    // the row of AktDBNr is written.
    grid.SetCols(8);
    if (grid.Rows() < 4) ADO_DBEinstellungenGridAufbauen(*this, grid);
    const DBConnectFelder felder{S(e.txt_User), S(e.txt_PW), S(e.txt_IP),
                                 S(e.txt_Port), S(e.txt_DB), S(e.txt_Treiber)};
    // The settings are stored first, then the same fields go into the grid row, and the widths
    // follow the new texts.
    ADO_DBConnectSpeichern(AktDBNr, DBTypBasis, felder.user, felder.passwort, felder.server,
                           felder.port, felder.dbname, felder.treiber);
    DBEinstellungenZeileSetzen(grid, AktDBNr, DBTypBasis, felder);
    FlexGridSpaltenBreiteAusText(*this, grid);
  } catch (const std::exception& ex) {
    LetzterFehler = ex.what();
  }
}

void frmADO_Orvo_Datenbanken::MSFlexGrid2_Click() {
  platform::ui::FlexGrid& grid = *frame1_->MSFlexGrid2;
  // Row 0 is the header, so row r chooses combo entry r-1 (row 2 gives entry 1). Rows past the
  // list are ignored.
  const int32_t row = grid.MouseRow();
  if (row < 1 || row > frame12_->cboDB->count()) return;
  // Changing the entry runs cboDB_Click, which loads that database's fields.
  frame12_->cboDB->setCurrentIndex(row - 1);
  std::string typ;
  try {
    typ = grid.TextMatrix(row, 1);
  } catch (const std::exception&) {
    return;  // a grid without a type column selects no engine
  }
  if (typ.empty()) return;
  // Column 1 holds the type number, which Val reads (text "4" gives 4). A negative index means
  // that no button matches.
  const int index = SchaltflaecheDesDBTyps(static_cast<int16_t>(platform::vb::Val(typ)));
  // setChecked does not emit clicked, so SchaltflaecheWaehlen calls Option1_Click itself.
  if (index >= 0) SchaltflaecheWaehlen(index);
}

void frmADO_Orvo_Datenbanken::cmdDatenBankNrLaden_Click() {
  try {
    // False means that nothing has been saved yet, and the message names DBPath.
    if (!DBEinstellungenLaden(*frame1_->MSFlexGrid2)) {
      platform::ui::MsgBox("Noch keine Einstellungen " + DBPath + " gespeichert");
      return;
    }
    FlexGridSpaltenBreiteAusText(*this, *frame1_->MSFlexGrid2);
  } catch (const std::exception&) {
    // Loading ignores its errors: the grid shows what it got.
  }
}

void frmADO_Orvo_Datenbanken::cmdDatenBankNrSpeichern_Click() {
  bool gespeichert = false;
  try {
    // If saving throws, `gespeichert` stays false, so the message shows the text just put into
    // LetzterFehler.
    gespeichert = DBEinstellungenSpeichern(*frame1_->MSFlexGrid2);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  if (!gespeichert) platform::ui::MsgBox("Fehler beim speichern " + LetzterFehler);
}

void frmADO_Orvo_Datenbanken::LabelFaerben(int index, int32_t farbe) {
  SetOleFarbe(*frame3_->Label2[index], farbe);
}

bool frmADO_Orvo_Datenbanken::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    // Only Label4[0] and Label4[1] react. The event is passed to the base filter in every case and
    // is never consumed here.
    for (int i = 0; i < 2; ++i) {
      if (watched == frame2_->Label4[i]) Label4_DblClick(i);
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace orvo
