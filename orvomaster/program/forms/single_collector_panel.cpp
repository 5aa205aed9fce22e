/*
 * Builds Frame2, a group box of buttons, position boxes and grids placed in twips through Px, and
 * runs the single-collector actions behind them. Each click handler except the grid click and Stop
 * wraps its body in Abgesichert. Abgesichert turns a raised VbError or std::exception into a line
 * that is both logged and shown. The handlers reach the collector through Datensatz, which indexes
 * TolvListe by the window's selected row, and reach the link through frmVerbindung's Comm1 and
 * Winsock1. Connect/Close and Read All/Stop each share one place and swap visibility, and
 * AbbruchAlle is the flag that Stop sets.
 */
#include "orvomaster/program/forms/single_collector_panel.h"

#include <QtGui/QFont>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>

#include "orvomaster/acquisition/collector_kind_tests.h"
#include "orvomaster/acquisition/collector_positions.h"
#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/logger_readout.h"
#include "orvomaster/acquisition/memory_day_files.h"
#include "orvomaster/acquisition/memory_file_grids.h"
#include "orvomaster/acquisition/slave_info_by_family.h"
#include "orvomaster/acquisition/slave_info_display.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/station_readout.h"
#include "orvomaster/acquisition/station_readout_lines.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/devices/station_link.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/forms/memory_file_fields.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// A clock difference (PC minus device) above this many seconds marks a wrong device clock.
constexpr int32_t kUhrGrenze = 9000;

QPushButton* Taste(QWidget* parent, const char* name, const char* text, int left, int top,
                   int width = 1455) {
  // Every button is 375 high. Width defaults to 1455, and all sizes are in twips and go through
  // Px.
  auto* taste = new QPushButton(QString::fromUtf8(text), parent);
  taste->setObjectName(name);
  taste->setGeometry(Px(left), Px(top), Px(width), Px(375));
  return taste;
}

platform::ui::FlexGrid* Gitter(QWidget* parent, const char* name, int left, int top, int width,
                               int height) {
  auto* grid = new platform::ui::FlexGrid(parent);
  grid->setObjectName(name);
  grid->setGeometry(Px(left), Px(top), Px(width), Px(height));
  return grid;
}

// Whether a link result means an open link: Empty (a link kept) or the number 0; an error
// text is a failure.
bool IstNull(const vb::Variant& rc) {
  // Example: Empty or 0 count as an open link. A code of 5 does not, and neither does a text such
  // as "Timeout", which fails IsNumeric.
  return rc.IsEmpty() || (vb::IsNumeric(rc) && vb::CDbl(rc) == 0);
}

// The whole-number value of a position box, as VB passes Val of a text to a Long.
int32_t Zahl(const QLineEdit& box) {
  // Example: "120abc" gives 120 through Val, and an empty box gives 0.
  return vb::CLng(vb::Variant(vb::Val(box.text().toStdString())));
}

}  // namespace

Frame2::Frame2(QWidget* parent, Frame2Umgebung umgebung)
    : QGroupBox("Frame2 Slaveinfo", parent), umgebung_(umgebung) {
  setObjectName("Frame2");
  // After this and the next line, Grid1 and lbstatus are never null. The handlers rely on that
  // when they dereference them without a check, while the other members of umgebung_ are checked
  // at each use.
  if (umgebung_.Grid1 == nullptr) {
    umgebung_.Grid1 = new platform::ui::FlexGrid(this);
    umgebung_.Grid1->hide();
  }
  if (umgebung_.lbstatus == nullptr) umgebung_.lbstatus = &eigenerStatus_;
  resize(Px(12900), Px(4695));  // the main window's lower panels' place
  Frame3 = new QGroupBox(this);
  Frame3->setObjectName("Frame3");
  Frame3->setGeometry(Px(120), Px(240), Px(1695), Px(1140));
  cmdTolvConnect = Taste(Frame3, "cmdTolvConnect", "Connect", 120, 240);
  // Close takes the same place as Connect and starts hidden. The handlers swap the two, so one of
  // them shows at a time.
  cmdTolvClose = Taste(Frame3, "cmdTolvClose", "Close", 120, 240);
  cmdTolvClose->hide();
  cmd_Tolv_ReadSlaveinfo = Taste(Frame3, "cmd_Tolv_ReadSlaveinfo", "Read SlaveInfo", 120, 660);

  cmdEineHS_DateiLesen = Taste(this, "cmdEineHS_DateiLesen", "HS Datei lesen", 120, 1500, 1695);
  cmdEineHS_DateiLesen->setToolTip(QString::fromUtf8(
      "Daten auslesen ab Pos bis Pos. Es kann die maximale Speichergröße eingegeben werden."));
  const std::array<const char*, 3> beschriftung{"von : ", "bis : ", "HS Nr : "};
  // Box 0 starts with the text "Text12", which cmdSlaveInfoEinAus_Click tests to decide whether to
  // fill the boxes from the memory-file grid.
  const std::array<const char*, 3> entwurf{"Text12", "Text12", "T12 2"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(beschriftung[i], this);
    label->setObjectName(QString("Label12(%1)").arg(i));
    // Rows are 390 twips apart: tops at 1980, 2370 and 2760.
    label->setGeometry(Px(120), Px(1980 + i * 390), Px(720), Px(315));
    Text12[i] = new QLineEdit(entwurf[i], this);
    Text12[i]->setObjectName(QString("Text12(%1)").arg(i));
    Text12[i]->setGeometry(Px(840), Px(1980 + i * 390), Px(975), Px(315));
  }
  cmdReadSpeicher = Taste(this, "cmdReadSpeicher", "Read All", 120, 3240, 1695);
  // Stop shares the place of Read All and starts hidden. cmdReadSpeicher_Click swaps them while it
  // runs.
  cmdStoppReadAll = Taste(this, "cmdStoppReadAll", "Stop", 120, 3240, 1695);
  cmdStoppReadAll->hide();
  // The progress of "Read All" ("Lese n von m" and a date and time) in the free column on the
  // right, beside the memory-file grid, where its two lines have room.
  Label4_0 = new QLabel(this);
  Label4_0->setObjectName("Label4(0)");
  Label4_0->setGeometry(Px(10200), Px(3240), Px(2580), Px(840));
  Label4_0->setWordWrap(true);

  // The panel stands in the main window's lower area (4695 twips high): the slave-information
  // grids above, the memory-file grid below them.
  MSFlexGrid2 = Gitter(this, "MSFlexGrid2", 1920, 240, 4200, 2415);
  MSFlexGrid6 = Gitter(this, "MSFlexGrid6", 1920, 2760, 8160, 1815);
  cmdZaehlerilsteVonBisTm =
      Taste(this, "cmdZaehlerilsteVonBisTm", "ZaehlerlisteVonBisTm", 120, 3690, 1770);
  // The caption is longer than the buttons of the column: a smaller font shows it whole.
  QFont klein = cmdZaehlerilsteVonBisTm->font();
  // The font is 80 percent of the button's default point size.
  klein.setPointSizeF(klein.pointSizeF() * 0.8);
  cmdZaehlerilsteVonBisTm->setFont(klein);
  Frame5 = new QGroupBox("Slaveinfo", this);
  Frame5->setObjectName("Frame5");
  Frame5->setGeometry(Px(6240), Px(240), Px(3840), Px(2415));
  MSFlexGrid3 = Gitter(Frame5, "MSFlexGrid3", 120, 300, 3600, 1995);

  connect(cmdTolvConnect, &QPushButton::clicked, this, [this] { cmdTolvConnect_Click(); });
  connect(cmdTolvClose, &QPushButton::clicked, this, [this] { cmdTolvClose_Click(); });
  connect(cmd_Tolv_ReadSlaveinfo, &QPushButton::clicked, this,
          [this] { cmd_Tolv_ReadSlaveinfo_Click(); });
  connect(cmdEineHS_DateiLesen, &QPushButton::clicked, this,
          [this] { cmdEineHS_DateiLesen_Click(); });
  connect(cmdReadSpeicher, &QPushButton::clicked, this, [this] { cmdReadSpeicher_Click(); });
  connect(cmdStoppReadAll, &QPushButton::clicked, this, [this] { cmdStoppReadAll_Click(); });
  connect(MSFlexGrid6, &platform::ui::FlexGrid::Click, this, [this] { MSFlexGrid6_Click(); });
}

// A VbError supplies its Description and any other std::exception its what(). Other exception
// types are not caught here. The override cursor is restored, and then "Fehler in <name> : <text>"
// goes both to the daily log and to the status label.
void Frame2::Abgesichert(const char* name, const std::function<void()>& handler) {
  std::string text;
  try {
    handler();
    return;
  } catch (const vb::VbError& e) {
    text = e.Description();
  } catch (const std::exception& e) {
    text = e.what();
  }
  QGuiApplication::restoreOverrideCursor();
  const std::string zeile = std::string("Fehler in ") + name + " : " + text;
  LogSchreiben(zeile);
  Status(zeile);
}

TolvTyp& Frame2::Datensatz() {
  // With no selected-row pointer, the row counts as -1. Both that case and a row outside TolvListe
  // raise VB error 9 before any index is used.
  const int32_t zeile = umgebung_.AktTolvZeile != nullptr ? *umgebung_.AktTolvZeile : -1;
  if (zeile < 0 || zeile >= static_cast<int32_t>(TolvListe.size())) vb::Raise(9);
  return TolvListe[static_cast<size_t>(zeile)];
}

void Frame2::Status(const std::string& text) { umgebung_.lbstatus->SetCaption(text); }

void Frame2::Bildschirmzeile(const std::string& text) {
  GridReadoutLines(*umgebung_.Grid1).Insert(ReadoutLineStart() + text);
}

void Frame2::SetLabel3_7(const std::string& text) {
  // The label is optional and is left alone when the window gives none.
  if (umgebung_.Label3_7 != nullptr) umgebung_.Label3_7->setText(QString::fromStdString(text));
}

void Frame2::cmdTolvConnect_Click() {
  Abgesichert("cmdTolvConnect_Click", [this] {
    TolvTyp& record = Datensatz();
    LinkHost& host = frmVerbindung();
    LogSchreibenAdmin("cmdTolvConnect_Click");
    const vb::Variant rc =
        Quelm_Connect(host.Winsock1(), host.Comm1(), record, *umgebung_.lbstatus, false);
    // After a failed connect the buttons still swap to Close, and no slave information is read.
    if (!IstNull(rc)) {
      LogSchreibenAdmin("FEHLER Quelm_Alle_Connect rc = " + vb::CStr(rc) + "  " + LetzterFehler);
      cmdTolvClose->show();
      cmdTolvConnect->hide();
      return;
    }
    LogSchreibenAdmin("Alle_GetSlaveInfo");
    int16_t link_kind = -1;
    const int32_t info = Tolv_GetSlaveInfo(host.Comm1(), host.Winsock1(), record, *umgebung_.Grid1,
                                           *umgebung_.lbstatus, link_kind);
    // On a slave-info failure the buttons are not swapped, and Frame1 keeps its state.
    if (info != 0) {
      LogSchreibenAdmin("FEHLER cmd_Tolv_ReadSlaveinfo_Click rc = " + std::to_string(info) + "  " +
                        LetzterFehler);
      return;
    }
    cmdTolvClose->show();
    cmdTolvConnect->hide();
    LogSchreibenAdmin("cmd_Tolv_ReadSlaveinfo_Click");
    // The slave information is read again through this handler, which fills the panel's grids. It
    // has its own Abgesichert, so its errors are logged under its own name and Frame1 is still
    // disabled afterwards.
    cmd_Tolv_ReadSlaveinfo_Click();
    if (umgebung_.Frame1 != nullptr) umgebung_.Frame1->setEnabled(false);
  });
}

void Frame2::cmdTolvClose_Click() {
  Abgesichert("cmdTolvClose_Click", [this] {
    LinkHost& host = frmVerbindung();
    // Frame1 is enabled again and the buttons swap back only after Quelm_Close returns. When
    // Quelm_Close throws, the panel keeps its connected look.
    Quelm_Close(host.Winsock1(), host.Comm1(), Datensatz(), *umgebung_.lbstatus);
    if (umgebung_.Frame1 != nullptr) umgebung_.Frame1->setEnabled(true);
    cmdTolvClose->hide();
    cmdTolvConnect->show();
  });
}

void Frame2::cmd_Tolv_ReadSlaveinfo_Click() {
  Abgesichert("cmd_Tolv_ReadSlaveinfo_Click", [this] {
    TolvTyp& record = Datensatz();
    LinkHost& host = frmVerbindung();
    Sanduhr sanduhr;
    SetLabel3_7("Lese Slave-Info " + record.iername);
    int16_t link_kind = -1;
    const int32_t rc = Tolv_GetSlaveInfo(host.Comm1(), host.Winsock1(), record, *umgebung_.Grid1,
                                         *umgebung_.lbstatus, link_kind);
    QWidget& form = *window();
    // On a read error, the general view is still drawn from the record as it stands. The error
    // goes to the screen log, the daily log and Label3(7).
    if (rc != 0) {
      const std::string code = std::to_string(rc) + " " + LetzterFehler;
      Bildschirmzeile("Peak Lesen : Fehler Slaveinfo lesen  rc=" + code);
      LogSchreiben("Peak Lesen : Fehler Slaveinfo lesen rc=" + code);
      Tolv_SlaveinfoAnzeigenAllgemein(form, record, *MSFlexGrid2);
      SetLabel3_7("FEHLER Lese Slave-Info " + record.iername + " rc = " + std::to_string(rc));
    } else {
      SetLabel3_7("Slave-Info gelesen " + record.iername);
      std::string knoten;
      // The node address comes from the collector grid's selected row, which is read apart from
      // AktTolvZeile. With no grid or a row outside TolvListe, the line starts without an address.
      if (umgebung_.MSFlexGrid1 != nullptr) {
        const int32_t zeile = umgebung_.MSFlexGrid1->Row();
        if (zeile >= 0 && zeile < static_cast<int32_t>(TolvListe.size())) {
          knoten = TolvListe[static_cast<size_t>(zeile)].KNOTENADR.str();
        }
      }
      Bildschirmzeile(knoten + "Slave Info Ok");
      Tolv_SlaveinfoAnzeigenAllgemein(form, record, *MSFlexGrid2);
      // Stations list their memory files in MSFlexGrid6 and get MSFlexGrid2's columns fitted.
      // Other collectors show their memory positions in MSFlexGrid3.
      if (ShowsAsStation(record)) {
        Quelm_HS_DateienAnzeigen(record, *MSFlexGrid6);
        int32_t breite = 0;
        FlexGridSpaltenBreiteAnpassen(form, *MSFlexGrid2, breite, 0);
      } else {
        Tolv_SpeicherposAnzeigen(form, record, *MSFlexGrid3);
      }
      // Example: a TimeDiff of 9001 seconds is logged as a wrong clock, while exactly 9000 is not.
      if (record.TimeDiff > kUhrGrenze) {
        const std::string zeile = "Fehlerhafte Uhrzeit im " + record.iername;
        LogSchreiben(zeile);
        Bildschirmzeile(zeile);
      }
    }
    // The screen log's columns are fitted on both paths, after an error too.
    int32_t breite = 0;
    FlexGridSpaltenBreiteAnpassen(form, *umgebung_.Grid1, breite, 0);
  });
}

void Frame2::cmdEineHS_DateiLesen_Click() {
  Abgesichert("cmdEineHS_DateiLesen_Click", [this] {
    // The log frame is hidden and the panel shown before any check, so the panel stays visible
    // even when the read is refused.
    if (umgebung_.Frame4 != nullptr) umgebung_.Frame4->hide();
    show();
    TolvTyp& record = Datensatz();
    // The check ignores case: "ok" and "Connect OK" both pass. Any status without OK stops the
    // read with a message.
    if (vb::UCase(record.Status.str()).find("OK") == std::string::npos) {
      platform::ui::MsgBox("Kein Connect");
      return;
    }
    LinkHost& host = frmVerbindung();
    GridReadoutLines lines(*umgebung_.Grid1);
    if (ReadsAsStation(record)) {
      // Grid row r selects memory file r - 1, so row 1 is file 0. CheckedIndex bounds the index
      // against kMaxHSDateiNr.
      const int32_t datei = CheckedIndex(MSFlexGrid6->Row() - 1, kMaxHSDateiNr);
      int32_t nr = record.HS_Datei[static_cast<size_t>(datei)].HS_Nr;
      // nr appears only in the question text. The fetch itself gets the index datei.
      if (nr == 0) nr = 4;
      const double von = vb::Val(Text12[0]->text().toStdString());
      const std::string frage = "Soll das Datenholen für das Tolv " + record.iername +
                                " für DateiNr " + std::to_string(nr) + "  ab Speicherplatz " +
                                vb::CStr(vb::Variant(von)) + " gestartet werden?";
      if (platform::ui::MsgBox(frage, platform::ui::vbYesNo) != platform::ui::vbYes) return;
      // The clock switch is copied into a local here, so this fetch cannot change the window's
      // value.
      int32_t uhr = umgebung_.MitUhrzeitSetzen != nullptr ? *umgebung_.MitUhrzeitSetzen : 0;
      int32_t eigeneGrenze = 0;
      // When the window gives no record limit, a local zero takes its place. When it does, the
      // fetch works on the window's own value.
      int32_t& grenze = umgebung_.MaxDatensaetzeProLauf != nullptr
                            ? *umgebung_.MaxDatensaetzeProLauf
                            : eigeneGrenze;
      const int32_t rc =
          Quelm_DatenholenAlleDateienAusHS(host.Winsock1(), host.Comm1(), record,
                                           *umgebung_.lbstatus, lines, uhr, grenze, datei, von);
      Status("Quelm_DatenholenAlleDateienAusHS beendet rc = " + std::to_string(rc));
      return;
    }
    const std::string von = Text12[0]->text().toStdString();
    const std::string bis = Text12[1]->text().toStdString();
    const std::string frage = "Soll das Datenholen für das Tolv " + record.iername +
                              " Von = " + von + " Bis = " + bis + " gestartet werden?";
    if (platform::ui::MsgBox(frage, platform::ui::vbYesNo) != platform::ui::vbYes) return;
    LogSchreiben(record.iername + " Starte Datenholen von " + von + " bis " + bis);
    cmdEineHS_DateiLesen->hide();
    // The last read time is zeroed, and AbbruchAlle is cleared so that a value left by an earlier
    // Stop is gone at the start.
    AktTolv.PeakLastReadTm = 0;
    AbbruchAlle.clear();
    int32_t eigeneUhr = 0;
    int32_t& uhr = umgebung_.MitUhrzeitSetzen != nullptr ? *umgebung_.MitUhrzeitSetzen : eigeneUhr;
    // The button is shown again on both the normal and the thrown path. The rethrow lets
    // Abgesichert log the error.
    try {
      // The positions go in as whole numbers through Zahl. For a logger, file 0's HS_AnzDaten is
      // passed whatever file is selected.
      Tolv_DatenholenAusHS(host.Winsock1(), host.Comm1(), record, *umgebung_.lbstatus, lines, uhr,
                           record.HS_Datei[0].HS_AnzDaten, Zahl(*Text12[0]), Zahl(*Text12[1]),
                           true);
    } catch (...) {
      cmdEineHS_DateiLesen->show();
      throw;
    }
    cmdEineHS_DateiLesen->show();
  });
}

void Frame2::cmdSlaveInfoEinAus_Click() {
  Abgesichert("cmdSlaveInfoEinAus_Click", [this] {
    if (umgebung_.Frame4 != nullptr) umgebung_.Frame4->hide();
    if (umgebung_.Frame6 != nullptr) umgebung_.Frame6->hide();
    // The move and the title happen before the toggle, whether the panel is then hidden or shown.
    move(0, y());
    setTitle("Slaveinfo");
    if (!isHidden()) {
      hide();
      return;
    }
    Tolv_SlaveinfoAnzeigenAllgemein(*window(), Datensatz(), *MSFlexGrid2);
    show();
    // The boxes are filled from the memory-file grid only while box 0 still holds its start text,
    // so values set earlier are kept.
    if (Text12[0]->text() == "Text12") MSFlexGrid6_Click();
  });
}

void Frame2::MSFlexGrid6_Click() {
  // Fills Text12 from MSFlexGrid6's current row using AktTolv, not the record that Datensatz
  // returns. It is not wrapped in Abgesichert.
  PositionsfelderFuellen(*MSFlexGrid6, MSFlexGrid6->Row(), AktTolv, Text12);
}

void Frame2::cmdReadSpeicher_Click() {
  Abgesichert("cmdReadSpeicher_Click", [this] {
    // The flag is cleared and the buttons swapped first. DoEvents lets the swap show before the
    // read starts.
    AbbruchAlle.clear();
    cmdReadSpeicher->hide();
    cmdStoppReadAll->show();
    platform::ui::DoEvents();
    try {
      // The read works on AktTolv, which takes a copy made from the selected record.
      AktTolv = ReadAllWorkingCopy(Datensatz());
      LinkHost& host = frmVerbindung();
      ReadAllIntoDayFiles(host.Comm1(), host.Winsock1(), AktTolv, [this](const std::string& text) {
        Label4_0->setText(QString::fromStdString(text));
      });
    } catch (...) {
      // Stop's handler runs on both paths: it swaps the buttons back and sets AbbruchAlle, which
      // stays set until the next run clears it.
      cmdStoppReadAll_Click();
      throw;
    }
    cmdStoppReadAll_Click();
  });
}

void Frame2::cmdStoppReadAll_Click() {
  // Not wrapped in Abgesichert. It only swaps the buttons and sets the flag, which both read
  // handlers clear again when they start.
  cmdReadSpeicher->show();
  cmdStoppReadAll->hide();
  AbbruchAlle = "Abbrechen";
}

}  // namespace orvo
