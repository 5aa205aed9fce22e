/*
 * Builds the Zählerstände group box: connection fields for the readings database, import and
 * transfer buttons, a free SQL list with its grid, and date-bounded deletion of readings. The
 * constructor wires each button to a member handler. The panel works on the shared connection
 * ado_ZStaende and on globals such as AktTolv, AktMySQLTyp and LetzterFehler. The meter list
 * loaded into MSFlexGrid10 is what Loeschen then deletes for. The import keeps a pointer to its
 * status label only during its run, so the cancel button can reach it.
 */
#include "orvomaster/readings/forms/readings_db_panel.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/connection_settings_boxes.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/query_grids.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/devices/label_status.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/file_dialogs.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/mbus_transfer_seam.h"
#include "orvomaster/readings/raw_table_buttons.h"
#include "orvomaster/readings/readings_db_lists.h"
#include "orvomaster/readings/readings_db_settings.h"
#include "orvomaster/readings/screen_log.h"
#include "platform/db/ado_enums.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// Converts between Qt text and std::string for the settings and query helpers.
std::string Text(const QLineEdit* box) { return box->text().toStdString(); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Guard for the list, meter-list and delete actions, which all need the readings connection open.
bool ZStaendeOffen() { return ado_ZStaende.State() == platform::db::adStateOpen; }

}  // namespace

Frame18::Frame18(QWidget* parent) : QGroupBox(QString::fromUtf8("Zählerstände"), parent) {
  setObjectName("Frame18");
  // As wide as the main window leaves left of its button column, which stays within reach.
  resize(860, 600);

  Frame15 = new QGroupBox(QString::fromUtf8("MySQL Anmeldung Datenbank Zaehlerstände"), this);
  Frame15->setObjectName("Frame15");
  Frame15->setGeometry(8, 20, 430, 340);
  // zeile is the running y of the next row inside Frame15. feld places a label and an edit box
  // there and moves down 30 pixels, so the order of the feld calls is the top-to-bottom order.
  int zeile = 25;
  auto feld = [this, &zeile](const char* name, const char* beschriftung) {
    auto* label = new QLabel(QString::fromUtf8(beschriftung), Frame15);
    label->setGeometry(10, zeile, 170, 24);
    auto* box = new QLineEdit(Frame15);
    box->setObjectName(name);
    box->setGeometry(185, zeile, 230, 24);
    zeile += 30;
    return box;
  };
  txt_MySQL_IP = feld("txt_MySQL_IP", "IP Addresse MySQL-Server:");
  txt_MySQL_Port = feld("txt_MySQL_Port", "Port MySQL (3306):");
  txt_MySQL_User = feld("txt_MySQL_User", "MySQL User Name:");
  txt_MySQL_PW = feld("txt_MySQL_PW", "MySQL PW:");
  txt_MySQL_DB = feld("txt_MySQL_DB", "MySQL Datenbank:");
  // Initial values; the password box masks its text.
  txt_MySQL_Port->setText("3306");
  txt_MySQL_User->setText("root");
  txt_MySQL_PW->setEchoMode(QLineEdit::Password);
  txt_MySQL_DB->setText("_Mirv");
  auto* typLabel = new QLabel("Datenbanktyp:", Frame15);
  typLabel->setGeometry(10, zeile + 5, 170, 24);
  Combo8 = new QComboBox(Frame15);
  Combo8->setObjectName("Combo8");
  Combo8->setGeometry(185, zeile + 5, 230, 24);
  // The type row takes 35 pixels instead of 30, so everything below it shifts five pixels further.
  zeile += 35;
  Text2_0 = feld("Text2(0)", "ODBC Treiber:");
  Text2_0->setText("Text2");
  Text24 = feld("Text24", "Datenbank Rohdaten:");
  Text24->setReadOnly(true);
  // Text24 is read-only; the event filter catches its double click and opens a folder dialog
  // instead.
  Text24->installEventFilter(this);
  cmd_MySQL_Connect = new QPushButton("Verbinden", Frame15);
  cmd_MySQL_Connect->setObjectName("cmd_MySQL_Connect");
  cmd_MySQL_Connect->setGeometry(10, zeile + 5, 130, 26);
  chkImportZStand =
      new QCheckBox(QString::fromUtf8("Zählerstände in Datenbank eintragen"), Frame15);
  chkImportZStand->setObjectName("chkImportZStand");
  chkImportZStand->setGeometry(150, zeile + 5, 270, 26);
  chkImportZStand->setChecked(true);
  cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen =
      new QPushButton(QString::fromUtf8("MB übertragen in ZStaende"), Frame15);
  cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen->setObjectName(
      "cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen");
  cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen->setGeometry(10, zeile + 37, 200, 26);
  cmdImortInZaehlerstaende =
      new QPushButton(QString::fromUtf8("Import Zählerstände aus Tabelle Rohdaten :"), Frame15);
  cmdImortInZaehlerstaende->setObjectName("cmdImortInZaehlerstaende");
  cmdImortInZaehlerstaende->setGeometry(10, zeile + 69, 300, 26);
  cmdRBEintragenAbbrechen = new QPushButton("Abbrechen", Frame15);
  cmdRBEintragenAbbrechen->setObjectName("cmdRBEintragenAbbrechen");
  cmdRBEintragenAbbrechen->setGeometry(315, zeile + 69, 100, 26);
  // Starts hidden. The import receives the button through RohdatenTastenSteuerung, and the
  // button's own click hides it again.
  cmdRBEintragenAbbrechen->hide();
  auto* eingLabel = new QLabel("Eing : ", Frame15);
  eingLabel->setGeometry(10, zeile + 101, 45, 26);
  Text2_3 = new QLineEdit("0", Frame15);
  Text2_3->setObjectName("Text2(3)");
  Text2_3->setGeometry(55, zeile + 101, 45, 26);
  Text2_3->setToolTip(QString::fromUtf8(
      "wenn 0 eingetragen, dann werden alle Eingänge importiert, ansonsten nur der Eingang."));
  // portalTaste places a button inside Frame15, while taste below places one directly in the
  // panel; neither connects a click.
  auto portalTaste = [this](const char* name, const char* text, QRect ort) {
    auto* t = new QPushButton(QString::fromUtf8(text), Frame15);
    t->setObjectName(name);
    t->setGeometry(ort);
    return t;
  };
  cmd_LumioStartImport =
      portalTaste("cmd_LumioStartImport", "LumioStartImport", QRect(105, zeile + 101, 150, 26));
  cmd_LumioLoadListe =
      portalTaste("cmd_LumioLoadListe", "LumioLoadTolvListe", QRect(260, zeile + 101, 155, 26));
  cmd_LumioImport = portalTaste("cmd_LumioImport", "LumioImport", QRect(105, zeile + 133, 150, 26));
  cmd_LumioImport->hide();
  LumioLoadTolvListeAlle = portalTaste("LumioLoadTolvListeAlle", "Lumio Lade alle Datensammler",
                                       QRect(10, zeile + 133, 245, 26));
  // Frame15's height follows the last row, so the frame ends below the lowest buttons: zeile +
  // 133, plus their height of 26, plus a 10-pixel margin.
  Frame15->resize(Frame15->width(), zeile + 169);

  auto taste = [this](const char* name, const char* text, QRect ort) {
    auto* t = new QPushButton(QString::fromUtf8(text), this);
    t->setObjectName(name);
    t->setGeometry(ort);
    return t;
  };
  cmdMySQLDeleteNach =
      taste("cmdMySQLDeleteNach", "Zaehlerstände löschen nach : ", QRect(8, 474, 220, 26));
  cmdMySQLDeleteVor =
      taste("cmdMySQLDeleteVor", "Zaehlerstände löschen vor : ", QRect(8, 506, 220, 26));
  cmdMySQLDeleteVor->setToolTip(QString::fromUtf8(
      "Löscht aus der Tabelle Zählerstände in der MySQL alle Daten vor dem angegebenen Datum. "
      "ACHTUNG für alle Zähler in der angezeigten Liste!!! "));
  for (int i = 0; i < 2; ++i) {
    Text22[i] = new QLineEdit(this);
    Text22[i]->setObjectName(QString("Text22(%1)").arg(i));
  }
  // Text22(1) sits beside "löschen nach" and Text22(0) beside "löschen vor". Loeschen reads index
  // 1 when nach is true, so the geometry must keep this pairing.
  Text22[1]->setGeometry(235, 474, 160, 26);
  Text22[0]->setGeometry(235, 506, 160, 26);

  // Default query of the free list; cmdSQLListeLaden runs whatever text stands here against the
  // readings database.
  Text21 = new QLineEdit(
      QString::fromUtf8("Select * from Zaehler where zquelle = 'Ausgebaut'  Order by feld, stufe"),
      this);
  Text21->setObjectName("Text21");
  Text21->setGeometry(445, 25, 407, 24);
  cmdSQLListeLaden = taste("cmdSQLListeLaden", "Liste Laden", QRect(445, 55, 100, 26));
  cmdZaehlerliste =
      taste("cmdZaehlerliste", "Zählerliste Aktuelles Tolv ", QRect(550, 55, 187, 26));
  cmdZaehlerliste->setToolTip(
      QString::fromUtf8("Zeigt die Zählerliste aus der MySQL für das ausgewählte Kesk"));
  cmdZwischenAblage = taste("cmdZwischenAblage", "Zwischenablage", QRect(742, 55, 110, 26));
  Frame19 = new QGroupBox(this);
  Frame19->setObjectName("Frame19");
  Frame19->setGeometry(445, 90, 407, 500);
  MSFlexGrid10 = new ui::FlexGrid(Frame19);
  MSFlexGrid10->setObjectName("MSFlexGrid10");
  MSFlexGrid10->setGeometry(8, 20, 391, 300);
  MSFlexGrid19 = new ui::FlexGrid(Frame19);
  MSFlexGrid19->setObjectName("MSFlexGrid19");
  MSFlexGrid19->setGeometry(8, 326, 391, 166);

  connect(cmd_MySQL_Connect, &QPushButton::clicked, this, [this] { cmd_MySQL_Connect_Click(); });
  connect(cmdImortInZaehlerstaende, &QPushButton::clicked, this,
          [this] { cmdImortInZaehlerstaende_Click(); });
  connect(cmdRBEintragenAbbrechen, &QPushButton::clicked, this,
          [this] { cmdRBEintragenAbbrechen_Click(); });
  connect(Combo8, &QComboBox::activated, this, [this] { Combo8_Click(); });
  connect(chkImportZStand, &QCheckBox::clicked, this, [this] { chkImportZStand_Click(); });
  connect(cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen, &QPushButton::clicked, this,
          [this] { cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen_Click(); });
  connect(cmdSQLListeLaden, &QPushButton::clicked, this, [this] { cmdSQLListeLaden_Click(); });
  connect(cmdZaehlerliste, &QPushButton::clicked, this, [this] { cmdZaehlerliste_Click(); });
  connect(cmdZwischenAblage, &QPushButton::clicked, this, [this] { cmdZwischenAblage_Click(); });
  connect(cmdMySQLDeleteNach, &QPushButton::clicked, this, [this] { cmdMySQLDeleteNach_Click(); });
  connect(cmdMySQLDeleteVor, &QPushButton::clicked, this, [this] { cmdMySQLDeleteVor_Click(); });
  connect(cmd_LumioLoadListe, &QPushButton::clicked, this, [this] { cmd_LumioLoadListe_Click(); });
  connect(cmd_LumioStartImport, &QPushButton::clicked, this,
          [this] { cmd_LumioStartImport_Click(); });
  connect(LumioLoadTolvListeAlle, &QPushButton::clicked, this,
          [this] { LumioLoadTolvListeAlle_Click(); });
  connect(MSFlexGrid10, &ui::FlexGrid::Click, this, [this] { MSFlexGrid10_Click(); });
}

// Only the double click on Text24 is consumed; every other event and watched object goes to the
// base filter.
bool Frame18::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text24 && event->type() == QEvent::MouseButtonDblClick) {
    Text24_DblClick();
    return true;
  }
  return QGroupBox::eventFilter(watched, event);
}

// The IP box turns green or red and the button caption toggles. cmd_MySQL_Connect_Click decides
// between connect and disconnect by that caption, so the two must change together.
void Frame18::ZeigeVerbunden(bool verbunden) {
  SetOleFarbe(*txt_MySQL_IP, verbunden ? kLabelGruen : kLabelRot);
  cmd_MySQL_Connect->setText(verbunden ? "Trennen" : "Verbinden");
}

bool Frame18::Connect_ADO_ZStande() {
  // An empty user name counts as nothing to connect and returns true without touching the
  // connection.
  if (txt_MySQL_User->text().isEmpty()) return true;
  SkipOnFault([] { ado_ZStaende.Close(); });
  // For mandant 9000, the database name is derived from the current Tolv's node address and the
  // name typed.
  if (MandantSuffix == "9000") {
    txt_MySQL_DB->setText(Q(ZStaendeDBNameFuerKnoten(AktTolv.KNOTENADR, Text(txt_MySQL_DB))));
  }
  ZeigeVerbunden(false);
  const std::string knoten = AktTolv.KNOTENADR;
  // The node address goes through Val, so a non-numeric address gives node 0.
  if (!ADO_ConnectZStaende(static_cast<int32_t>(vb::Val(knoten)))) {
    ZeigeVerbunden(false);
    return false;
  }
  ZeigeVerbunden(true);
  // Settings are stored only after a successful connect, so a failed attempt does not overwrite
  // the saved ones.
  VivazeZorediMySQL_DBOZaehlerstaendeEinstellungenSpeichern();
  return true;
}

void Frame18::VivazeZorediMySQL_DBOZaehlerstaendeEinstellungenSpeichern() {
  const ReadingsDbFelder felder{Text(txt_MySQL_User), Text(txt_MySQL_PW), Text(txt_MySQL_IP),
                                Text(txt_MySQL_Port), Text(txt_MySQL_DB)};
  if (!ReadingsDbEinstellungenSpeichern(felder, AktMySQLTreiber, AktMySQLTyp,
                                        Combo8->currentIndex())) {
    // A failed save only shows LetzterFehler; the connection stays open.
    ui::MsgBox(LetzterFehler, ui::vbExclamation);
  }
}

void Frame18::MySqEinstellungenLaden() {
  MandantSuffix = MandantNr;
  // AktMySQLTyp first gets the type the list filling returns; Combo8_Click then overwrites it with
  // the selected item's data.
  AktMySQLTyp = static_cast<uint8_t>(ADO_DBTypListeFuellen(MandantSuffix, *Combo8, vb::Variant()));
  Combo8_Click();
}

void Frame18::Combo8_Click() {
  // The combo's item data holds the type number. The matching driver is shown in Text2_0, and the
  // stored fields for that type are loaded into this panel.
  AktMySQLTyp = static_cast<uint8_t>(Combo8->currentData().toInt());
  ADO_GetMySQLTreiber(AktMySQLTreiber, vb::Variant::Long(AktMySQLTyp));
  Text2_0->setText(Q(AktMySQLTreiber));
  ADO_MySQLEinstellungenLaden(*this, vb::Variant::Long(AktMySQLTyp));
}

void Frame18::cmd_MySQL_Connect_Click() {
  // With the checkbox cleared, the button does nothing, neither connect nor disconnect.
  if (!chkImportZStand->isChecked()) return;
  // A readings walk holds ado_ZStaende with an open transaction while the flag is set.
  if (Beschaeftigt != 0) return;
  Sanduhr sanduhr;
  // Text2_0 may have been edited, so its text becomes the driver before connecting.
  AktMySQLTreiber = Text(Text2_0);
  if (cmd_MySQL_Connect->text() == "Verbinden") {
    Connect_ADO_ZStande();
  } else {
    SkipOnFault([] { ado_ZStaende.Close(); });
    ZeigeVerbunden(false);
  }
}

void Frame18::chkImportZStand_Click() {
  ImportZStandSchalterSpeichern(chkImportZStand->isChecked());
}

void Frame18::cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen_Click() {
  LabelStatus status(lbstatus);
  std::string fehler;
  // MBusZaehlerstaendeUebertragung is a callable that may be unset; then the fixed message is
  // reported instead of calling it.
  if (!MBusZaehlerstaendeUebertragung) {
    fehler = "Die M-Bus Übertragung ist in diesem Programm nicht vorhanden.";
  } else {
    try {
      MBusZaehlerstaendeUebertragung(rohdaten, ado_ZStaende, status);
    } catch (const std::exception& error) {
      fehler = error.what();
    }
  }
  // An unset callable and a thrown exception are reported alike: in LetzterFehler, in the status
  // caption and in the daily log.
  if (fehler.empty()) return;
  LetzterFehler = fehler;
  status.SetCaption("Fehler MB übertragen in ZStaende : " + fehler);
  LogSchreiben("Fehler MB übertragen in ZStaende : " + fehler);
}

void Frame18::Text24_DblClick() {
  std::string titel = "Bitte Datenbank Rohdaten auswählen";
  std::string start = AktVerzeichnis;
  // An empty result leaves Text24 unchanged.
  const std::string ordner = OrdnerAuswaehlen(titel, start, window(), false);
  if (!ordner.empty()) Text24->setText(Q(ordner));
}

void Frame18::cmdSQLListeLaden_Click() {
  if (!ZStaendeOffen()) {
    ui::MsgBox("Keine Verbindung zur Datenbank");
    return;
  }
  Sanduhr sanduhr;
  LetzterFehler.clear();
  MSFlexGrid10->Clear();
  // The grid stays hidden while it is filled and its widths adjusted. It is shown again even when
  // the query failed, and the title then gives its row count.
  MSFlexGrid10->hide();
  std::string sql = Text(Text21);
  ADO_SQLInFlexgrid(ado_ZStaende, sql, *MSFlexGrid10);
  // LetzterFehler was cleared before the query, so a message here comes only from this load.
  if (!LetzterFehler.empty()) ui::MsgBox(LetzterFehler);
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid10, breite, 0);
  MSFlexGrid10->show();
  Frame19->setTitle(QString("Zeilen %1").arg(MSFlexGrid10->Rows()));
}

void Frame18::cmdZaehlerliste_Click() {
  // Nothing happens without a selected Tolv (iernr 0) or an open readings connection.
  if (AktTolv.iernr == 0) return;
  if (!ZStaendeOffen()) return;
  // Frame6 and MSFlexGrid1 may be null and are then left alone.
  if (Frame6 != nullptr) Frame6->setTitle(QString::fromUtf8("Zählerliste"));
  Sanduhr sanduhr;
  ZaehlerlisteLaden(ado_ZStaende, AktTolv, *MSFlexGrid10);
  Frame19->setTitle(QString::fromUtf8("Zähleriste ") + Q(AktTolv.iername));
  SkipOnFault([this] { FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid10); }, &LetzterFehler);
  if (MSFlexGrid1 != nullptr) SkipOnFault([this] { MSFlexGrid1->SetRow(1); }, &LetzterFehler);
  SkipOnFault([this] { FlexGridZeileMarkieren(*MSFlexGrid10, -1); }, &LetzterFehler);
}

void Frame18::cmdZwischenAblage_Click() { FlexGridInZwischenablage(*MSFlexGrid10); }

void Frame18::cmdMySQLDeleteNach_Click() { Loeschen(true); }

void Frame18::cmdMySQLDeleteVor_Click() { Loeschen(false); }

// nach selects the date box and the direction: true deletes readings after the date in Text22(1),
// false deletes those before the date in Text22(0).
void Frame18::Loeschen(bool nach) {
  if (!ZStaendeOffen()) {
    ui::MsgBox("Keine Verbindung zur Datenbank");
    return;
  }
  // The meters to delete for are taken from the grid, so it must hold a meter list, such as the
  // one cmdZaehlerliste loads.
  if (!IstZaehlerliste(*MSFlexGrid10)) {
    ui::MsgBox(std::string("Keine gültige Zählerliste"));
    return;
  }
  const std::string datum = Text(Text22[nach ? 1 : 0]);
  if (!vb::IsDate(vb::Variant(datum))) {
    ui::MsgBox("Kein gültiges Datum > " + datum);
    return;
  }
  // The typed date becomes a UTC tm limit. The question below counts the meters of the list, so
  // the operator sees the reach before anything is deleted.
  const int32_t grenze = LoeschGrenzeUtc(vb::Variant(datum));
  const std::vector<double> zaehler = ZaehlerDerListe(*MSFlexGrid10);
  const std::string frage =
      "Wollen Sie wirklich für " + std::to_string(zaehler.size()) +
      (nach ? " Zähler alle Zählerstände nach dem " : " Zähler alle Zählerstände vor dem ") +
      datum + " löschen?";
  if (ui::MsgBox(frage, ui::vbYesNo) != ui::vbYes) return;
  Sanduhr sanduhr;
  if (!ZaehlerstaendeLoeschen(ado_ZStaende, zaehler, grenze, nach)) ui::MsgBox(LetzterFehler);
}

void Frame18::cmdImortInZaehlerstaende_Click() {
  // A status label, a plain label, a log grid and a work grid live only for this click. The log
  // grid's two columns are shown in Grid1 afterwards.
  LabelStatus status(lbstatus);
  PlainStatusLabel einlesen;
  ui::FlexGridModel log;
  log.SetCols(2);
  ui::FlexGridModel raster;
  RohdatenTastenSteuerung s{log, status, einlesen, raster, Text(txt_MySQL_DB)};
  s.cmdRBEintragenAbbrechen = cmdRBEintragenAbbrechen;
  s.cmdRB6DateienerzeugenAlle = cmdImortInZaehlerstaende;
  // importStatus_ points at the stack label only while the import runs, so a cancel click handled
  // during the run can write "Abbrechen" into it. It is reset to null before the label goes out of
  // scope.
  importStatus_ = &status;
  // Calls the free function of the same name in orvo, not this member.
  orvo::cmdImortInZaehlerstaende_Click(s);
  importStatus_ = nullptr;
  ScreenLogZeigen(log, Grid1);
}

void Frame18::cmdRBEintragenAbbrechen_Click() {
  cmdRBEintragenAbbrechen->hide();
  cmdImortInZaehlerstaende->show();
  // Outside a run, importStatus_ is null and only the two buttons are swapped.
  if (importStatus_ != nullptr) importStatus_->SetCaption("Abbrechen");
}

}  // namespace orvo
