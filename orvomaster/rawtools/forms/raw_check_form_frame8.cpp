// Frame8 of the raw-data check form: the portal meters of the current collector's data box
// with the deletion of their portal readings, and the restart correction of a central
// station's raw table with its backup and its statement in Text4.
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <exception>

#include "orvomaster/acquisition/raw_queries.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/query_grids.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/forms/raw_check_form.h"
#include "orvomaster/rawtools/raw_check_portal.h"
#include "orvomaster/rawtools/raw_check_restart.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// Shared by both handlers that refuse Text4 when it holds no "UPDATE", so the correction and the
// send refuse with the same words.
constexpr const char* kKeineAnweisung =
    "Es steht keine gültige SQL-Anweisung im Textfeld. Korrektur wird nicht durchgeführt.";

// True only for a Yes answer; any other answer counts as No.
bool Frage(const std::string& text) { return ui::MsgBox(text, ui::vbYesNo) == ui::vbYes; }

}  // namespace

// The list and the flag are stored only when the load succeeds, so a failed load keeps the earlier
// meterListe_ and meterListeImGrid_ as they were.
void frmRohdatenPruefen::cmdZaehlerDatenboxLaden_Click() {
  Sanduhr sanduhr;
  PortalZaehlerListe liste;
  if (PortalZaehlerListeLaden(adoExport, MandantNr, AktIERName, *MSFlexGrid3, liste)) {
    meterListe_ = liste;
    meterListeImGrid_ = true;
  }
}

// Needs three things in order: a date in Text3[0], a meter list loaded for the current collector
// and still shown, and a Yes. Only then are the portal readings of the stored meter ids deleted
// from that date on.
void frmRohdatenPruefen::cmdZaehlerVerbrauchamDatensammlerLoeschen_Click() {
  const std::string von = Text3[0]->text().toStdString();
  if (!vb::IsDate(vb::Variant(von))) {
    ui::MsgBox("Kein gültiges Datum!");
    return;
  }
  // Only the list loaded for this collector, while the grid still shows it, names meters.
  if (!meterListeImGrid_ || meterListe_.iername.empty() || meterListe_.iername != AktIERName) {
    ui::MsgBox("Keine Zählerliste der Lumio für " + AktIERName +
               " angezeigt. Bitte zuerst \"Zähler Lumio laden\".");
    return;
  }
  if (!Frage("Wollen Sie die Zählerstände aus der Lumio für die angezeigten Zähler ab dem " + von +
             " löschen?")) {
    return;
  }
  Sanduhr sanduhr;
  // The ids come from meterListe_, not from the grid. In the server test the date 03.01.2024
  // removes each listed meter's reading at t-2700 and keeps the one at t-3600.
  if (!PortalZaehlerstaendeAbLoeschen(adoExport, MandantNr, meterListe_.meterIds,
                                      DateToTm(vb::Variant(von)))) {
    ui::MsgBox("Fehler beim Löschen der Zählerstände : " + LetzterFehler);
  }
}

// Only prepares the correction. It shows the raw rows of file 0 from Text3[0] (and up to Text3[1])
// in MSFlexGrid3, then puts the UPDATE into Text4. Nothing is written to the table here; the send
// is Text4_DblClick.
void frmRohdatenPruefen::cmdQuelmNeustartkorrigieren_Click() {
  ui::MsgBox(
      "Bitte vor dem Korregieren eine Datensicherung der Rohdatentabelle durchführen! Es werden "
      "jetzt nur Daten angezeigt.\r\n\r\nSie können die Sicherng vor dem eigendlichen Ändern "
      "noch erzeugen.");
  const vb::Variant von(Text3[0]->text().toStdString());
  // A start that is not a date ends the handler silently after the warning.
  if (!vb::IsDate(von)) return;
  std::string quoted;
  if (!AktuelleTabelle(quoted)) return;
  const int32_t vonTm = DateVarToTm(von);
  // When bisTm is not above 0, no upper bound is added to the query.
  const int32_t bisTm = DateToTm(vb::Variant(Text3[1]->text().toStdString()));
  std::string sql = "select * from " + quoted + " where " +
                    (vonTm > 0 ? "  tm >= " + std::to_string(vonTm) : std::string()) +
                    (bisTm > 0 ? " AND tm <= " + std::to_string(bisTm) : std::string()) +
                    " AND dateinr = 0 " + " Order by tm ";
  Sanduhr sanduhr;
  // After this call the meter deletion refuses, because MSFlexGrid3 now holds raw rows instead of
  // portal meters.
  MeterListeVerlassen();
  ADO_SQLInFlexgrid(rohdaten, sql, *MSFlexGrid3);
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid3, breite, 0);
  int32_t gezaehlt = 0;
  // gezaehlt counts what the report lists. A count above 0 makes the extra confirmation below
  // necessary.
  const std::string bericht = NeustartVergleich(*MSFlexGrid3, gezaehlt);
  MSFlexGrid3->show();
  std::string anweisung;
  // Example from the server test: rows at t1 with inputs 100.1…100.8 and at t1+900 with 0.1…0.8
  // give "E001 = E001 + 100.1" … "E008 = E008 + 100.8" for tm > t1. On failure Text4 is emptied,
  // so a later send finds no statement.
  if (!NeustartKorrekturSql(EngineTypeOf(rohdaten), quoted, *MSFlexGrid3, vonTm, anweisung)) {
    Text4->clear();
    ui::MsgBox(
        "Für die Korrektur werden zwei Zeilen mit acht Eingängen gebraucht. "
        "Korrektur wird nicht vorbereitet.");
    return;
  }
  // Declining empties Text4, so neither the backup step nor the send can use the prepared
  // statement.
  if (gezaehlt > 0 &&
      !Frage("Sind Sie sicher, dass die Korrektur noch nicht durgeführt wurde? Es sind ein oder "
             "mehrere Zählerstände größer als der Korrektur Zählerstand.\r\n\r\nWollen Sie "
             "fortfahren?\r\n\r\n" +
             bericht)) {
    Text4->clear();
    return;
  }
  Text4->setPlainText(QString::fromStdString(anweisung));
}

// Checks how fresh the data are, checks that Text4 holds an UPDATE and takes the backup. It never
// runs the statement; that happens in Text4_DblClick.
void frmRohdatenPruefen::cmdZStandKorrDurchfuehren_Click() {
  std::string quoted;
  if (!AktuelleTabelle(quoted)) return;
  int32_t maxTm = 0;
  int32_t minTm = 0;
  int32_t fehlend = 0;
  const vb::Variant rc =
      ADO_GetPeakVollstaendigkeit(rohdaten, AktIERName, maxTm, minTm, fehlend, 0);
  // With no result, maxTm = -1 makes the gap below exceed 600 for any current tm of 600 or more,
  // so the question is asked.
  if (rc.IsEmpty() || vb::CLng(rc) <= 0) maxTm = -1;
  const int32_t jetzt = GetTmMEZJetzt();
  // 600 seconds: data ending 900 seconds before now lead to the question, and data ending 300
  // seconds before now do not.
  if (jetzt - maxTm > 600) {
    const std::string bis = maxTm >= 0 ? vb::CStr(TmToDate(maxTm)) : std::string();
    if (!Frage("Wir empfehlen DRINGEND zuerst das Datenholen für den Datensammler " + AktIERName +
               " durchzuführen.\r\n\r\nDaten sind bis " + bis +
               " vorhanden.\r\n\r\nWollen Sie trotzdem fortfahren?")) {
      return;
    }
  }
  if (Text4->toPlainText().toStdString().find("UPDATE") == std::string::npos) {
    ui::MsgBox(kKeineAnweisung);
    return;
  }
  // Declining the backup ends the handler without doing anything else.
  if (!Frage("Soll die Tabelle " + AktIERName + " gesichert werden?")) return;
  Sanduhr sanduhr;
  if (!RohtabelleSichern(rohdaten, AktIERName, true)) {
    ui::MsgBox("Fehler beim Sichern der Tabelle " + AktIERName + " : " + LetzterFehler);
  }
}

void frmRohdatenPruefen::Text4_DblClick() {
  std::string quoted;
  if (!AktuelleTabelle(quoted)) return;
  if (!Frage("Soll die SQL Anweisung an die Rohdaten.mdb gesendet werden?")) return;
  const std::string sicherung = SicherungsName(AktIERName);
  // In the tests the backup of Z4711 is Z4711_sav. After cmdZStandKorrDurchfuehren has made it,
  // this branch asks to send without a new backup.
  if (ADO_TabelleVorhanden(sicherung, rohdaten)) {
    // An existing backup is never replaced here: it may hold the table before a first send.
    if (!Frage("Die Sicherung " + sicherung +
               " besteht schon und wird nicht ersetzt. Soll die SQL Anweisung ohne neue "
               "Sicherung gesendet werden?")) {
      return;
    }
  } else if (Frage("Soll die Tabelle " + AktIERName + " gesichert werden?")) {
    if (!RohtabelleSichern(rohdaten, AktIERName, false)) {
      ui::MsgBox("Fehler beim Sichern der Tabelle " + AktIERName + " : " + LetzterFehler);
      return;
    }
  }
  // The UPDATE check comes after the backup questions, so a backup can be made even when Text4
  // holds no statement.
  const std::string anweisung = Text4->toPlainText().toStdString();
  if (anweisung.find("UPDATE") == std::string::npos) {
    ui::MsgBox(kKeineAnweisung);
    return;
  }
  Sanduhr sanduhr;
  try {
    // On an exception the message is shown and Text4 is kept, so the statement can be sent again.
    rohdaten.Execute(anweisung);
  } catch (const std::exception& e) {
    ui::MsgBox(std::string("Fehler beim Senden der SQL Anweisung : ") + e.what());
    return;
  }
  // Sent once: a second double click finds no statement to send again.
  Text4->clear();
}

}  // namespace orvo
