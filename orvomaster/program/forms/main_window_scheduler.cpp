// The scheduler tick of the main window: Timer2's handler hands the tick the window's fields,
// controls and operations.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/label_status.h"
#include "orvomaster/devices/online_pass.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/mbus/station_read_job.h"
#include "orvomaster/program/forms/export_mail_panel.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

// Each tick builds a fresh ZeitplanFenster over references to the schedule fields, Grid1 and the
// status label. orvo::Timer2_Timer then decides which of the callbacks to run. Frame7 is cast to
// orvo::Frame7 without a check. Check3 and Text10 index with at(), which throws on an index out of
// range.
void frmZuvereDirere::Timer2_Timer() {
  auto* einstellungen = static_cast<orvo::Frame7*>(Frame7);
  ZeitplanFenster f(zeitplan, TmNextStart, StartInfoText, TmNextMBus, EndeBatchPfad, zyklus, *Grid1,
                    *lbStatus_);
  f.Online = [this] { return chkOnline->isChecked(); };
  f.QuelmMBusLesen = [this] { return chkQuelm_MBusLesen->isChecked(); };
  f.Check3 = [einstellungen](int i) { return einstellungen->Check3.at(i)->isChecked(); };
  f.Text10 = [einstellungen](int i) { return einstellungen->Text10.at(i)->text().toStdString(); };
  f.Text10Setzen = [einstellungen](int i, const std::string& text) {
    einstellungen->Text10.at(i)->setText(QString::fromStdString(text));
  };
  f.OnlinePass = [this] {
    LinkHost& host = frmVerbindung();
    HolenAktV3(host.Comm1(), host.Winsock1(), TolvListe, *lbStatus_, *Grid1);
  };
  f.ZStaendeVerbinden = [this] {
    if (frame18 != nullptr) frame18->Connect_ADO_ZStande();
  };
  // Moves to row 1 first, when the grid has data rows, so the cycle walks from the top. It skips
  // the DatenholenFrei gate of the start buttons.
  f.Datenholen = [this] {
    if (MSFlexGrid1->Rows() > 1) MSFlexGrid1->SetRow(1);
    Datenholen d = DatenholenAusgabe();
    ZyklusFenster fenster = ZyklusFensterWerte();
    orvo::cmdASCIIDatenholenAlle(d, fenster, zyklus);
  };
  // Replans from the current choice and time fields, as a click on the option button would.
  f.LeseplanNeu = [this] { Option1_Click(AutostartWahl); };
  // Needs at least one data row below the header. It scrolls row 1 to the top and runs the grid's
  // click handler to make it current.
  f.ErsteZeileWaehlen = [this] {
    if (MSFlexGrid1->Rows() < 2) return;
    MSFlexGrid1->SetRow(1);
    int32_t zeile = 1;
    FlexGridTopRowSetzen(*MSFlexGrid1, zeile);
    MSFlexGrid1_Click();
  };
  f.DateiListeNeu = [einstellungen] { einstellungen->File1Aktualisieren(); };
  f.StationLesen = [this](TolvTyp& station) {
    LinkHost& host = frmVerbindung();
    Quelm_MBus_LetzteAuslesungStation(rohdaten, host.Winsock1(), host.Comm1(), station, *lbStatus_);
  };
  orvo::Timer2_Timer(f);
}

}  // namespace orvo
