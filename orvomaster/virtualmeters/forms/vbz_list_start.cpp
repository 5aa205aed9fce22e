/*
 * Starts the virtual-meter list window and runs its "compute all" command. Form_Load fills only
 * what the running program has not set yet: basis database name, Mandant, paths and basis
 * connection. For the local kind it then loads the list into the grid and selects row 1. It
 * restores the stored position, and shows the developer controls only when the developer word
 * follows another word of the command line. cmdAlleBerechnen_Click locks the window and hands the
 * list to ListeBerechnen with callbacks that repaint each finished row. It unlocks the window
 * afterwards; Abbrechen only sets the shared AlleBerechnenAbbrechen flag, which Form_Load resets.
 */
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/command_line.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/developer_mode.h"
#include "orvomaster/foundation/form_position.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/company_data.h"
#include "orvomaster/virtualmeters/computation_service.h"
#include "orvomaster/virtualmeters/forms/portal_vbz_panel.h"
#include "orvomaster/virtualmeters/forms/vbz_list_window.h"
#include "orvomaster/virtualmeters/formula_evaluation.h"
#include "orvomaster/virtualmeters/list_commands.h"
#include "orvomaster/virtualmeters/state.h"
#include "platform/db/ado_enums.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// The developer word counts only after another word of the command line.
bool EntwicklerWortNachWort() {
  // The leading space means the word is matched only where a space comes before it, so the word as
  // the first token of the command line is not found.
  return Kommandozeile.find(" " + DeveloperWord()) != std::string::npos;
}

// The text is kept in LetzterFehler and written to the daily log only while VbzAdminLog() is on;
// the exception itself goes no further.
void FehlerLoggen(const char* prozedur, const std::string& text) {
  LetzterFehler = text;
  if (VbzAdminLog()) LogSchreiben(std::string("Fehler in ") + prozedur + " : " + LetzterFehler);
}

}  // namespace

void VbzListenFenster::Form_Load() {
  try {
    // Inside the running program the Mandant, the paths and the basis connection are kept:
    // only what is missing is filled.
    if (BasisDBName.empty()) BasisDBName = "basis.mdb";
    // Without a Mandant the command line is parsed for one, and the suffix takes the same value.
    if (MandantNr.empty()) {
      KommandozeileAuswerten(MandantNr);
      MandantSuffix = MandantNr;
    }
    // Reads DBPath and DatenPath for this Mandant from the ini file in the working directory, only
    // when no path is set yet.
    if (DBPath.empty()) IniPfadeLesen(".\\orvo.ini", MandantNr, DBPath, DatenPath);
    // If the basis connection cannot be opened, the error is shown and the rest of the load is
    // skipped, including the list, the position and the developer controls.
    if (adobasis.State() != platform::db::adStateOpen && !ADO_ConnectBasis()) {
      ui::MsgBox("Kann Basis Datenbank nicht öffnen err : " + LetzterFehler);
      return;
    }
    // Only the local kind loads the list here; the portal kind gets its data through LumioPanel,
    // started at the end.
    if (art_ == Art::Lokal) {
      ListeInGrid(liste);
      FirmenDatenLaden(vb::Variant(1));
      ListeAnzeigen();
    }
    FormPositionLaden("VBZListeBerechnen", *this, MandantNr);
    // Row 1 is the first data row under the fixed header; the click that follows loads that row's
    // parts and periods.
    if (MSFlexGrid1->Rows() > 1) MSFlexGrid1->SetRow(1);
    if (art_ == Art::Lokal) MSFlexGrid1_Click();
    // Clears a cancel request left over from an earlier run before any new run can start.
    AlleBerechnenAbbrechen = 0;
    Text2->setText(QString::fromStdString(vb::CStr(vb::Variant(vb::Now()))));
    const bool entwickler = EntwicklerWortNachWort();
    Frame4->setVisible(entwickler && art_ == Art::Lokal);
    Text1->setVisible(entwickler);
    cmdTagberechnen->setVisible(entwickler);
    setWindowTitle(windowTitle() + "  " + QString::fromStdString(DBPath));
    // The export connection is opened only for the local kind and only when it is not already
    // open; its result is not checked.
    if (art_ == Art::Lokal && adoExport.State() != platform::db::adStateOpen) ADO_ConnectExport();
    if (LumioPanel != nullptr) LumioPanel->Start();
  } catch (const std::exception& e) {
    FehlerLoggen("FormLoad", e.what());
  }
}

void VbzListenFenster::cmdAlleBerechnen_Click() {
  // An empty list, or a first row whose LZNR reads as 0 through ZellenWert, ends the command
  // before the lock, so the status text stays as it was.
  if (liste.empty() || ZellenWert(liste.front().LZNR) == 0) return;
  // The unlock sits after the inner block so it runs even when the computation throws, and only
  // after the hourglass object has gone out of scope.
  Sperren(true);
  {
    const Sanduhr sanduhr;
    try {
      // Each row shows its colour as it is done, and the status names a row that is taken
      // up again.
      VbzRueckmeldung rueckmeldung;
      rueckmeldung.ZeileBerechnet = [this](size_t index) {
        // The computation counts rows from 0 and the grid from 1 under its header: index 0
        // repaints grid row 1.
        ZeileAnzeigen(static_cast<int32_t>(index) + 1);
      };
      rueckmeldung.ZeileNochmal = [this](int32_t zeile) {
        Status("Starte alle berechnen nochmal wg. Zeile " + std::to_string(zeile));
      };
      const VbzLauf lauf = ListeBerechnen(liste, auswahl, ScriptControl1, rueckmeldung);
      ListeAnzeigen();
      // A run that found the computation already busy reports kVbzBelegt instead of "Fertig".
      Status(lauf.belegt ? std::string(kVbzBelegt) : std::string("Fertig"));
    } catch (const std::exception& e) {
      FehlerLoggen("cmdAlleBerechnen_Click", e.what());
    }
  }
  Sperren(false);
}

// Only raises the flag; the running computation is left to notice it between rows.
void VbzListenFenster::cmdAlleBerechnenAbbrechen_Click() { AlleBerechnenAbbrechen = 1; }

}  // namespace orvo
