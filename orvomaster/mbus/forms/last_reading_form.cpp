/*
 * A form that runs one station's last M-Bus reading as soon as it loads. Form_Load takes the
 * station name from -R, loads the Mandant's paths and settings, and opens the basis and raw-data
 * connections. It then loads the station record into tolv and, when that returns 0, hands tolv and
 * rohdaten to Quelm_MBus_LetzteAuslesungStation. Each status text goes through SetStatus, which
 * also puts a dated line at the top of MSFlexGrid2 as a log. In service mode the form is shown and
 * stays open; otherwise the program ends after the run. The connections are closed in both cases.
 */
#include "orvomaster/mbus/forms/last_reading_form.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <exception>
#include <string>

#include "orvomaster/database/db_settings_file.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/devices/status_label.h"
#include "orvomaster/foundation/command_line.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/installation_lock.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/service_mode.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/mbus/station_link_seam.h"
#include "orvomaster/mbus/station_read_job.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The form's lbStatus as the status label the station job writes to: every caption it sets
// is logged in the form's grid as the label's change event does.
class FormStatus : public StatusLabel {
 public:
  // FormStatus holds only a reference to the form. cmdStartLesen_Click keeps it on its stack for
  // the length of the job.
  explicit FormStatus(frmMBusLetzteAuslesung& form) : form_(form) {}
  // Going through SetStatus means each caption the job sets also becomes a log line in the grid.
  void SetCaption(std::string_view caption) override { form_.SetStatus(std::string(caption)); }
  std::string Caption() const override { return form_.lbStatus->text().toStdString(); }
  void SetBackColor(int32_t color) override { SetOleFarbe(*form_.lbStatus, color); }

 private:
  frmMBusLetzteAuslesung& form_;
};

// Closes a connection and replaces it by a fresh one; errors are ignored.
void Freigeben(platform::db::Connection& connection) {
  try {
    connection.Close();
  } catch (const std::exception&) {
  }
  // Assigning a fresh Connection returns the global to its start state, even when Close threw.
  connection = platform::db::Connection();
}

}  // namespace

frmMBusLetzteAuslesung::frmMBusLetzteAuslesung(QWidget* parent) : QWidget(parent) {
  setObjectName("frmMBusLetzteAuslesung");
  setWindowTitle(Q(caption_));
  resize(Px(9600), Px(6600));
  // The four buttons share top, width and height and differ only in their left edge.
  auto button = [this](const char* name, const char* text, int left) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setGeometry(Px(left), Px(120), Px(1815), Px(420));
    return b;
  };
  cmdConnect = button("cmdConnect", "Connect DB", 120);
  cmdStartLesen = button("cmdStartLesen", "Start lesen", 2040);
  cmdCloseDB = button("cmdCloseDB", "Close DB", 3960);
  cmdEnd = button("cmdEnd", "Schliessen", 7665);
  connect(cmdConnect, &QPushButton::clicked, this, [this] { cmdConnect_Click(); });
  connect(cmdStartLesen, &QPushButton::clicked, this, [this] { cmdStartLesen_Click(); });
  connect(cmdCloseDB, &QPushButton::clicked, this, [this] { cmdCloseDB_Click(); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  // Label1(0) shows the basis server and Label1(1) the raw-data server. cmdConnect_Click colours
  // each one by whether its connection opened.
  for (int i = 0; i < 2; ++i) {
    Label1[i] = new QLabel(this);
    Label1[i]->setObjectName(QString("Label1(%1)").arg(i));
    Label1[i]->setGeometry(Px(120), Px(660 + i * 360), Px(9360), Px(315));
  }
  lbStatus = new QLabel(this);
  lbStatus->setObjectName("lbStatus");
  lbStatus->setGeometry(Px(120), Px(1440), Px(9360), Px(315));
  lbStatus->setFrameShape(QFrame::Panel);
  lbStatus->setFrameShadow(QFrame::Sunken);
  MSFlexGrid2 = new platform::ui::FlexGrid(this);
  MSFlexGrid2->setObjectName("MSFlexGrid2");
  MSFlexGrid2->setGeometry(Px(120), Px(1860), Px(9360), Px(4620));
  // Clicking a log line puts its text back into the status label.
  connect(MSFlexGrid2, &platform::ui::FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
  // The settings grid is only a store: it lies outside the visible area.
  MSFlexGrid1 = new platform::ui::FlexGrid(this);
  MSFlexGrid1->setObjectName("MSFlexGrid1");
  MSFlexGrid1->setGeometry(Px(12000), Px(120), Px(4800), Px(1500));
}

void frmMBusLetzteAuslesung::SetStatus(const std::string& text) {
  // Each status text passes through here, so lbStatus_Change logs each one exactly once.
  lbStatus->setText(Q(text));
  lbStatus_Change();
}

void frmMBusLetzteAuslesung::lbStatus_Change() {
  // The newest line stands on top, directly under the header.
  try {
    // Inserting at row 1 keeps header row 0 in place. The line has two tab-separated cells: the
    // current date and time, and the status text.
    MSFlexGrid2->AddItem(vb::CStr(vb::Variant(vb::Now())) + "\t" + lbStatus->text().toStdString(),
                         1);
  } catch (const std::exception&) {
    // A log line that the grid refuses is left out; the status text stands.
  }
}

void frmMBusLetzteAuslesung::MSFlexGrid2_Click() {
  const int32_t zeile = MSFlexGrid2->Row();
  // A click outside the rows, or on a grid with fewer than two columns, does nothing. Otherwise
  // the row's text becomes the status again, which adds a new log line of its own.
  if (zeile < 0 || zeile >= MSFlexGrid2->Rows() || MSFlexGrid2->Cols() < 2) return;
  SetStatus(MSFlexGrid2->TextMatrix(zeile, 1));
}

void frmMBusLetzteAuslesung::Form_Load() {
  // The command line becomes the first log line.
  SetStatus(" " + Kommandozeile);
  const vb::Variant station = GetCommandParameter("-R");
  const std::string name = station.IsEmpty() ? "" : vb::CStr(station);
  // Without a station name after -R there is nothing to read, so the program ends before any
  // database is opened.
  if (name.empty()) {
    ProgrammBeenden(EndStatus());
    return;
  }
  caption_ = name + " " + caption_;
  setWindowTitle(Q(caption_));
  const bool dienst = ServiceModus();
  // Only in service mode does the grid get its header and column widths and the form get shown.
  // Otherwise the form stays hidden.
  if (dienst) {
    MSFlexGrid2->SetTextMatrix(0, 0, "Datum/Uhrzeit");
    MSFlexGrid2->SetTextMatrix(0, 1, "Text");
    MSFlexGrid2->SetColWidth(0, 1700);
    // Column 1 fills the rest: the grid's width converted to twips, less 1700 for column 0 and a
    // further 120.
    MSFlexGrid2->SetColWidth(1, MSFlexGrid2->width() * platform::ui::kTwipsPerPixel - 1700 - 120);
    show();
  }
  LogSchreiben("AutoStart MBuslesen " + name);
  try {
    // The paths and settings are read first, then both connections are opened.
    MandantLaden();
    cmdConnect_Click();
    SetStatus("Lade Tolv Config");
    // The station's IERNR is looked up by its IERName as a text key, and Val takes the leading
    // number of the found field.
    int32_t iernr = static_cast<int32_t>(
        vb::Val(ADO_GetTabellenFeld(adobasis, "IER", "IERName", vb::Variant(name), "IERNR", "",
                                    /*text_key=*/true)));
    // -1 stands in when ADO_Tolv_GetInfoAll is not set, so that case takes the error branch with
    // rc=-1.
    vb::Variant rc = vb::Variant::Long(-1);
    if (StationLink.ADO_Tolv_GetInfoAll) rc = StationLink.ADO_Tolv_GetInfoAll(tolv, iernr);
    // Empty means that the basis could not be opened: no record was loaded.
    if (!rc.IsEmpty() && vb::CLng(rc) == 0) {
      // The reading starts only when the record loaded with rc 0.
      cmdStartLesen_Click();
    } else {
      const std::string text =
          tolv.iername + " Fehler ADO_Tolv_GetInfoAll rc=" + vb::CStr(rc) + "  " + LetzterFehler;
      LogSchreiben(text);
      SetStatus(text);
    }
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreiben("Fehler in frmMBusLetzteAuslesung_Form_Load : " + LetzterFehler);
  }
  // This is reached on every path after the name check, so the connections are released after an
  // error too.
  cmdCloseDB_Click();
  if (dienst) return;
  LogSchreiben(tolv.iername + " Beende MBus lesen.");
  ProgrammBeenden(EndStatus());
}

void frmMBusLetzteAuslesung::MandantLaden() {
  SetStatus("Init Mandant " + MandantNr);
  KommandozeileAuswerten(MandantNr);
  MandantSuffix = MandantNr;
  BasisDBName = "basis.mdb";
  // The paths are read from orvo.ini in the working folder, for this Mandant.
  IniPfadeLesen(".\\orvo.ini", MandantNr, DBPath, DatenPath);
  // Like every process of the installation, the run holds the shared lock of its database
  // folder, so that no database file is compacted under it.
  TakeSharedInstallationLock(DBPath);
  // DBEinstellungenLaden fills the hidden MSFlexGrid1 with the saved settings, and the form's
  // column widths are then taken from its text.
  if (DBEinstellungenLaden(*MSFlexGrid1)) {
    try {
      FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid1);
    } catch (const std::exception&) {
      // The widths stay as they were.
    }
  } else if (ServiceModus()) {
    // The message box waits for a click, so it is shown only when the form is visible.
    platform::ui::MsgBox("Noch keine Einstellungen gespeichert", platform::ui::vbOKOnly);
  } else {
    // Nobody sees the hidden form: the start notes it and goes on.
    LogSchreiben("Noch keine Einstellungen gespeichert");
  }
}

void frmMBusLetzteAuslesung::cmdConnect_Click() {
  // Each connection is tried even when the other failed. Its label turns green or red, and the
  // status reports the result.
  if (ADO_ConnectBasis()) {
    SetOleFarbe(*Label1[0], kLabelGruen);
    SetStatus("Basis DB geöffnet");
  } else {
    SetOleFarbe(*Label1[0], kLabelRot);
    SetStatus(LetzterFehler);
  }
  if (ADO_ConnectRohdaten("")) {
    SetOleFarbe(*Label1[1], kLabelGruen);
    SetStatus("Rohdaten DB geöffnet");
  } else {
    SetOleFarbe(*Label1[1], kLabelRot);
    SetStatus("Fehler Rohdaten DB Öffnen " + LetzterFehler);
  }
  // The labels' texts are set from DBServer after both attempts, whatever their outcome.
  Label1[0]->setText(Q(DBServer[0]));
  Label1[1]->setText(Q(DBServer[2]));
}

void frmMBusLetzteAuslesung::cmdStartLesen_Click() {
  SetStatus("Starte Auslesen " + tolv.KNOTENADR.str());
  FormStatus status(*this);
  // The job starts only when both link accessors are set. Each call hands out the control the job
  // talks through.
  if (StationLink.Winsock1 && StationLink.Comm1) {
    ergebnis_ = Quelm_MBus_LetzteAuslesungStation(rohdaten, StationLink.Winsock1(),
                                                  StationLink.Comm1(), tolv, status);
  } else {
    ergebnis_ = -1;  // no link controls: as a link that cannot be opened
  }
  // Only a positive result counts as success, and its value is written into the text; a result of
  // 12 gives "… 12 MBus Zähler gelesen.".
  if (ergebnis_ > 0) {
    const std::string text =
        tolv.iername + " " + vb::CStr(vb::Variant::Long(ergebnis_)) + " MBus Zähler gelesen.";
    LogSchreiben(text);
    SetStatus(text);
  } else {
    LogSchreiben(tolv.iername + " Fehler letzte MBusauslesung " + LetzterFehler);
    SetStatus(tolv.iername + " Fehler letzte MBusauslesung : " + LetzterFehler);
  }
}

void frmMBusLetzteAuslesung::cmdCloseDB_Click() {
  // The raw data is released first, then the basis. Each is replaced by a fresh connection, even
  // when its Close throws.
  Freigeben(rohdaten);
  Freigeben(adobasis);
}

// Ends the program with the current end status, in service mode too.
void frmMBusLetzteAuslesung::cmdEnd_Click() { ProgrammBeenden(EndStatus()); }

}  // namespace orvo
