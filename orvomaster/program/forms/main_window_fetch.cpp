// The fetch buttons of the main window: the start and cancel buttons of Frame13, and the
// glue that hands the window's controls to the fetch cycle and the single run.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/counterfiles/forms/counter_files_from_raw_panel.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/devices/label_status.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/maintenance_runs.h"
#include "orvomaster/program/single_run.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

// Builds Frame13's run buttons, the memory-run pair in frame25 and Check5, and wires every click
// to its handler. Each start button shares its rectangle with a cancel button, and the cancel
// buttons begin hidden, so at rest only the start buttons show.
void frmZuvereDirere::DatenholenTastenAnlegen() {
  // Every button made here has the same 2280 by 375 size and belongs to Frame13; only the left and
  // top positions differ.
  auto taste = [this](const char* name, const char* text, int left, int top) {
    auto* t = new QPushButton(QString::fromUtf8(text), Frame13);
    t->setObjectName(name);
    t->setGeometry(Px(left), Px(top), Px(2280), Px(375));
    return t;
  };
  // One row below the run switches: the single run on the left, the cycle on the right. Each
  // cancel button stands where its start button stands: only one of them is shown.
  cmdASCIIDatenholen->setGeometry(Px(120), Px(1410), Px(2280), Px(375));
  // The cycle start sits at left 2460, to the right of cmdASCIIDatenholen at 120. Its cancel
  // button cmdAbbrechenAlle takes the same 2460 place, and cmdASCIIDatenholenAbbrechen takes the
  // 120 place.
  cmdASCIIDatenholenAlle = taste("cmdASCIIDatenholenAlle", "Start Datenholen Alle", 2460, 1410);
  cmdASCIIDatenholenAbbrechen =
      taste("cmdASCIIDatenholenAbbrechen", "Datenholen Abbrechen", 120, 1410);
  cmdAbbrechenAlle = taste("cmdAbbrechenAlle", "Alle Abbrechen", 2460, 1410);
  // Both cancel buttons must start hidden. cmdASCIIDatenholenAbbrechen_Click reads a visible
  // cmdASCIIDatenholenAlle as "no run is going on".
  cmdASCIIDatenholenAbbrechen->hide();
  cmdAbbrechenAlle->hide();
  connect(cmdASCIIDatenholenAlle, &QPushButton::clicked, this,
          [this] { cmdASCIIDatenholenAlle_Click(); });
  connect(cmdASCIIDatenholen, &QPushButton::clicked, this, [this] { cmdASCIIDatenholen_Click(); });
  connect(cmdASCIIDatenholenAbbrechen, &QPushButton::clicked, this,
          [this] { cmdASCIIDatenholenAbbrechen_Click(); });
  connect(cmdAbbrechenAlle, &QPushButton::clicked, this, [this] { cmdAbbrechenAlle_Click(); });

  // The memory run's button and its cancel button share one place below the collector
  // maintenance of Frame25, Check5 beside them.
  frame25->resize(frame25->width(), frame25->height() + Px(420));
  // Both memory-run buttons get the same rectangle at top 2820. That spot lies in the 420 just
  // added to frame25's height.
  auto in25 = [this](const char* name, const char* text) {
    auto* t = new QPushButton(QString::fromUtf8(text), frame25);
    t->setObjectName(name);
    t->setGeometry(Px(120), Px(2820), Px(2280), Px(360));
    return t;
  };
  cmdSpeicherAuslesenAlle = in25("cmdSpeicherAuslesenAlle", "SpeicherAuslesen Alle");
  cmdSpeicherAuslesenAlle->setToolTip(QString::fromUtf8(
      "Mit \"Alle\" wird die Liste ab der aktuellen Position bis zum Ende gelesen, sonst nur "
      "die aktuelle Zeile"));
  cmdSpeicherAuslesenAlleAbbrechen = in25("cmdSpeicherAuslesenAlleAbbrechen", "Abbrechen");
  // Hidden at rest. While the memory run is going, this button being hidden again is what the
  // run's abort check reports.
  cmdSpeicherAuslesenAlleAbbrechen->hide();
  Check5 = new QCheckBox(frame25);
  Check5->setObjectName("Check5");
  Check5->setGeometry(Px(2460), Px(2880), Px(300), Px(255));
  connect(cmdSpeicherAuslesenAlle, &QPushButton::clicked, this,
          [this] { cmdSpeicherAuslesenAlle_Click(); });
  connect(cmdSpeicherAuslesenAlleAbbrechen, &QPushButton::clicked, this,
          [this] { cmdSpeicherAuslesenAlleAbbrechen_Click(); });
  // Command4 is found by its object name in Frame9. If no such child exists, it is neither renamed
  // nor wired.
  Command4 = Frame9->findChild<QPushButton*>("Command4");
  if (Command4 != nullptr) {
    Command4->setText("Tolv_GetVersionUndRTCTime");
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  }
}

// Bundles the window's grids, the status label, the master mail text and the link host's two
// connections for the fetch code. ModemFrameAus hides Frame11 and sets Timer1's interval to 0. A
// new bundle is built for every run.
Datenholen frmZuvereDirere::DatenholenAusgabe() {
  LinkHost& host = frmVerbindung();
  Datenholen d{*MSFlexGrid1,    *Grid1,       *lbStatus_, zyklus.txtMasterMail,
               host.Winsock1(), host.Comm1(), {}};
  d.ModemFrameAus = [this] {
    Frame11->hide();
    Timer1.SetInterval(0);
  };
  d.MSFlexGrid4 = &MSFlexGrid4_;
  d.ProgressBar1 = ProgressBar1;
  return d;
}

// Copies the run settings from the controls at call time, so edits made after a click are not seen
// by that run. Durchlaeufe is empty when Text4 has no entry 2, and MaxDatensaetze is empty when
// Text3 is null. The callbacks act on the live buttons and timer.
ZyklusFenster frmZuvereDirere::ZyklusFensterWerte() {
  ZyklusFenster f;
  f.Durchlaeufe = Text4.count(2) > 0 ? Text4[2]->text().toStdString() : "";
  f.MaxDatensaetze = Text3 != nullptr ? Text3->text().toStdString() : "";
  f.Titel = windowTitle().toStdString();
  f.Uhrzeitsetzen = MitUhrzeitSetzen;
  f.ImportZStand = frame18 != nullptr && frame18->chkImportZStand != nullptr &&
                   frame18->chkImportZStand->isChecked();
  f.AktTolvZeile = AktTolvZeile;
  f.Timer2Aktiv = [this] { return Timer2.Enabled(); };
  f.Timer2Setzen = [this](bool an) { Timer2.SetEnabled(an); };
  // With true, both cancel buttons show and both start buttons hide; with false, the reverse.
  f.TastenLaufend = [this](bool laeuft) {
    cmdASCIIDatenholenAbbrechen->setVisible(laeuft);
    cmdASCIIDatenholenAlle->setVisible(!laeuft);
    cmdASCIIDatenholen->setVisible(!laeuft);
    cmdAbbrechenAlle->setVisible(laeuft);
  };
  // The single run shows only "Datenholen Abbrechen". cmdAbbrechenAlle keeps whatever visibility
  // it had.
  f.TastenEinzellauf = [this] {
    cmdASCIIDatenholenAbbrechen->show();
    cmdASCIIDatenholenAlle->hide();
    cmdASCIIDatenholen->hide();
  };
  f.DatenholenAbbrechenClick = [this] { cmdASCIIDatenholenAbbrechen_Click(); };
  f.ZaehlerdateienInTabelle = [this] {
    if (ausRohdaten != nullptr) ausRohdaten->cmdrbDateienInTabZaehlerstaende_Click();
  };
  return f;
}

bool frmZuvereDirere::DatenholenLaeuft() const { return Beschaeftigt == 1 || zyklus.laeuft; }

// The one gate for the start buttons and Command4. A running fetch, a set busy flag or an open
// raw-row block refuses the start, and the refusal is logged to Grid1.
bool frmZuvereDirere::DatenholenFrei() {
  if (DatenholenLaeuft()) {
    LogZeile(kDatenholenLaeuft);
    return false;
  }
  // Served from the event loop of a raw-data tool inside its open block of raw rows.
  if (RohdatenBloeckeOffen > 0) {
    LogZeile(kRohdatenBlockOffen);
    return false;
  }
  return true;
}

// The two start handlers differ only in which fetch function they call. Both pass the window's
// lasting zyklus state along with freshly built settings.
void frmZuvereDirere::cmdASCIIDatenholenAlle_Click() {
  if (!DatenholenFrei()) return;
  Datenholen d = DatenholenAusgabe();
  ZyklusFenster f = ZyklusFensterWerte();
  orvo::cmdASCIIDatenholenAlle(d, f, zyklus);
}

void frmZuvereDirere::cmdASCIIDatenholen_Click() {
  if (!DatenholenFrei()) return;
  Datenholen d = DatenholenAusgabe();
  ZyklusFenster f = ZyklusFensterWerte();
  orvo::cmdASCIIDatenholen(d, f, zyklus);
}

// Unlike the start buttons, this entry point does not pass through DatenholenFrei.
void frmZuvereDirere::Lumio_AlleDatensammerEintragen() {
  Datenholen d = DatenholenAusgabe();
  orvo::Lumio_AlleDatensammerEintragen(d, ZyklusFensterWerte());
}

// Sets both abort texts on every click. If cmdASCIIDatenholenAlle is still visible, it returns at
// once, leaving the buttons and VBZNichtberechnen as they were. The test shows VBZNichtberechnen
// staying 0 in that case.
void frmZuvereDirere::cmdASCIIDatenholenAbbrechen_Click() {
  AbbruchAlle = "Abbrechen";
  AbbruchWahl = "Abbrechen";
  if (!cmdASCIIDatenholenAlle->isHidden()) return;  // no run is going on
  cmdASCIIDatenholenAbbrechen->hide();
  cmdASCIIDatenholenAlle->show();
  cmdASCIIDatenholen->show();
  zyklus.VBZNichtberechnen = -1;
}

// Marks the abort as "AbbrechenAlle" so the cycle ends its whole walk. It has no visibility check
// and always puts the buttons at rest.
void frmZuvereDirere::cmdAbbrechenAlle_Click() {
  AbbruchAlle = "AbbrechenAlle";
  AbbruchWahl = "Abbrechen";
  cmdASCIIDatenholenAbbrechen->hide();
  cmdASCIIDatenholenAlle->show();
  cmdASCIIDatenholen->show();
  cmdAbbrechenAlle->hide();
  zyklus.VBZNichtberechnen = -1;
}

}  // namespace orvo

namespace orvo {

// Sets Beschaeftigt to 1 for the whole run, so DatenholenFrei refuses other starts meanwhile. The
// run begins at MSFlexGrid1's current row. It stops early once the cancel button is hidden again;
// clearing the flag and restoring the buttons happen only after the run returns.
void frmZuvereDirere::cmdSpeicherAuslesenAlle_Click() {
  if (!DatenholenFrei()) return;
  Beschaeftigt = 1;
  cmdSpeicherAuslesenAlleAbbrechen->show();
  cmdSpeicherAuslesenAlle->hide();
  Datenholen d = DatenholenAusgabe();
  SpeicherAuslesenAlle(d, MSFlexGrid1->Row(), Check5->isChecked(),
                       [this] { return cmdSpeicherAuslesenAlleAbbrechen->isHidden(); });
  cmdSpeicherAuslesenAlleAbbrechen->hide();
  cmdSpeicherAuslesenAlle->show();
  Beschaeftigt = 0;
}

// Only swaps visibility back. The running memory readout notices through its isHidden check.
void frmZuvereDirere::cmdSpeicherAuslesenAlleAbbrechen_Click() {
  cmdSpeicherAuslesenAlleAbbrechen->hide();
  cmdSpeicherAuslesenAlle->show();
}

// Same busy pattern as the memory run. The callback selects the requested grid row and runs
// MSFlexGrid1_Click, which makes that row current. It then returns the resulting AktTolvZeile.
void frmZuvereDirere::Command4_Click() {
  if (!DatenholenFrei()) return;
  Beschaeftigt = 1;
  Command4->hide();
  Datenholen d = DatenholenAusgabe();
  VersionAbfrage(d, [this](int32_t zeile) {
    MSFlexGrid1->SetRow(zeile);
    MSFlexGrid1_Click();
    return AktTolvZeile;
  });
  Command4->show();
  Beschaeftigt = 0;
}

}  // namespace orvo
