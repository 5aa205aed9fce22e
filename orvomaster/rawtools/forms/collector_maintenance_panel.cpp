/*
 * Runs the collector maintenance buttons of the main window against the raw database. Most
 * handlers first refuse while a fetch runs, then read and check a date, ask which rows of
 * MSFlexGrid1 to touch, and call one raw-table routine per collector name. Grid row r lines up
 * with TolvListe entry r, and row 0 is the header. A failure goes through Fehlgeschlagen, which
 * logs it and collects the name, so the loop goes on and one closing message lists every failure.
 * Long work runs inside a Sanduhr scope with DoEvents per row; the summer-to-winter shift also
 * holds the shared Beschaeftigt flag while it runs.
 */
#include "orvomaster/rawtools/forms/collector_maintenance_panel.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <chrono>
#include <exception>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/raw_text_import.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/file_dialogs.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/collector_maintenance.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// True only for vbYes; every other answer counts as declining.
bool Ja(const std::string& frage, int knoepfe = ui::vbYesNo) {
  return ui::MsgBox(frage, knoepfe) == ui::vbYes;
}

// The date of a text field, or false after "Kein gültiges Datum : " and its text.
bool DatumLesen(const QLineEdit& feld, vb::Variant& datum) {
  const std::string text = feld.text().toStdString();
  if (!vb::IsDate(vb::Variant(text))) {
    ui::MsgBox("Kein gültiges Datum : " + text, ui::vbOKOnly);
    return false;
  }
  // CDate only gets text that IsDate has just accepted, so the conversion cannot meet an invalid
  // date here.
  datum = vb::Variant(vb::CDate(vb::Variant(text)));
  return true;
}

}  // namespace

void DatensammlerListeNeuLaden(QWidget& form, ui::FlexGrid& grid) {
  Kesk_ListeLadenInFlexgrid(adobasis, grid, "S;Z;P;O;", "");
  // Columns 3 and 5 get zero width instead of being removed, so the column indices the loader set
  // stay valid.
  grid.SetColWidth(3, 0);
  grid.SetColWidth(5, 0);
  // Widening to ten columns is what makes columns 8 and 9 exist for the two headers set next.
  grid.SetCols(10);
  grid.SetTextMatrix(0, 8, "Gelesen bis");
  grid.SetTextMatrix(0, 9, "SatzNr");
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(form, grid, breite, 0);
}

std::string DatensammlerPflege::Name(int32_t zeile) const {
  // Column 1 holds the collector name, which the rohdaten routines also take as the raw table's
  // name.
  return MSFlexGrid1->TextMatrix(zeile, 1);
}

void DatensammlerPflege::Status(const std::string& text) const {
  // With lbStatus unset, the status text is dropped.
  if (lbStatus != nullptr) lbStatus->setText(QString::fromStdString(text));
}

void DatensammlerPflege::Fehlgeschlagen(const std::string& name,
                                        std::vector<std::string>& fehler) const {
  // The logged text is whatever LetzterFehler holds at this call; only the name goes into the list
  // for the closing message.
  LogSchreiben("Fehler bei Datensammler " + name + " : " + LetzterFehler);
  fehler.push_back(name);
}

bool DatensammlerPflege::ZeilenWaehlen(const std::string& alle, const std::string& einer,
                                       int32_t& von, int32_t& bis) const {
  // The question for all rows comes first, and the single-row question is asked only on No.
  // Declining both leaves von and bis untouched and returns false.
  if (Ja(alle)) {
    von = 1;
    // Row 0 is the header, so all rows means 1 to Rows()-1; a grid of 4 rows gives 1 to 3.
    bis = MSFlexGrid1->Rows() - 1;
    return true;
  }
  if (!Ja(einer)) return false;
  // The single row is the grid's current row, which can differ from AktTolv, whose name the
  // question shows.
  von = bis = MSFlexGrid1->Row();
  return true;
}

bool DatensammlerPflege::RohdatenOeffnen() const {
  // A connect is tried only when the connection is closed. The second State check decides, so a
  // connect that fails without throwing still ends in the message.
  if (rohdaten.State() != platform::db::adStateOpen) ADO_ConnectRohdaten("");
  if (rohdaten.State() == platform::db::adStateOpen) return true;
  ui::MsgBox("Rohdatenbank konnte nicht geöffnet werden. Es werden keine Daten gelöscht.",
             ui::vbOKOnly);
  return false;
}

void DatensammlerPflege::cmdAlleDatensammlerRuecksetzen_Click() {
  if (DatenholenAbgewiesen(DatenholenLaeuft)) return;
  vb::Variant datum;
  // The date is checked before any question, so an invalid date ends the tool with only its own
  // message.
  if (!DatumLesen(*Text20, datum)) return;
  const std::string text = Text20->text().toStdString();
  int32_t von = 0, bis = 0;
  if (!ZeilenWaehlen("Wollen Sie alle Datensammler [in der Rohdatenbank] auf das Datum : " + text +
                         " zurücksetzen?",
                     "Wollen Sie nur den Datensammler " + AktTolv.iername +
                         " auf das Datum : " + text + " zurücksetzen?",
                     von, bis)) {
    return;
  }
  // The database is opened only after rows were chosen, so declining both questions never
  // connects.
  if (!RohdatenOeffnen()) return;
  // Any answer other than vbNo counts as Yes here, unlike Ja, which needs vbYes.
  const bool ersterDatensatz =
      ui::MsgBox(
          "Solle ein erster Datensatz angelegt werden?. (Verhindert, dass der komplette "
          "Speicher ausgelesen wird)",
          ui::vbYesNo) != ui::vbNo;
  const bool zaehler = Ja("Sollen auch die Zähler zurückgesetzt werden? (RB und Lumio).");
  std::vector<std::string> fehler;
  {
    // The Sanduhr lives to the end of this block, so it is gone before the closing error message
    // appears.
    Sanduhr sanduhr;
    const int32_t tm = DateToTm(datum, false);
    std::vector<const TolvTyp*> elemente;
    for (int32_t r = von; r <= bis; ++r) {
      const std::string name = Name(r);
      Status("Bearbeite " + name);
      ui::DoEvents();
      // Rows past the end of TolvListe get databox 0 instead of reading out of range.
      const int32_t databox = r < static_cast<int32_t>(TolvListe.size())
                                  ? TolvListe[static_cast<size_t>(r)].Databox_id
                                  : 0;
      // A failing raw table also skips the counter reset for that row, and the loop goes on with
      // the next row.
      if (!RohtabelleRuecksetzen(rohdaten, name, tm, datum, ersterDatensatz, databox)) {
        Fehlgeschlagen(name, fehler);
        continue;
      }
      // The counter reset needs a TolvListe entry for the row; rows beyond it get only the raw
      // reset.
      if (zaehler && r < static_cast<int32_t>(TolvListe.size())) {
        const TolvTyp& element = TolvListe[static_cast<size_t>(r)];
        std::vector<std::string> dateien;
        // Each file name left in dateien is recorded as a failure.
        ZaehlerDateienRuecksetzen(element, tm, dateien);
        for (const std::string& datei : dateien) Fehlgeschlagen(datei, fehler);
        // Elements are kept as pointers into TolvListe, so TolvListe must not be resized before
        // PortalZaehlerstaendeLoeschen runs.
        elemente.push_back(&element);
      }
    }
    // The portal is called once for all collected elements, and only when at least one was
    // collected; its failure is listed as Lumio.
    if (zaehler && !elemente.empty() && !PortalZaehlerstaendeLoeschen(MandantNr, elemente, tm)) {
      Fehlgeschlagen("Lumio", fehler);
    }
    // MINMAXTM is emptied as a whole after every reset, even a single-row one and even when rows
    // failed.
    if (!MinMaxTmLeeren(rohdaten)) Fehlgeschlagen("MINMAXTM", fehler);
    // When ListeNeuLaden is unset, the grid keeps its old contents.
    if (ListeNeuLaden) ListeNeuLaden();
    Status("Fertig mit Rücksetzen");
  }
  if (!fehler.empty()) ui::MsgBox(FehlerMeldung(fehler), ui::vbOKOnly);
}

void DatensammlerPflege::cmdDatenSammlerLoeschenVorDatum_Click() {
  if (DatenholenAbgewiesen(DatenholenLaeuft)) return;
  std::vector<std::string> fehler;
  // The repair runs before the date is read and covers every data row, whatever rows the later
  // questions pick; its failures are shown on every later exit.
  if (MandantNr == "8210" && Ja("Soll die Datenbank 8120 repariert werden?")) {
    for (int32_t r = 1; r < MSFlexGrid1->Rows(); ++r) {
      const std::string name = Name(r);
      if (!Reparatur8210(rohdaten, name)) Fehlgeschlagen(name, fehler);
    }
  }
  vb::Variant datum;
  if (!DatumLesen(*Text20, datum)) {
    // Each early return still shows the repair's failures, so they are not lost.
    if (!fehler.empty()) ui::MsgBox(FehlerMeldung(fehler), ui::vbOKOnly);
    return;
  }
  const std::string text = Text20->text().toStdString();
  int32_t von = 0, bis = 0;
  // Short-circuiting means RohdatenOeffnen runs only after the operator picked rows.
  if (!ZeilenWaehlen("Wollen Sie aus allen Datensammler [in der Rohdatenbank] alle Daten vor "
                     "dem : " +
                         text + " löschen?",
                     "Wollen Sie für den Datensammler " + AktTolv.iername +
                         " alle Daten vor dem : " + text + " löschen?",
                     von, bis) ||
      !RohdatenOeffnen()) {
    if (!fehler.empty()) ui::MsgBox(FehlerMeldung(fehler), ui::vbOKOnly);
    return;
  }
  {
    Sanduhr sanduhr;
    const int32_t tm = DateToTm(datum, false);
    for (int32_t r = von; r <= bis; ++r) {
      const std::string name = Name(r);
      // r and bis are grid rows: all rows of a 4-row grid read 1 von 3 up to 3 von 3, while a
      // single current row 2 reads 2 von 2.
      Status("Bearbeite " + name + "  " + std::to_string(r) + " von " + std::to_string(bis) +
             " Datensammler ");
      ui::DoEvents();
      if (!RohtabelleLoeschenVor(rohdaten, name, tm)) Fehlgeschlagen(name, fehler);
    }
    if (ListeNeuLaden) ListeNeuLaden();
    Status("Fertig mit Rücksetzen");
  }
  if (!fehler.empty()) ui::MsgBox(FehlerMeldung(fehler), ui::vbOKOnly);
}

void DatensammlerPflege::cmdRohdatenLoeschenab_Click() {
  if (DatenholenAbgewiesen(DatenholenLaeuft)) return;
  const std::string text = Text9->text().toStdString();
  if (!vb::IsDate(vb::Variant(text))) {
    ui::MsgBox("Kein gültiges Datum angegeben.", ui::vbOKOnly);
    return;
  }
  const int32_t tm = DateVarToTm(vb::Variant(vb::CDate(vb::Variant(text))), false);
  // An unset Check2 means only the current row.
  const bool alle = Check2 != nullptr && Check2->isChecked();
  const int32_t von = alle ? 1 : MSFlexGrid1->Row();
  // With Check2 set, the range is rows 1 to Rows()-1; otherwise von and bis are both the current
  // row.
  const int32_t bis = alle ? MSFlexGrid1->Rows() - 1 : von;
  const std::string frage = alle ? "Alle Daten von allen Datensammlern ab dem " + text +
                                       " werden gelöscht! Wollen Sie fortfahren?"
                                 : "Alle Daten vom Datensammlern " + Name(von) + " ab dem " + text +
                                       " werden gelöscht! Wollen Sie fortfahren?";
  // A critical icon with the second button as default; Ja still proceeds only on vbYes.
  if (!Ja(frage, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2)) return;
  std::vector<std::string> fehler;
  {
    Sanduhr sanduhr;
    // Only the deletion loop is timed; the question and the Sanduhr setup fall outside it.
    const auto start = std::chrono::steady_clock::now();
    for (int32_t r = von; r <= bis; ++r) {
      const std::string name = Name(r);
      // rohdaten is used as it stands, with no open step before the deletes.
      if (!RohtabelleLoeschenVor(rohdaten, name, tm)) Fehlgeschlagen(name, fehler);
    }
    const double sekunden =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The seconds pass through a float Variant and CStr before " sec" is appended.
    Status("Fertig mit löschen in " + vb::CStr(vb::Variant(static_cast<float>(sekunden))) + " sec");
  }
  if (!fehler.empty()) ui::MsgBox(FehlerMeldung(fehler), ui::vbOKOnly);
}

void DatensammlerPflege::cmdImportAusLogDatei_Click() {
  if (DatenholenAbgewiesen(DatenholenLaeuft)) return;
  // The dialog starts where the last one ended; a cancel hands on an empty name, which the
  // import passes over without a message.
  std::string filter = "Export | *.txt| Alle Dateien (*.*) | *.*";
  std::string titel;
  std::string ordner;
  const std::string datei = DateiOeffnenDialog(
      MSFlexGrid1 != nullptr ? MSFlexGrid1->window() : nullptr, filter, titel, ordner);
  Sanduhr sanduhr;
  // The import goes into AktTolv, the selected collector, not the grid's current row.
  ADO_RohdatenAusTextImportieren(datei, AktTolv, 0);
}

void DatensammlerPflege::LogZeile(const std::string& text) const {
  // AddItem at index 1 puts the newest line directly under the header row.
  if (Grid1 != nullptr) Grid1->AddItem(vb::CStr(vb::Variant(vb::Now())) + "\t" + text, 1);
}

void DatensammlerPflege::cmdTmMinMaxLoeschen_Click() {
  if (DatenholenAbgewiesen(DatenholenLaeuft)) return;
  Sanduhr sanduhr;
  // A failure is only logged; the reload and the refill of the combo still run.
  if (!MinMaxTmLeeren(rohdaten)) LogSchreiben("Fehler in TmMinMax Löschen : " + LetzterFehler);
  if (ListeNeuLaden) ListeNeuLaden();
  if (Combo1 != nullptr && MSFlexGrid1 != nullptr) {
    Combo1->clear();
    // The combo items copy grid column 1 after the reload, so the reload has to come first.
    for (int32_t r = 1; r < MSFlexGrid1->Rows(); ++r) {
      Combo1->addItem(QString::fromStdString(MSFlexGrid1->TextMatrix(r, 1)));
    }
    if (Combo1->count() > 0) {
      Combo1->setCurrentIndex(0);
      // Combo1Click is called directly after choosing index 0, so the panel acts on the first
      // collector.
      if (Combo1Click) Combo1Click();
    }
  }
  if (Grid1 != nullptr) {
    Grid1->SetTextMatrix(0, 0, "Datum");
    Grid1->SetTextMatrix(0, 1, "Text");
    int32_t breite = 0;
    FlexGridSpaltenBreiteAnpassen(*Grid1, *Grid1, breite, 0);
  }
  if (MSFlexGrid1 != nullptr) MSFlexGrid1->show();
}

void DatensammlerPflege::cmdUhrzeitSommerAufWinterAendern_Click() {
  // This check comes before DatenholenAbgewiesen, so a nested call returns without any message.
  if (Beschaeftigt == 1) return;
  // Served from an import's event loop inside its open block: refused before the question.
  if (DatenholenAbgewiesen(nullptr)) return;
  Beschaeftigt = 1;
  // The local struct clears Beschaeftigt on every way out, including the return after a failing
  // collector and any exception.
  struct Frei {
    ~Frei() { Beschaeftigt = 0; }
  } frei;
  // The year comes from the clock, so the shift targets this year's last Sunday of October.
  const int32_t jahr = vb::Year(vb::Now());
  const vb::VbDate tag = LetzterSonntagOktober(jahr);
  const std::string tagText = vb::CStr(vb::Variant(tag));
  // t3 is 03:00 and t0 is 00:00 of that Sunday, both built from its date.
  const int32_t t3 = DateToTm(vb::Variant(tagText + " 03:00"), false);
  const int32_t t0 = DateToTm(vb::Variant(tag), false);
  const bool zaehler = Ja("Sollen alle Zähler auf " + tagText + " zurückgesetzt werden");
  int32_t letzterTm = 0;
  // The loop starts at 1, skipping TolvListe entry 0 just as grid row 0 is the header.
  for (size_t i = 1; i < TolvListe.size(); ++i) {
    const TolvTyp& element = TolvListe[i];
    const std::string& name = element.iername;
    // An "S" anywhere in the name selects the shift, not only a leading one.
    if (name.find('S') != std::string::npos) {
      // The start is 449 s before 03:00, i.e. 02:52:31. The same letzterTm variable goes to every
      // collector's call.
      const int32_t j = SommerAufWinterVerschieben(rohdaten, name, t3 - 449, letzterTm);
      // A negative count is an error: it is written to Grid1 and the log, and the whole run stops,
      // leaving later collectors untouched.
      if (j < 0) {
        LogZeile(name + " " + LetzterFehler);
        LogSchreiben("Fehler bei Datensammler " + name + " : " + LetzterFehler);
        return;
      }
      LogZeile(name + " " + std::to_string(j) + "  Datensätze 1 Stunde zurück gerechnet");
      if (zaehler) {
        // The index text i is passed for the status lines; index 1 gives a status such as "1
        // Zurücksetzen" followed by the file name.
        ZaehlerDateienAufTmRuecksetzen(element, t0, std::to_string(i),
                                       [this](const std::string& text) { Status(text); });
      }
    } else if (!MinMaxTmLoeschen(rohdaten, name)) {
      LogSchreiben("Fehler bei Datensammler " + name + " : " + LetzterFehler);
    }
    // The grid selection follows the loop as progress; indices beyond the grid's rows are skipped.
    if (MSFlexGrid1 != nullptr && static_cast<int32_t>(i) < MSFlexGrid1->Rows()) {
      MSFlexGrid1->SetRow(static_cast<int32_t>(i));
    }
    ui::DoEvents();
  }
  LogZeile("Fertig");
}

void DatensammlerPflege::cmdZDateiPruefen_Click() {
  // Only Quelm stations pass, and for them the tool only shows the Sanduhr and pumps events.
  if (AktTolv.IERTyp != "Quelm") {
    ui::MsgBox("Keine Funktion", ui::vbOKOnly);
    return;
  }
  Sanduhr sanduhr;
  ui::DoEvents();
}

}  // namespace orvo
