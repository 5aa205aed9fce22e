// The tools of Frame14 that work on the loaded period: the gap tools, the time-jump search,
// the counter-reading corrections, the min/max removal and the column sums.
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/forms/form_controls.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_panel_selection.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "orvomaster/rawtools/raw_grid_corrections.h"
#include "orvomaster/rawtools/raw_grid_gaps.h"
#include "orvomaster/rawtools/raw_grid_min_max.h"
#include "orvomaster/rawtools/raw_grid_time_jumps.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

}  // namespace

// Places the buttons on Frame14 with Taste. cmdZeilenTmEinfuegen and Command1 share one position,
// and the former is hidden right away, so "Lücke berechnen" is the button seen there.
void Frame10::CreateTools() {
  cmdZeitspruengeSuchen =
      Taste(Frame14, "cmdZeitsprüngeSuchen", "Zeitsprünge suchen", 1080, 840, 2100);
  cmdZeitspruengeSuchen->setToolTip(QString::fromUtf8(
      "Sucht nach Zeitstempel die kleiner als die vorherigen sind und nach ZeitLücken. Füllt "
      "diese Lücken auf. Mit Lücke berechnen können die Werte nachgetragen werden."));
  cmdZeilenTmEinfuegen = Taste(Frame14, "cmdZeilenTmEinfügen",
                               "Fehlende Zeilen einfügen (900s Auflösung)", 3240, 840, 1900);
  cmdZeilenTmEinfuegen->setToolTip(QString::fromUtf8(
      "Sind in der Aufzeichnung Lücken, so werden diese aufgefüllt. Anschließend kann mit "
      "Lücke Berechnen mit Interpollierten Werten aufgefüllt werden."));
  cmdZeilenTmEinfuegen->hide();
  Command1 = Taste(Frame14, "Command1", "Lücke berechnen", 3240, 840, 1900);
  Command1->setToolTip(QString::fromUtf8(
      "Klicken Sie erst auf Tm in der ersten leeren Zeile. Sind die Werte dann berechnet können "
      "Sie anschließend auf Zeile von bis in Rohdaten speichern klicken."));
  cmdZeileSpeichern = Taste(Frame14, "cmdZeileSpeichern", "Zeile Speichern", 5200, 840, 1900);
  cmdZeileSpeichern->setToolTip(
      QString::fromUtf8("Zeile von bis speichern. Die Zeile muss vorhanden sein."));
  cmdZeileVonBisInRohDatenSpeichern = Taste(Frame14, "cmdZeileVonBisInRohDatenSpeichern",
                                            "Zeile VonBis in Rohdaten speichern", 7160, 840, 3500);
  cmdZeileVonBisInRohDatenSpeichern->setToolTip(QString::fromUtf8(
      "Speichert die aufgefüllten Daten in die Datenbanktabelle. D.h. Die Zeile darf nicht "
      "existieren!"));
  cmdZaehlerStaendeZurueckRechnen = Taste(Frame14, "cmdZaehlerStaendeZurueckRechnen",
                                          "ZaehlerStaendeZurueckRechnen", 2780, 1260, 3300);
  cmdZaehlerStaendeZurueckRechnen->setToolTip(
      QString::fromUtf8("Zählerstände in den Rohdaten zurückrechnen"));
  cmdQuelmNeustartkorrigieren =
      Taste(Frame14, "cmdQuelmNeustartkorrigieren", "Neustart korrigieren", 6140, 1260, 2400);
  cmdWerteMinUndMaxAngezeigtEntfernen = Taste(Frame14, "cmdWerteMinUndMaxAngezeigtEntfernen",
                                              "Min Max angezeigt entfernen", 8600, 1260, 3200);
  cmdWerteMinUndMaxAngezeigtEntfernen->setToolTip(QString::fromUtf8(
      "Entfernt alle Werte im angezeigtenZeitraum welche kleiner als der Anfang und größer als "
      "der Ende ZStand. Mit Klick auf rechte Maustaste wird der SQL String angezeigt."));
  cmdSummenBerechnen = Taste(Frame14, "cmdSummenBerechnen", "SummenBerechnen", 10720, 840, 1860);
}

// Must run after CreateTools, because the table copies the button pointers it made. Each clicked
// signal calls its member handler through the pointer-to-member captured for that entry.
void Frame10::ConnectTools() {
  const std::pair<QPushButton*, void (Frame10::*)()> tasten[] = {
      {cmdZeileSpeichern, &Frame10::cmdZeileSpeichern_Click},
      {cmdZeileVonBisInRohDatenSpeichern, &Frame10::cmdZeileVonBisInRohDatenSpeichern_Click},
      {cmdZeilenTmEinfuegen, &Frame10::cmdZeilenTmEinfuegen_Click},
      {Command1, &Frame10::Command1_Click},
      {cmdZeitspruengeSuchen, &Frame10::cmdZeitspruengeSuchen_Click},
      {cmdZaehlerStaendeZurueckRechnen, &Frame10::cmdZaehlerStaendeZurueckRechnen_Click},
      {cmdQuelmNeustartkorrigieren, &Frame10::cmdQuelmNeustartkorrigieren_Click},
      {cmdWerteMinUndMaxAngezeigtEntfernen, &Frame10::cmdWerteMinUndMaxAngezeigtEntfernen_Click},
      {cmdSummenBerechnen, &Frame10::cmdSummenBerechnen_Click},
  };
  for (const auto& [taste, handler] : tasten) {
    connect(taste, &QPushButton::clicked, this, [this, h = handler] { (this->*h)(); });
  }
  // Frame10 filters the min/max button's events. A right click there writes the two min/max
  // statements into Text25 and leaves the database unchanged.
  cmdWerteMinUndMaxAngezeigtEntfernen->installEventFilter(this);
}

void Frame10::cmdZeilenTmEinfuegen_Click() {
  const int32_t bis = Auswahl->BisZeile();
  const int32_t neu = FehlendeZeilenEinfuegen(*MSFlexGrid13, Auswahl->VonZeile(), bis);
  // BisZeile is rewritten only when the returned row differs from the old bis.
  if (neu != bis) Auswahl->SetBisZeile(neu);
}

// Takes the input count of the loaded memory file from the collector's HS_Datei table; a file
// number outside that array gives 0 inputs. The hourglass ends before the message box. Von 3 and
// bis 4 between E001 11 (row 2) and 14 (row 5) come out as 12 and 13.
void Frame10::Command1_Click() {
  if (!Auswahl->Geladen()) return;
  const int32_t f = Auswahl->DateiNr();
  const int32_t eingaenge =
      f >= 0 && f < static_cast<int32_t>(std::size(Auswahl->Sammler().HS_Datei))
          ? Auswahl->Sammler().HS_Datei[f].HS_AnzEing
          : 0;
  std::string meldung;
  {
    Sanduhr sanduhr;
    meldung =
        LueckeBerechnen(*MSFlexGrid13, Auswahl->VonZeile(), Auswahl->BisZeile(), f, eingaenge);
  }
  if (!meldung.empty()) ui::MsgBox(meldung, ui::vbOKOnly);
}

// The clock message is shown on every run; the memory message and the scroll only follow a memory
// finding. The scroll also needs more than 20 grid rows, header included. With 60 rows and the
// SatzNr jump at grid row 30, row 30 becomes the top row.
void Frame10::cmdZeitspruengeSuchen_Click() {
  const ZeitspruengeErgebnis e = ZeitspruengeSuchen(*MSFlexGrid13);
  ui::MsgBox(UhrzeitMeldung(e), ui::vbOKOnly);
  if (e.speicher == 0) return;
  ui::MsgBox(SpeicherMeldung(e), ui::vbOKOnly);
  if (MSFlexGrid13->Rows() > 20 && e.ersterBefund >= 1) {
    int32_t oben = e.ersterBefund;
    FlexGridTopRowSetzen(*MSFlexGrid13, oben);
  }
}

// Corrects the stored readings of the loaded collector and file over inputs VonEing to BisEing,
// from the date in Text14 passed as a Variant. Readings 460, 470, 480 before 500 become 480, 490,
// 500: each gets 500 - 480 = 20 added.
void Frame10::cmdZaehlerStaendeZurueckRechnen_Click() {
  if (!Auswahl->Geladen()) return;
  Sanduhr sanduhr;
  ZaehlerStaendeZurueckRechnen(rohdaten, Auswahl->Sammler().iername, Auswahl->DateiNr(),
                               Auswahl->VonEing(), Auswahl->BisEing(),
                               vb::Variant(Auswahl->Text14->text().toStdString()));
}

// Empty, so the "Neustart korrigieren" button is connected but changes nothing.
void Frame10::cmdQuelmNeustartkorrigieren_Click() {}

// Yes takes inputs 10 to 35, No takes only the clicked column's input (column 6 gives input 2),
// and Cancel ends. AktSpalteFlex13 0 counts as no column clicked.
void Frame10::cmdWerteMinUndMaxAngezeigtEntfernen_Click() {
  if (!Auswahl->Geladen()) return;
  const int antwort =
      ui::MsgBox("Entfernen MinMax für alle Eingänge durchführen?", ui::vbYesNoCancel);
  if (antwort == ui::vbCancel) return;
  std::vector<int32_t> eingaenge;
  if (antwort == ui::vbYes) {
    for (int32_t k = 10; k <= 35; ++k) eingaenge.push_back(k);
  } else {
    if (Auswahl->AktSpalteFlex13 == 0) {
      ui::MsgBox("Bitte erst eine Spalte anklicken", ui::vbOKOnly);
      return;
    }
    eingaenge.push_back(Auswahl->AktSpalteFlex13 - 4);
  }
  std::string letzte;
  bool ok = false;
  {
    Sanduhr sanduhr;
    ok = MinMaxEntfernen(rohdaten, *MSFlexGrid13, Auswahl->Sammler().iername, eingaenge, letzte);
  }
  // The message comes from LetzterFehler, for example "Erste und letzte Zeile brauchen eine Nr"
  // after the sum rows.
  if (!ok) {
    ui::MsgBox(LetzterFehler, ui::vbOKOnly);
    return;
  }
  // letzte is the last statement run; when it is empty, Text25 keeps its text.
  if (!letzte.empty()) Text25->setPlainText(QString::fromStdString(letzte + "       Ausgeführt"));
}

// Button 2 only shows the statements, the false variant first and then the true one; in the
// min/max test these are the "<" and ">" updates bounded by the first and last row's Nr.
void Frame10::cmdWerteMinUndMaxAngezeigtEntfernen_MouseDown(int button) {
  if (button != 2 || !Auswahl->Geladen()) return;
  const int32_t k = Auswahl->AktSpalteFlex13 - 4;
  const std::string& t = Auswahl->Tabelle();
  Text25->setPlainText(QString::fromStdString(MinMaxSql(*MSFlexGrid13, t, k, false) + "\r\n" +
                                              MinMaxSql(*MSFlexGrid13, t, k, true)));
}

// Writes sum rows into the grid; the row labelled "Summe" and the rows below it hold no Nr.
void Frame10::cmdSummenBerechnen_Click() {
  if (!Auswahl->Geladen()) return;
  Sanduhr sanduhr;
  SummenBerechnen(*MSFlexGrid13, Auswahl->Sammler());
}

}  // namespace orvo
