/*
 * Runs the two unattended ends of the start-up. The AUTO road fetches all data, may send the
 * master mail and runs the end script before the program end. The readings road enters every
 * collector's readings and exits the process at once. Each road passes its steps as lambdas to the
 * caller's StartSchritte. MasterMailSenden makes up to three tries and writes the day of a sent
 * mail into the caller's LetzterMailTag.
 */
#include "orvomaster/program/startup_roads.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include "orvomaster/counterfiles/forms/counter_files_from_raw_panel.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/exports/forms/mail_form.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/day_numbers.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/forms/export_mail_panel.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/startup_scripts.h"
#include "orvomaster/program/startup_settings.h"
#include "orvomaster/program/startup_words.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

// The pause between two tries of the master mail.
constexpr int32_t kMailPauseMs = 61000;
// How long one try waits for its send.
constexpr int32_t kMailWarteSekunden = 60;

// One try through the mail form, unloaded and loaded afresh.
int32_t UeberMailForm(std::string& an, std::string& cc, std::string& betreff, std::string& text) {
  // Closes a mail form left from an earlier try and pumps events, so the close is handled before
  // ADO_SendMail runs.
  if (frmMSConsSendMail* form = MailForm()) form->close();
  platform::ui::DoEvents();
  std::string anhang;
  // No attachment, and the send waits up to kMailWarteSekunden (60 s).
  return ADO_SendMail(an, cc, betreff, text, anhang, kMailWarteSekunden);
}

// The window's title and computer, as the road's lines name them.
std::string AufComputer(frmZuvereDirere& fenster) {
  return fenster.windowTitle().toStdString() + " Auf Computer " + Computername;
}

}  // namespace

int32_t MasterMailSenden(
    const MasterMailDaten& daten, int32_t& letzterMailTag,
    const std::function<int32_t(std::string&, std::string&, std::string&, std::string&)>& senden) {
  // No recipient means no try: it returns 0 and letzterMailTag stays as it was.
  if (daten.an.empty()) return 0;
  if (daten.einmalAmTag) {
    const vb::Variant letzter = JuldatToDate(vb::Variant(letzterMailTag));
    // With once a day, a last mail on today's day number gives a difference of 0 and skips the
    // send; yesterday's gives 1 and goes on.
    if (vb::DateDiff("d", vb::CDate(letzter), vb::Now()) < 1) return 0;
  }
  const std::string fehler = daten.txtMasterMailFehler;
  int32_t versuche = 0;
  for (;;) {
    // The four texts are rebuilt on every try because the send takes them by non-const reference.
    std::string an = daten.an;
    std::string cc = daten.cc;
    // Mandant "600" and the mark "_Fehler festgestellt" give "Orvo_Master_600_Fehler
    // festgestellt".
    std::string betreff = "Orvo_Master_" + MandantSuffix + fehler;
    std::string text = daten.txtMasterMail + vb::CStr(vb::Variant(vb::Now()));
    ++versuche;
    const int32_t ergebnis =
        senden ? senden(an, cc, betreff, text) : UeberMailForm(an, cc, betreff, text);
    // Only a result of 0 counts as sent, and only then is letzterMailTag set to today.
    if (ergebnis == 0) {
      letzterMailTag = DateToJuldat(vb::Variant(vb::Date()));
      return versuche;
    }
    // The third failure logs once and returns without pausing, so three tries make two pauses of
    // 61 s.
    if (versuche >= 3) {
      LogSchreiben("Fehler beim senden der Master EMail" + fehler + "  " + daten.txtMasterMail);
      return versuche;
    }
    platform::ui::Sleep(kMailPauseMs);
    // The retry line is logged after the pause and carries the number of the try that failed.
    LogSchreiben("Versuch Nr " + std::to_string(versuche) + " Senden der Master EMail" + fehler +
                 "  " + daten.txtMasterMail);
  }
}

void AutoStartWeg(frmZuvereDirere& fenster, LaufEinstellungen& werte, StartSchritte& schritte) {
  schritte([&] { LogSchreiben("Starte Orvo Master mit Autostart : " + AufComputer(fenster)); });
  schritte([&] { fenster.cmdASCIIDatenholenAlle_Click(); });
  // The mail step is queued only when OhneMail() is false, as tested through schritte.Wenn.
  if (schritte.Wenn([] { return !OhneMail(); })) {
    schritte([&] {
      auto* frame7 = dynamic_cast<orvo::Frame7*>(fenster.Frame7);
      // Without the export panel as Frame7, no mail is sent, and the road goes on to the end
      // script.
      if (frame7 == nullptr) return;
      MasterMailDaten daten;
      daten.an = frame7->Text10[2]->text().toStdString();
      daten.cc = frame7->Text10[3]->text().toStdString();
      daten.einmalAmTag = frame7->Check3[3]->isChecked();
      daten.txtMasterMail = fenster.zyklus.txtMasterMail;
      daten.txtMasterMailFehler = fenster.zyklus.txtMasterMailFehler;
      // Only werte.LetzterMailTag receives the day of a sent mail; nothing is written to the INI
      // here.
      MasterMailSenden(daten, werte.LetzterMailTag);
    });
  }
  schritte([&] { EndeSkriptNachZyklus(fenster.EndeBatchPfad); });
  schritte([] { LogSchreiben("Beende Orvo Master mit Autostart : "); });
  ProgrammBeenden();
}

void NurZStaendeWeg(frmZuvereDirere& fenster, StartSchritte& schritte) {
  schritte([&] {
    LogSchreiben("Starte Orvo Master : " + AufComputer(fenster) + "  Nur ZStände eintragen");
  });
  schritte([&] {
    // Without the raw-data panel no readings are entered, but the log line and the end still
    // follow.
    if (fenster.ausRohdaten != nullptr) fenster.ausRohdaten->cmdRB6DateienerzeugenAlle_Click();
  });
  schritte([] { LogSchreiben("Orvo Master ZStände eintragen beendet"); });
  // The end at once: no unload handling, so no end script runs.
  schritte([] { CloseAlleDB(); });
  EndProcess(0);
}

}  // namespace orvo
