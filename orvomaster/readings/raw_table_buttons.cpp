/*
 * Runs the two main-window buttons over every input of AktTolv, logging each step to Grid1 with
 * ScreenLogZeile. The import button first asks for confirmation and checks that ado_ZStaende is
 * open. It then hands each input with a meter to ZaehlerstaendeAusRohdatenImportierenEingangV2,
 * using the memory file and offset from EingangsArtErmitteln, and stops once lbstatus reads
 * "Abbrechen". The write button reads each input's rows into MSFlexGrid4 with RB6_WerteAus_tbTolv,
 * then hands that grid to RB6_EingangSchreiben. For this button, DateiUndVersatz supplies the
 * memory file and offset, and the two values carry over from one input to the next. Optional
 * widgets are touched only when set.
 */
#include "orvomaster/readings/raw_table_buttons.h"

#include <QtWidgets/QProgressBar>
#include <QtWidgets/QWidget>
#include <cstdint>
#include <exception>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/mbus/input_memory_file.h"
#include "orvomaster/readings/counter_file_step.h"
#include "orvomaster/readings/raw_series.h"
#include "orvomaster/readings/readings_table_import.h"
#include "orvomaster/readings/screen_log.h"
#include "platform/db/ado_enums.h"
#include "platform/ui/beep.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// Widgets left null are skipped, so callers can leave any of them unset.
void Zeigen(QWidget* control, bool sichtbar) {
  if (control != nullptr) control->setVisible(sichtbar);
}

// Both status lines show `text`.
void Status(RohdatenTastenSteuerung& s, const std::string& text) {
  s.lbStatusEinlesen.SetCaption(text);
  s.lbstatus.SetCaption(text);
}

// A Tm as the date text the log lines show.
std::string AlsDatum(int32_t tm) { return vb::CStr(TmToDate(tm)); }

// Memory file and column offset of an input for "Zaehlerstaende schreiben": the ranges from
// input 65 on have their own files; any other input keeps the values of the input before.
void DateiUndVersatz(int32_t eingang, int32_t& datei, int32_t& versatz) {
  // Outside the three ranges, both outputs are left unchanged. Worked example: input 70 gives file
  // 4 and offset 64, so it reads value column number 6.
  if (eingang >= 65 && eingang <= 128) {
    datei = 4, versatz = 64;
  } else if (eingang >= 129 && eingang <= 148) {
    datei = 5, versatz = 128;
  } else if (eingang >= 149 && eingang <= 160) {
    datei = 3, versatz = 148;
  }
}

}  // namespace

void cmdImortInZaehlerstaende_Click(RohdatenTastenSteuerung& s) {
  try {
    const std::string frage =
        "Bitte sicherstellen, das auch die Richtige Datenbank geöffnet wird. " + AktTolv.iername +
        " > " + s.txt_MySQL_DB + "\r\n\r\nWollen Sie fortfahren?";
    // Answering No returns before any state or widget changes.
    if (ui::MsgBox(frage, ui::vbYesNo) == ui::vbNo) return;
    if (ado_ZStaende.State() != platform::db::adStateOpen) {
      // The connection text as read back leaves its password out.
      const std::string text =
          "Keine Verbindung zur Zählerstände DB" + ado_ZStaende.ConnectionString();
      LogSchreiben(text);
      ui::MsgBox(text);
      return;
    }
    // For the duration of the run, the cancel button is shown and the write button and Frame18 are
    // hidden.
    Zeigen(s.cmdRBEintragenAbbrechen, true);
    Zeigen(s.cmdRB6DateienerzeugenAlle, false);
    Zeigen(s.Frame18, false);
    const int32_t anzahl = AktTolv.AnzEing;
    for (int32_t i = 1; i <= anzahl; ++i) {
      const std::string eingang = "Eingang " + std::to_string(i);
      if (AktTolv.Eing[CheckedIndex(i, kMaxEingNr)].lznr == 0) {
        ScreenLogZeile(s.Grid1, eingang + " Frei ");
        continue;
      }
      int32_t versatz = 0;
      // The import takes its memory file and offset from EingangsArtErmitteln, not from
      // DateiUndVersatz's ranges.
      const int32_t datei = EingangsArtErmitteln(AktTolv, i, versatz);
      ScreenLogZeile(s.Grid1, eingang + " eintragen ");
      const int32_t rc = ZaehlerstaendeAusRohdatenImportierenEingangV2(
          rohdaten, ado_ZStaende, AktTolv, i, datei, versatz, s.lbstatus);
      // A negative result is only logged. The loop goes on to the next input.
      if (rc < 0) {
        ScreenLogZeile(s.Grid1, "FEHLER " + eingang + " eintragen rc=" + std::to_string(rc));
      }
      // Cancel is checked only after an input's import returns, so the running input always
      // finishes first.
      if (s.lbstatus.Caption() == "Abbrechen") {
        ScreenLogZeile(s.Grid1, "Abgebrochen bei " + eingang + " eintragen ");
        break;
      }
    }
    Zeigen(s.cmdRBEintragenAbbrechen, false);
    Zeigen(s.cmdRB6DateienerzeugenAlle, true);
    s.lbstatus.SetCaption("Fertig");
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    ui::Beep();
    LogSchreiben("Fehler in cmdImortInZaehlerstaende_Click : " + LetzterFehler);
  }
}

void cmdZaehlerstaendeAusTolvTabelleeintragen_Click(RohdatenTastenSteuerung& s) {
  Sanduhr sanduhr;
  // Declared outside the loop so that an input outside the three ranges keeps the previous input's
  // file and offset. Inputs 1 to 64 therefore use file 0 and offset 0.
  int32_t datei = 0;
  int32_t versatz = 0;
  const int32_t anzahl = AktTolv.AnzEing;
  for (int32_t i = 1; i <= anzahl; ++i) {
    const std::string eingang = AktTolv.iername + " Eing. " + std::to_string(i);
    Status(s, "Bearbeite " + eingang);
    Zeigen(s.ProgressBar1, true);
    TolvEing& eing = AktTolv.Eing[CheckedIndex(i, kMaxEingNr)];
    // An input without a meter still updates the status lines and shows the progress bar before it
    // is skipped.
    if (eing.lznr == 0) continue;
    Zeigen(s.MSFlexGrid4Fenster, false);
    if (s.ProgressBar1 != nullptr) s.ProgressBar1->setValue(0);
    Status(s, "Bearbeite " + eingang + " Lese Rohdaten");
    DateiUndVersatz(i, datei, versatz);
    // A start of 0 makes the read continue from the input's PeakLastReadTm. The resulting grid is
    // the one RB6_EingangSchreiben writes from.
    const int32_t rc =
        vb::CLng(RB6_WerteAus_tbTolv(rohdaten, AktTolv, i, versatz, static_cast<uint8_t>(datei),
                                     s.MSFlexGrid4, vb::Variant(int32_t{0})));
    // A result of 0 is not below zero, so an input whose query reported no count still goes on to
    // the writer.
    if (rc < 0) {
      ScreenLogZeile(s.Grid1, eingang + " Keine Daten in der Rohdatentabelle ab " +
                                  AlsDatum(eing.PeakLastReadTm) + "rc=" + std::to_string(rc));
      continue;
    }
    ScreenLogZeile(s.Grid1, eingang + " Rohdaten gelesen : " + std::to_string(rc));
    Status(s, "Bearbeite " + eingang + " Schreibe Daten in Zählerstände.");
    // The old last read time is kept before writing, so the log shows the span from it to the
    // value the entry holds after writing.
    const int32_t vorher = eing.PeakLastReadTm;
    if (RB6_EingangSchreiben(AktTolv, i, s.MSFlexGrid4, s.ProgressBar1) == 0) {
      ScreenLogZeile(s.Grid1, eingang + " Fertig schreiben von  " + AlsDatum(vorher) + " bis " +
                                  AlsDatum(eing.PeakLastReadTm));
    } else {
      ScreenLogZeile(s.Grid1, eingang + " Fehler beim schreiben RB6 Datei " + LetzterFehler);
    }
  }
  // The progress bar is hidden once, after every input has been handled.
  Zeigen(s.ProgressBar1, false);
  Status(s, "Fertig");
  s.lbStatusEinlesen.SetCaption("Fertig mit Zählerstände einlesen");
}

}  // namespace orvo
