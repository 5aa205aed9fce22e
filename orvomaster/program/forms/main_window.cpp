/*
 * Builds the program's main window from design coordinates in twips, each turned into pixels by
 * Px. The constructor runs the build steps in a fixed order, since each step uses widgets made by
 * an earlier one: the frames and lower panels first, then the button column, the run switches
 * inside Frame13, the menus, and the panels that need all of these. Connect wires the signals only
 * after that, because it needs the switches, the menus and Combo1 in place. The panels share the
 * window's widgets through the steuerung struct and Frame2Umgebung. Date fields are registered
 * with the window's event filter so that a double click opens the date picker.
 */
#include "orvomaster/program/forms/main_window.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QFont>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include "orvomaster/acquisition/operating_hours_panel.h"
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/counterfiles/forms/counter_file_dump_buttons.h"
#include "orvomaster/counterfiles/forms/counter_file_reset_buttons.h"
#include "orvomaster/counterfiles/forms/counter_files_from_raw_panel.h"
#include "orvomaster/counterfiles/forms/pulse_value_panel.h"
#include "orvomaster/counterfiles/forms/rb6_step_correction_panel.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/devices/label_status.h"
#include "orvomaster/foundation/date_picker.h"
#include "orvomaster/program/forms/export_mail_panel.h"
#include "orvomaster/program/forms/main_window_layout.h"
#include "orvomaster/program/forms/meter_list_panel.h"
#include "orvomaster/program/forms/run_switches.h"
#include "orvomaster/program/forms/single_collector_panel.h"
#include "orvomaster/program/forms/window_texts.h"
#include "orvomaster/rawtools/forms/import_panel.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_viewer_tools.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "orvomaster/readings/meter_sheet.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

namespace {

namespace ui = platform::ui;

// Captions are UTF-8 literals; converting them as UTF-8 keeps umlauts such as "Zählerliste"
// intact.
QString Q(const char* text) { return QString::fromUtf8(text); }

// A frame of the client area at its design place, in twips.
QGroupBox* Rahmen(QWidget* parent, const char* name, const char* caption, int left, int top,
                  int width, int height) {
  // The caption may be empty (Frame1, Frame9); the object name is what tests and findChild use to
  // reach the frame.
  auto* rahmen = new QGroupBox(Q(caption), parent);
  rahmen->setObjectName(name);
  rahmen->setGeometry(Px(left), Px(top), Px(width), Px(height));
  // Frames lie over one another as on the design: each covers what lies beneath it.
  rahmen->setAutoFillBackground(true);
  return rahmen;
}

// Builds any widget type that takes just a parent and names it, so a control without a member
// (such as "cmdDatenVomTolv") can still be found by name. Example: Control<QLabel>(Frame1,
// "Label3(0)", 120, 240, 2640, 240) gives a label 2640 x 240 twips at 120, 240 inside Frame1.
template <typename T>
T* Control(QWidget* parent, const QString& name, int left, int top, int width, int height) {
  auto* control = new T(parent);
  control->setObjectName(name);
  control->setGeometry(Px(left), Px(top), Px(width), Px(height));
  return control;
}

// A plain caption with no object name and a fixed height of 255 twips; nothing finds it later.
QLabel* Beschriftung(QWidget* parent, const char* text, int left, int top, int width) {
  auto* label = new QLabel(Q(text), parent);
  label->setGeometry(Px(left), Px(top), Px(width), Px(255));
  return label;
}

// The frames' places in the client area, in twips.
using fensterlage::kUntenHoehe;
using fensterlage::kUntenOben;
// Panels end at 12900 and the column starts at 13020, which leaves a 120-twip gap between them.
constexpr int kUntenBreite = 12900;  // width of the lower panels
constexpr int kSpalteLinks = 13020;  // left of the button column
// The column spans 13020 to 16140 twips.
constexpr int kSpalteBreite = 3120;
// Column buttons are 3120 - 2 * 60 = 3000 twips wide.
constexpr int kSpalteRand = 60;  // the edge left and right of the column's buttons

}  // namespace

frmZuvereDirere::frmZuvereDirere(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmZuvereDirere");
  setWindowTitle(Q(kBasisTitel));
  Hauptflaeche = new QWidget(this);
  Hauptflaeche->setObjectName("Hauptflaeche");
  setCentralWidget(Hauptflaeche);
  // Must come first: the later steps place controls into Frame13, Frame12 and Frame9, and use
  // Grid1, frame6 and zaehlerliste.
  CreateFrames();
  CreateButtonColumn();
  CreateRunSwitches();
  CreateMenus();
  PlacePanels();
  // Runs after the switches and menus exist, because it connects to them.
  Connect();
  CollectorGridAnbinden();
  DatenholenTastenAnlegen();
  LeseplanTastenAnlegen();
  // Both timers are off when the window is loaded; Timer2 ticks every second once enabled.
  Timer2.SetInterval(1000);
  // Both handlers capture this, so the timers must not fire once the window is gone.
  Timer1.OnTimer = [this] { Timer1_Timer(); };
  Timer2.OnTimer = [this] { Timer2_Timer(); };
  // Opens the calendar modally and returns its Tag after exec returns, whether a day was chosen or
  // not.
  DatumWaehlen = [this] {
    frmCalendar kalender(this);
    kalender.exec();
    return kalender.Tag();
  };
  // The size is set last, once every control has its place.
  resize(Px(fensterlage::kFensterBreite), Px(fensterlage::kFensterHoehe));
}

frmZuvereDirere::~frmZuvereDirere() = default;

void frmZuvereDirere::CreateFrames() {
  QWidget* w = Hauptflaeche;
  // The collector grid fills the top left, 9480 x 2700 twips, up to Frame5 at 9540.
  MSFlexGrid1 = Control<ui::FlexGrid>(w, "MSFlexGrid1", 0, 0, 9480, 2700);

  Frame1 = Rahmen(w, "Frame1", "", 0, 2760, 4560, 1140);
  // Each pair gives a Label3 index and its top. Indexes 1 and 2 share top 480, and Label3(2) is
  // hidden just below, so only (1) shows on that row.
  const std::pair<int, int> labels[] = {{0, 240}, {1, 480}, {2, 480}, {11, 720}};
  for (const auto& [index, top] : labels) {
    Label3[index] = Control<QLabel>(Frame1, QString("Label3(%1)").arg(index), 120, top, 2640, 240);
  }
  // Label3(12) stands to the right of the column of labels, on the first row.
  Label3[12] = Control<QLabel>(Frame1, "Label3(12)", 2820, 240, 1680, 240);
  Label3[2]->hide();
  cmdAufKleberDrucken = Control<QPushButton>(Frame1, "cmdAufKleberDrucken", 2790, 600, 1740, 375);
  cmdAufKleberDrucken->setText("AufKleberDrucken");

  // The status label breaks a long message (the schedule's countdown with the mail time) into
  // up to three lines in the room left of "Daten holen".
  lbstatus = Control<QLabel>(w, "lbstatus", 0, 3960, 4560, 840);
  lbstatus->setFrameShape(QFrame::Panel);
  lbstatus->setFrameShadow(QFrame::Sunken);
  lbstatus->setWordWrap(true);
  // The wrapper is kept as a member so that PlacePanels can hand it to Frame23 and Frame2.
  lbStatus_ = std::make_unique<LabelStatus>(lbstatus);

  Frame13 = Rahmen(w, "Frame13", "Daten holen", 4620, fensterlage::kFrame13Oben, 4860,
                   fensterlage::kFrame13Hoehe);

  Frame5 = Rahmen(w, "Frame5", "Slaveinfo", 9540, 0, 3420, 3240);
  Frame11 = Rahmen(w, "Frame11", "Modem", 9540, 3300, 3420, 1020);
  const char* leitungen[] = {"CTS", "DTR", "CDH", "RTS"};
  // The four line boxes sit two per row: i % 2 picks the column and i / 2 the row. For example, i
  // = 3 (RTS) lands at 1740, 630.
  for (int i = 0; i < 4; ++i) {
    Check1[i] = Control<QCheckBox>(Frame11, QString("Check1(%1)").arg(i), 120 + (i % 2) * 1620,
                                   300 + (i / 2) * 330, 1500, 255);
    Check1[i]->setText(Q(leitungen[i]));
  }

  Frame4 = Rahmen(w, "Frame4", "Log", 0, kUntenOben, kUntenBreite, kUntenHoehe);
  // The grid is inset 120 twips left and right (width minus 240), 240 twips at the top and 120 at
  // the bottom (height minus 360).
  Grid1 = Control<ui::FlexGrid>(Frame4, "Grid1", 120, 240, kUntenBreite - 240, kUntenHoehe - 360);
  Grid1->SetCols(2);
  Grid1->SetRows(1);
  Grid1->setToolTip(Q("Doppelklick links oben kopiert das Log in die Zwischenablage"));

  // The export, mail and FTP settings, a panel of their own that starts hidden.
  Frame7 = new orvo::Frame7(w);
  // Unlike the other lower panels, it starts at 2280 with a height of 7050, so it also covers the
  // window's upper part.
  Frame7->setGeometry(Px(0), Px(2280), Px(kUntenBreite), Px(7050));
  Frame7->setAutoFillBackground(true);

  // The file-import panel, a class of its own; its collector choice Combo1 lies in it.
  frame6 = new orvo::Frame6(w);
  frame6->setGeometry(Px(0), Px(kUntenOben), Px(kUntenBreite), Px(kUntenHoehe));
  frame6->setAutoFillBackground(true);
  frame6->hide();
  // Frame6 is the base pointer the other panels take, and frame6 the typed one; Combo1 is aliased
  // so Connect can reach it.
  Frame6 = frame6;
  Combo1 = frame6->Combo1;

  // The raw-data panel, a class of its own; its raw-table frame Frame14 lies inside it.
  frame10 = new orvo::Frame10(w);
  // Its height is kRohdatenHoehe rather than kUntenHoehe. The aliases below let the rest of the
  // window reach the panel's inner grids and button directly.
  frame10->setGeometry(Px(0), Px(kUntenOben), Px(kUntenBreite), Px(fensterlage::kRohdatenHoehe));
  frame10->setAutoFillBackground(true);
  frame10->hide();
  Frame10 = frame10;
  Frame14 = frame10->Frame14;
  MSFlexGrid13 = frame10->MSFlexGrid13;
  MSFlexGrid17 = frame10->MSFlexGrid17;
  cmdAenderungenAusfuehren = frame10->cmdAenderungenAusfuehren;
  // The raw-data tools on the panel, and the impulse display Frame16 at the top left.
  rohdatenWerkzeuge = new RohdatenWerkzeuge(*frame10, *w);

  // The meter list panel, a class of its own in Frame12; the panels placed later lie on it.
  Frame12 = Rahmen(w, "Frame12", "Zaehlerliste", 0, kUntenOben, kUntenBreite, kUntenHoehe);
  Frame12->hide();
  // Gets steuerung now, although its fields are only filled later in PlacePanels.
  zaehlerliste = new ZaehlerlistePanel(Frame12, steuerung);
  MSFlexGrid8 = zaehlerliste->MSFlexGrid8;
  Check2 = zaehlerliste->Check2;
  Text13 = zaehlerliste->Text13;

  ProgressBar1 =
      Control<QProgressBar>(w, "ProgressBar1", 0, kUntenOben + kUntenHoehe + 45, kUntenBreite, 240);
  ProgressBar1->hide();
}

void frmZuvereDirere::CreateButtonColumn() {
  // The button column reaches down to the lower panels' bottom, its end button at its foot.
  const int hoehe = kUntenOben + kUntenHoehe + 165;
  Frame9 = Rahmen(Hauptflaeche, "Frame9", "", kSpalteLinks, 0, kSpalteBreite, hoehe);
  // The first button sits 240 twips down, below the caption. Each button is 375 high and the next
  // one follows 405 lower, leaving a 30-twip gap.
  int top = 240;
  // The buttons take the column's width but for a small edge: the longest captions need it.
  auto taste = [this, &top](const char* name, const char* text) {
    auto* t =
        Control<QPushButton>(Frame9, name, kSpalteRand, top, kSpalteBreite - 2 * kSpalteRand, 375);
    t->setText(Q(text));
    top += 405;
    return t;
  };
  cmdEinstellungen = taste("cmdEinstellungen", "Einstellungen");
  cmdVBZBerechnen = taste("cmdVBZBerechnen", "VBZ Berechnen");
  cmdMailEinstellungen = taste("cmdMailEinstellungen", "eMail");
  // Hidden, but top has already advanced, so its slot in the column stays empty.
  cmdMailEinstellungen->hide();
  cmdLogEinAus = taste("cmdLogEinAus", "Log Ein/Aus");
  cmdTimer1Stop = taste("cmdTimer1Stop", "Timer1 Start Stop");
  cmdTimer2Stop = taste("cmdTimer2Stop", "Timer2 Start Stop");
  // Buttons that get no member are reached by object name; "cmdZaehlerListeTolv", for example, is
  // connected in PlacePanels.
  taste("cmdDatenVomTolv", "Rohdaten anzeigen");
  taste("cmdZaehlerListeTolv", "Zählerliste");
  taste("cmdUhrzeitSommerAufWinterAendern", "Zeit Sommer Winter ändern");
  taste("Command4", "Command4");
  taste("cmdTmMinMaxLoeschen", "TmMinMax Löschen");
  cmdDatenSammlerLoeschenVorDatum =
      taste("cmdDatenSammlerLoeschenVorDatum", "Alle Datensammler löschen vor ");
  cmdDatenSammlerLoeschenVorDatum->setToolTip(
      Q("In Allen Datensammlern werden die HS Dateien vor dem angegebenen Zeitpunkt gelöscht. "
        "Stellen Sie sicher, dass die Daten in den Tolv/Kesk noch enthalten sind. Vorher "
        "rohdaten sichern!!!"));
  taste("Command2", "Send EMail LPEXV3 Daten ab :");
  cmdSlaveInfoEinAus = taste("cmdSlaveInfoEinAus", "Slave-Info Ein/Aus");
  cmdMBusImport = taste("cmdMBusImport", "MB Z-Import in Lumio");
  cmdMBusImport->setToolTip(Q("Plexa Import vom MBuszähler die über Comport ausgelesen werden"));
  // After the 15 buttons, top is 240 + 15 * 405 = 6315. Text11 goes there and Frame25 follows at
  // 6690.
  Text11 =
      Control<QLineEdit>(Frame9, "Text11", kSpalteRand, top, kSpalteBreite - 2 * kSpalteRand, 315);
  top += 375;
  frame25 = new Frame25(Frame9, steuerung);
  frame25->move(Px(120), Px(top));
  // The collector maintenance's buttons of Frame25 stand below its overflow check.
  cmdAlleDatensammlerRuecksetzen =
      Control<QPushButton>(frame25, "cmdAlleDatensammlerRuecksetzen", 120, 2040, 2640, 360);
  cmdAlleDatensammlerRuecksetzen->setText(Q("Alle Datensammler Rücksetzen"));
  // Its caption is longer than the frame is wide: a smaller font shows it whole.
  QFont klein = cmdAlleDatensammlerRuecksetzen->font();
  klein.setPointSizeF(klein.pointSizeF() * 0.7);
  cmdAlleDatensammlerRuecksetzen->setFont(klein);
  cmdAlleDatensammlerRuecksetzen->setToolTip(
      Q("In Allen Datensammlern werden die HS Dateien ab dem angegebenen Zeitpunkt gelöscht. "
        "Stellen Sie sicher, dass die Daten in den Tolv/Kesk noch enthalten sind. Vorher "
        "rohdaten sichern!!!"));
  cmdImportAusLogDatei =
      Control<QPushButton>(frame25, "cmdImportAusLogDatei", 120, 2430, 2640, 360);
  cmdImportAusLogDatei->setText(Q("Import aus LogDatei"));
  cmdImportAusLogDatei->setToolTip(
      Q("Durchsucht die Logdatei nach Datensätze und importiert diese in die HS Datei."));
  // Sits at the column's foot: 540 twips above its bottom and 435 high, which leaves 105 twips
  // below it.
  cmdEnde = Control<QPushButton>(Frame9, "cmdEnde", kSpalteRand, hoehe - 540,
                                 kSpalteBreite - 2 * kSpalteRand, 435);
  cmdEnde->setText(Q("Master &beenden"));
}

void frmZuvereDirere::CreateRunSwitches() {
  const std::array<LaufSchalter, 4>& liste = LaufSchalterListe();
  // Chk_MESZ stands last on the frame (shown in the developer view only); beside the boxes
  // the two numbers with their captions above them.
  const int zeilen[] = {1050, 240, 510, 780};
  for (size_t i = 0; i < liste.size(); ++i) {
    auto* box = Control<QCheckBox>(Frame13, liste[i].box, 120, zeilen[i], 2700, 255);
    box->setText(Q(liste[i].caption));
  }
  // Schalter finds each box by name in Frame13, so the loop above must already have created it.
  Chk_MESZ = Schalter(0);
  Chk_Uhrzeitsetzen = Schalter(1);
  chkOnline = Schalter(2);
  chkQuelm_MBusLesen = Schalter(3);
  Chk_MESZ->hide();
  Chk_MESZ->setToolTip(Q("Nicht anhaken: die Datensammler bekommen sonst Sommerzeit"));
  Beschriftung(Frame13, "Max Datensätze : ", 2880, 240, 1860);
  Text3 = Control<QLineEdit>(Frame13, "Text3", 2880, 495, 1860, 285);
  Beschriftung(Frame13, "Anzahl Durchläufe : ", 2880, 795, 1860);
  Text4[2] = Control<QLineEdit>(Frame13, "Text4(2)", 2880, 1050, 1860, 285);
}

QCheckBox* frmZuvereDirere::Schalter(size_t index) const {
  // Returns null if no box of that name exists in Frame13.
  return Frame13->findChild<QCheckBox*>(LaufSchalterListe()[index].box);
}

void frmZuvereDirere::CreateMenus() {
  auto menu = [this](const char* name, const char* text) {
    // Each entry is an action placed directly in the menu bar, with no drop-down menu.
    QAction* action = menuBar()->addAction(Q(text));
    action->setObjectName(name);
    return action;
  };
  mnuEinstellungen = menu("mnuEinstellungen", "&Einstellungen");
  // Hidden, yet Connect still wires it, so triggering it in code still runs its handler.
  mnuEinstellungen->setVisible(false);
  mnuImport = menu("mnuImport", "&Import");
  mnuUpdate = menu("mnuUpdate", "Update");
  mnuMaileinstellungen = menu("mnuMaileinstellungen", "Mail Einstellungen");
  mnuTblZStaende = menu("mnuTblZStaende", "Tabelle Zählestände");
  mnuTolvCfg = menu("mnuTolvCfg", "Tolv cfg");
  mnuRohdatenPruefen = menu("mnuRohdatenPruefen", "Rohdaten Prüfen");
  mnuVBZListeBerechnen = menu("mnuVBZListeBerechnen", "VBZ Liste berechnen");
}

void frmZuvereDirere::PlacePanels() {
  // Fills the shared struct the meter list and counter-file panels work with; MSFlexGrid4 points
  // to a member grid of the window, not to a child widget.
  steuerung.MSFlexGrid1 = MSFlexGrid1;
  steuerung.MSFlexGrid8 = MSFlexGrid8;
  steuerung.Check2 = Check2;
  steuerung.Text13 = Text13;
  steuerung.lbstatus = lbstatus;
  steuerung.MSFlexGrid4 = &MSFlexGrid4_;
  steuerung.ProgressBar1 = ProgressBar1;
  steuerung.Frame12 = Frame12;
  steuerung.AktTolvZeile = &AktTolvZeile;

  auto* ruecksetzen = new ZaehlerDateienRuecksetzTasten(Frame12, steuerung);
  ruecksetzen->move(Px(6840), Px(600));
  auto* umwandeln = new ZaehlerDateienUmwandelnTasten(Frame12, steuerung);
  umwandeln->move(Px(6840), Px(1860));
  // Kept as a member because Frame18 and the meter list use its buttons and status label below.
  ausRohdaten = new ZaehlerDateienAusRohdatenTasten(Frame12, steuerung);
  ausRohdaten->move(Px(9600), Px(600));
  ausRohdaten->Grid1 = Grid1;
  frame17 = new Frame17(Frame12, steuerung);
  frame17->hide();
  // Its opener sits beside the box "Zählerstände eintragen", clear of the panel's caption.
  frame17->cmdNeueImpulswertigkeit->setGeometry(Px(12360), Px(2700), Px(2160), Px(375));

  frame18 = new Frame18(Hauptflaeche);
  frame18->setAutoFillBackground(true);
  frame18->hide();
  // Frame18 works on the window's own status label, collector grid and log, and on two buttons of
  // ausRohdaten, which must therefore exist first.
  frame18->lbstatus = lbstatus;
  frame18->Frame6 = Frame6;
  frame18->MSFlexGrid1 = MSFlexGrid1;
  frame18->Grid1 = Grid1;
  frame18->Frame9_cmdRBEintragenAbbrechen = ausRohdaten->cmdRBEintragenAbbrechen;
  frame18->Frame9_cmdRB6DateienerzeugenAlle = ausRohdaten->cmdRB6DateienerzeugenAlle;

  frame23 = new Frame23(Hauptflaeche, AktTolvZeile, *lbStatus_);
  // Set to the lower panels' top, the same place the other lower panels use.
  frame23->Oben = kUntenOben;
  frame23->hide();

  // The single-collector panel works on the window's collector grid, log and status label.
  Frame2Umgebung umgebung;
  umgebung.AktTolvZeile = &AktTolvZeile;
  umgebung.MSFlexGrid1 = MSFlexGrid1;
  umgebung.Grid1 = Grid1;
  umgebung.lbstatus = lbStatus_.get();
  umgebung.Frame1 = Frame1;
  umgebung.Frame4 = Frame4;
  umgebung.Frame6 = Frame6;
  umgebung.MitUhrzeitSetzen = &MitUhrzeitSetzen;
  umgebung.MaxDatensaetzeProLauf = &zyklus.MaxDatensaetzeProLauf;
  // Reads Label3(7) only when frame6 has that entry; otherwise Label3_7 keeps its default.
  if (frame6 != nullptr && frame6->Label3.count(7) > 0) umgebung.Label3_7 = frame6->Label3[7];
  auto* frame2 = new orvo::Frame2(Hauptflaeche, umgebung);
  frame2->setGeometry(Px(0), Px(kUntenOben), Px(kUntenBreite), Px(kUntenHoehe));
  frame2->setAutoFillBackground(true);
  frame2->hide();
  Frame2 = frame2;
  MSFlexGrid6 = frame2->MSFlexGrid6;
  Text12 = frame2->Text12;
  // frame2 is the receiver, so the connection ends when frame2 is destroyed.
  connect(cmdSlaveInfoEinAus, &QPushButton::clicked, frame2,
          [frame2] { frame2->cmdSlaveInfoEinAus_Click(); });

  // The meter list panel: its opener in the button column, its sheet for the counter-file
  // panels, the log grid and readings switch for its re-fetch, its date fields' picker.
  zaehlerliste->Grid1 = Grid1;
  zaehlerliste->chkImportZStand = frame18->chkImportZStand;
  zaehlerliste->lbStatusEinlesen = ausRohdaten->lbStatusEinlesen;
  // Passes a copy of the record, so the caller's record is left unchanged whatever the display
  // routine does to it.
  steuerung.ZaehlerInfoAnzeigen = [](const TolvTyp& record, ui::FlexGrid& grid) {
    TolvTyp kopie = record;
    ADO_ZaehlerInfoAnzeigen(kopie, grid);
  };
  connect(Frame9->findChild<QPushButton*>("cmdZaehlerListeTolv"), &QPushButton::clicked,
          zaehlerliste, [this] { zaehlerliste->cmdZaehlerListeTolv_Click(); });
  DatumsfeldAnbinden(zaehlerliste->Text9, false);
  // Text13 and Text15(2) are registered with nurDatum true, the other fields with false.
  DatumsfeldAnbinden(Text13, true);

  DatumsfeldAnbinden(frame25->Text20, false);
  DatumsfeldAnbinden(frame18->Text22[0], false);
  DatumsfeldAnbinden(frame18->Text22[1], false);
  DatumsfeldAnbinden(frame17->Text15[2], true);
}

// A null field is skipped. Registering the same field again only overwrites its flag in the map.
void frmZuvereDirere::DatumsfeldAnbinden(QLineEdit* feld, bool nurDatum) {
  if (feld == nullptr) return;
  datumsfelder_[feld] = nurDatum;
  feld->installEventFilter(this);
}

// Only a double click on a registered date field is taken. Returning true stops the field's own
// double-click handling; every other event goes on to QMainWindow.
bool frmZuvereDirere::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    auto feld = datumsfelder_.find(watched);
    if (feld != datumsfelder_.end()) {
      Datumsfeld_DblClick(*static_cast<QLineEdit*>(watched), feld->second);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmZuvereDirere::Connect() {
  connect(MSFlexGrid1, &ui::FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
  connect(Grid1, &ui::FlexGrid::DblClick, this, [this] { Grid1_DblClick(); });
  // toggled also fires on setChecked from code, so restoring a switch's state runs its handler
  // too.
  connect(Chk_MESZ, &QCheckBox::toggled, this, [this] { Chk_MESZ_Click(); });
  connect(Chk_Uhrzeitsetzen, &QCheckBox::toggled, this, [this] { Chk_Uhrzeitsetzen_Click(); });
  connect(chkOnline, &QCheckBox::toggled, this, [this] { chkOnline_Click(); });
  connect(chkQuelm_MBusLesen, &QCheckBox::toggled, this, [this] { chkQuelm_MBusLesen_Click(); });
  connect(cmdTimer1Stop, &QPushButton::clicked, this, [this] { cmdTimer1Stop_Click(); });
  connect(cmdTimer2Stop, &QPushButton::clicked, this, [this] { cmdTimer2Stop_Click(); });
  connect(cmdEinstellungen, &QPushButton::clicked, this, [this] { cmdEinstellungen_Click(); });
  connect(cmdMailEinstellungen, &QPushButton::clicked, this,
          [this] { cmdMailEinstellungen_Click(); });
  connect(cmdVBZBerechnen, &QPushButton::clicked, this, [this] { cmdVBZBerechnen_Click(); });
  connect(cmdAufKleberDrucken, &QPushButton::clicked, this,
          [this] { cmdAufKleberDrucken_Click(); });
  connect(cmdEnde, &QPushButton::clicked, this, [this] { cmdEnde_Click(); });
  connect(cmdLogEinAus, &QPushButton::clicked, this, [this] { cmdLogEinAus_Click(); });
  connect(cmdMBusImport, &QPushButton::clicked, this, [this] { cmdMBusImport_Click(); });
  connect(Text3, &QLineEdit::textChanged, this, [this] { Text3_Change(); });
  connect(Text4[2], &QLineEdit::textChanged, this, [this] { Text4_Change(2); });
  // activated fires only on a choice made in the box itself; if Combo1Click is unset, nothing
  // happens.
  connect(Combo1, &QComboBox::activated, this, [this] {
    if (Combo1Click) Combo1Click();
  });
  connect(mnuEinstellungen, &QAction::triggered, this, [this] { mnuEinstellungen_Click(); });
  connect(mnuImport, &QAction::triggered, this, [this] { mnuImport_Click(); });
  connect(mnuUpdate, &QAction::triggered, this, [this] { mnuUpdate_Click(); });
  connect(mnuMaileinstellungen, &QAction::triggered, this,
          [this] { mnuMaileinstellungen_Click(); });
  connect(mnuTblZStaende, &QAction::triggered, this, [this] { mnuTblZStaende_Click(); });
  connect(mnuTolvCfg, &QAction::triggered, this, [this] { mnuTolvCfg_Click(); });
  connect(mnuRohdatenPruefen, &QAction::triggered, this, [this] { mnuRohdatenPruefen_Click(); });
  connect(mnuVBZListeBerechnen, &QAction::triggered, this,
          [this] { mnuVBZListeBerechnen_Click(); });
}

void frmZuvereDirere::closeEvent(QCloseEvent* event) {
  // Form_Unload sets cancel to a nonzero value to keep the window open; the close event is then
  // ignored.
  int16_t cancel = 0;
  Form_Unload(cancel);
  if (cancel != 0) {
    event->ignore();
  } else {
    event->accept();
  }
}

void frmZuvereDirere::resizeEvent(QResizeEvent* event) {
  // The base class handles the resize first, so Form_Resize already sees the new size.
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

}  // namespace orvo
