/*
 * Builds the ASCII-import group box Frame6 and runs its imports for the current collector AktTolv.
 * MSFlexGrid7 lists the files of the collector's data folder. MSFlexGrid4 holds one loaded file,
 * and the buttons write it into the raw table or the Zaehlerstaende table. Every load goes through
 * DateiLaden, which also keeps the path in geladen_ for the content imports. DateiOeffnen derives
 * the shared TmOffset from the file's time and its last row. The batch loops set the list row and
 * then call the single-file paths. The cancel button sets AbbruchTage, which the imports and the
 * day loop check. Rows whose times lie outside the Tm range are logged and marked red.
 */
#include "orvomaster/rawtools/forms/import_panel.h"

#include <QtGui/QFont>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "orvomaster/acquisition/raw_record_files.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/label_status.h"
#include "orvomaster/devices/protocol_grid_day_file.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_delimited_file.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/day_files.h"
#include "orvomaster/rawtools/forms/form_controls.h"
#include "orvomaster/rawtools/list_record_save.h"
#include "orvomaster/rawtools/memory_file_counter_files.h"
#include "orvomaster/rawtools/raw_file_import.h"
#include "orvomaster/readings/grid_readings.h"
#include "platform/db/recordset.h"
#include "platform/fs/file_system.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/input_box.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The colour of a refused cell.
constexpr int32_t kRot = 255;

QLabel* Beschriftung(QWidget* parent, const QString& name, const char* text, int left, int top,
                     int width) {
  auto* label = Control<QLabel>(parent, name, left, top, width, 255);
  label->setText(QString::fromUtf8(text));
  return label;
}

// Central stations and Multiboxes keep their own times: no offset is added to them.
bool OhneOffset(const TolvTyp& record) {
  // Quelm is matched on the exact type; Multibox is matched anywhere in the type name.
  return record.IERTyp == "Quelm" || record.IERTyp.find("Multibox") != std::string::npos;
}

// The Tm before which a file's times need an offset (01.01.2010 00:00:00).
int32_t PromptGrenze() { return DateToTm(vb::Variant(std::string("1.1.2010")), false); }

// The grid's cells as the readings writer takes them, without the rows `ohne` (ascending).
ui::FlexGridModel AlsModell(const ui::FlexGrid& grid, const std::vector<int32_t>& ohne) {
  ui::FlexGridModel modell;
  modell.SetCols(grid.Cols());
  // One row is dropped for each refused row. ohne must be ascending and lie within the grid for
  // binary_search and this count to agree. Example: 10 rows without {3, 7} gives 8.
  modell.SetRows(grid.Rows() - static_cast<int32_t>(ohne.size()));
  // Row 0 becomes the fixed header only when at least one data row lies below it.
  if (modell.Rows() > 1) modell.SetFixedRows(1);
  int32_t ziel = 0;
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    if (std::binary_search(ohne.begin(), ohne.end(), r)) continue;
    // Rows are packed down: ziel trails r by the number of refused rows already passed.
    for (int32_t c = 0; c < grid.Cols(); ++c) modell.SetTextMatrix(ziel, c, grid.TextMatrix(r, c));
    ++ziel;
  }
  return modell;
}

// A whole number typed into a text box, read as the panel reads numbers and rounded; false
// after a message naming the field when it lies outside the Long range.
bool GanzzahlFeld(const QLineEdit& feld, const std::string& name, int32_t& wert) {
  const std::string text = feld.text().toStdString();
  // The text passes through ZahlAusZellText and then the AlsLong range check. On failure the
  // message names the field and repeats the text.
  if (AlsLong(ZahlAusZellText(text), wert)) return true;
  ui::MsgBox("Ungültige Eingabe " + name + " : " + text, ui::vbOKOnly);
  return false;
}

// The offset of "Laden" as a real number; false after a message when it lies outside the range
// of a Tm.
bool OffsetFeld(const QLineEdit& feld, double& offset) {
  int32_t ganz = 0;
  if (!GanzzahlFeld(feld, "Offset", ganz)) return false;
  // The whole-number read only checks the range. The offset kept is the unrounded number, so
  // "12.6" passes the check and is used as 12.6.
  offset = ZahlAusZellText(feld.text().toStdString());
  return true;
}

}  // namespace

Frame6::Frame6(QWidget* parent)
    : QGroupBox(QString::fromUtf8("frame6 Import ASCII Dateien"), parent) {
  setObjectName("Frame6");
  // A status without a label exists first, so status_ is never null during construction. It is
  // replaced once lbStatusEinlesen exists.
  status_ = std::make_unique<LabelStatus>(nullptr);

  // Left: the memory file, the file list and its buttons.
  Beschriftung(this, "Label3(9)", "DateiNr txt : ", 120, 1080, 1500);
  Text5[0] = Control<QLineEdit>(this, "Text5(0)", 1680, 1050, 900, 285);
  Text5[0]->setText("4");
  Beschriftung(this, "Label3(10)", "HS DateiNr : ", 2600, 1080, 1180);
  Text5[1] = Control<QLineEdit>(this, "Text5(1)", 3780, 1050, 900, 285);
  Text5[1]->setText("0");
  // Below the file list two lines of the column's width: the progress of the imports and of
  // the slave-information read, and the data folder.
  MSFlexGrid7 = Control<ui::FlexGrid>(this, "MSFlexGrid7", 120, 1440, 4560, 1680);
  Label3[7] = Control<QLabel>(this, "Label3(7)", 120, 3180, 4560, 255);
  Label3[8] = Control<QLabel>(this, "Label3(8)", 120, 3480, 4560, 255);
  cmdAlleDateienLaden = Taste(this, "cmdAlleDateienLaden", "AlleDateienLaden", 120, 3780, 2220);
  cmdDateiImportieren = Taste(this, "cmdDateiImportieren", "Datei Importieren", 2460, 3780, 2220);
  cmdAlleDateienImportieren =
      Taste(this, "cmdAlleDateienImportieren", "Alle Dateien Importieren", 120, 4200, 2220);
  cmdAlleDateienMitDatumEinlesen = Taste(this, "cmdAlleDateienMitDatumEinlesen",
                                         "Alle Import In Kesk Tabelle", 2460, 4200, 2220);
  cmdAlleDateienMitDatumEinlesen->setToolTip(
      QString::fromUtf8("Schreibt das aktuelle Grid in die Rohdatentabelle"));

  // Middle: the content grid and what works on it.
  MSFlexGrid4 = Control<ui::FlexGrid>(this, "MSFlexGrid4", 4800, 240, 5000, 3200);
  lbStatusEinlesen = Control<QLabel>(this, "lbStatusEinlesen", 4800, 3480, 5000, 255);
  lbStatusEinlesen->setText("Bereit");
  status_ = std::make_unique<LabelStatus>(lbStatusEinlesen);
  cmdImportInKeskTabelle =
      Taste(this, "cmdImportInKeskTabelle", "Import In Kesk Tabelle", 4800, 3780, 2460);
  cmdImportInKeskTabelle->setToolTip(
      QString::fromUtf8("Schreibt das aktuelle Grid in die Rohdatentabelle"));
  cmdTolv_ImportInZstande =
      Taste(this, "cmdTolv_ImportInZstande", "Import in Zählerstände Tabelle", 7320, 3780, 2480);
  cmdTolv_ImportInZstande->setToolTip(
      QString::fromUtf8("Schreibt das aktuelle Grid in Tabelle Zaehlerstaende."));
  cmdZaehlerstaendeAusTolvTabelleeintragen = Taste(this, "cmdZaehlerstaendeAusTolvTabelleeintragen",
                                                   "Zaehlerstaende schreiben", 4800, 4200, 2460);
  cmdHSInRBLesen =
      Taste(this, "cmdHSInRBLesen", "Hauptspeicher_Datei In_RB_Lesen", 7320, 4200, 2480);
  cmdTagPruefen = Taste(this, "cmdTagPruefen", "TagPruefen", 9960, 3900, 1380);

  // Right: day, file, days and offset.
  Text1 = Control<QLineEdit>(this, "Text1", 9960, 240, 1380, 285);
  Text1->setText("1.1.2009");
  cmdAscIITagLaden = Taste(this, "cmdAscIITagLaden", "Tag laden", 11400, 240, 1380);
  Beschriftung(this, "Label3(28)", "Datei  : ", 9960, 660, 800);
  Text16 = Control<QLineEdit>(this, "Text16", 10800, 630, 1980, 285);
  cmdLadenDatei = Taste(this, "cmdLadenDatei", "Laden", 11400, 990, 1380);
  Text17 = Control<QLineEdit>(this, "Text17", 9960, 990, 1380, 285);
  Text17->setText("1368008984");
  Beschriftung(this, "Label3(5)", "Von Tag  : ", 9960, 1500, 1000);
  Text4[0] = Control<QLineEdit>(this, "Text4(0)", 11040, 1470, 1740, 285);
  Beschriftung(this, "Label3(6)", " Bis Tag  : ", 9960, 1860, 1000);
  Text4[1] = Control<QLineEdit>(this, "Text4(1)", 11040, 1830, 1740, 285);
  cmdAlleTageLaden = Taste(this, "cmdAlleTageLaden", "Alle Tage Laden", 9960, 2220, 1500);
  cmdAlleTageLadenAbbrechen =
      Taste(this, "cmdAlleTageLadenAbbrechen", "Abbrechen", 11520, 2220, 1260);
  Frame8 = Control<QGroupBox>(this, "Frame8", 9960, 2700, 2820, 1100);
  Combo1 = Control<QComboBox>(Frame8, "Combo1", 120, 240, 2580, 315);
  cmdAlleKeskLaden = Taste(Frame8, "cmdAlleKeskLaden", "Alle Kesk Laden", 120, 630, 2580);

  // The longest captions take a smaller font, so that they show whole on their buttons.
  for (QPushButton* lang : {cmdAlleDateienImportieren, cmdAlleDateienMitDatumEinlesen,
                            cmdTolv_ImportInZstande, cmdHSInRBLesen}) {
    QFont klein = lang->font();
    klein.setPointSizeF(klein.pointSizeF() * (lang == cmdHSInRBLesen ? 0.72 : 0.8));
    lang->setFont(klein);
  }
  // Binds a button to a member handler through a pointer to member, with this captured; the
  // handlers take no arguments.
  const auto an = [this](QPushButton* taste, void (Frame6::*handler)()) {
    connect(taste, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  an(cmdAlleDateienLaden, &Frame6::cmdAlleDateienLaden_Click);
  an(cmdAscIITagLaden, &Frame6::cmdAscIITagLaden_Click);
  an(cmdDateiImportieren, &Frame6::cmdDateiImportieren_Click);
  an(cmdAlleDateienImportieren, &Frame6::cmdAlleDateienImportieren_Click);
  an(cmdLadenDatei, &Frame6::cmdLadenDatei_Click);
  an(cmdImportInKeskTabelle, &Frame6::cmdImportInKeskTabelle_Click);
  an(cmdAlleDateienMitDatumEinlesen, &Frame6::cmdAlleDateienMitDatumEinlesen_Click);
  an(cmdAlleTageLaden, &Frame6::cmdAlleTageLaden_Click);
  an(cmdAlleTageLadenAbbrechen, &Frame6::cmdAlleTageLadenAbbrechen_Click);
  an(cmdTolv_ImportInZstande, &Frame6::cmdTolv_ImportInZstande_Click);
  an(cmdAlleKeskLaden, &Frame6::cmdAlleKeskLaden_Click);
  an(cmdHSInRBLesen, &Frame6::cmdHSInRBLesen_Click);
  an(cmdTagPruefen, &Frame6::cmdTagPruefen_Click);
  // This button calls an optional std::function member, so a click does nothing while it is unset.
  connect(cmdZaehlerstaendeAusTolvTabelleeintragen, &QPushButton::clicked, this, [this] {
    if (cmdZaehlerstaendeAusTolvTabelleeintragen_Click)
      cmdZaehlerstaendeAusTolvTabelleeintragen_Click();
  });
  // A double-click opens the file as the operator, so refusals are also shown as message boxes.
  connect(MSFlexGrid7, &ui::FlexGrid::DblClick, this, [this] { MSFlexGrid7_DblClick(); });
}

Frame6::~Frame6() = default;

bool Frame6::HsDateiNr(int32_t& n) {
  // HsDateiNrLesen decides whether the text is valid. On false, n must not be used.
  if (HsDateiNrLesen(Text5[1]->text().toStdString(), n)) return true;
  ui::MsgBox("Ungültige HS DateiNr : " + Text5[1]->text().toStdString(), ui::vbOKOnly);
  return false;
}

bool Frame6::DateiLaden(const std::string& pfad) {
  // geladen_ takes the path before the load, even a failed one, so a later content import names
  // this path.
  geladen_ = pfad;
  MSFlexGrid4->SetRows(1);
  try {
    // The grid is first cut to its header. A read that throws only sets LetzterFehler and leaves
    // fewer than two rows, so the function returns false.
    FlexGridAusTextDatei(*MSFlexGrid4, pfad, false, ";", 0, 0);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  if (MSFlexGrid4->Rows() < 2) return false;
  MSFlexGrid4->SetFixedRows(1);
  return true;
}

void Frame6::cmdAlleDateienLaden_Click() {
  int32_t nrTxt = 0;
  if (!GanzzahlFeld(*Text5[0], "DateiNr txt", nrTxt)) return;
  const std::string kennung = DateiKennung(AktTolv.iername, nrTxt);
  // The HS77 and HS33 identifiers cut the list to two rows and fill it. A file number below 10
  // fills it again and shows the row count and the folder.
  if (kennung == "HS77" || kennung == "HS33") {
    MSFlexGrid7->SetRows(2);
    ADO_RohdatenDateienListe(*MSFlexGrid7, AktTolv, DatenPath, kennung);
  }
  if (nrTxt < 10) {
    ADO_RohdatenDateienListe(*MSFlexGrid7, AktTolv, DatenPath, kennung);
    Label3[7]->setText(QString::number(MSFlexGrid7->Rows()));
    Label3[8]->setText(Q(DatenPath + AktTolv.iername));
  }
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid7, breite, 0);
}

void Frame6::cmdAscIITagLaden_Click() {
  const std::string text = Text1->text().toStdString();
  TolvTyp* element = AuswahlElement ? AuswahlElement() : nullptr;
  // With no AuswahlElement callback, or no element selected, the message is the same as for a bad
  // date.
  if (!vb::IsDate(vb::Variant(text)) || element == nullptr) {
    ui::MsgBox("Kein gültiges Datum : " + text, ui::vbOKOnly);
    return;
  }
  const std::string kennung = MandantNr == "8100" ? "HS04" : "0";
  const std::string pfad = ADO_GetTagesDateiName(vb::Variant(vb::CDate(vb::Variant(text))),
                                                 element->iername, DatenPath, vb::Variant(kennung));
  // An empty name means no day file was found; the grid is left as it was.
  if (pfad.empty()) return;
  DateiLaden(pfad);
  FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid4);
  lbStatusEinlesen->setText(Q(pfad));
}

void Frame6::MSFlexGrid7_DblClick() { DateiOeffnen(true); }

bool Frame6::DateiOeffnen(bool vomBediener) {
  const std::string name = MSFlexGrid7->TextMatrix(MSFlexGrid7->Row(), 0);
  // A name that PlainFileName refuses stops the open before any path is built.
  if (!PlainFileName(name, "MSFlexGrid7_DblClick")) return false;
  const std::string pfad = DatenPath + AktTolv.iername + "\\" + name;
  int32_t dateiZeit = 0;
  const vb::Variant datum = fDateiInfo(pfad, dateiZeit);
  MSFlexGrid4->show();
  if (!DateiLaden(pfad)) return false;
  // The Tm column comes from the collector's first memory file, whatever HS DateiNr says.
  const int32_t spalte = AktTolv.HS_Datei[0].HS_SpalteTm;
  const auto ablehnen = [&](const std::string& grund) {
    const std::string text = "Datei " + pfad + " abgelehnt: " + grund;
    LogSchreiben(text);
    lbStatusEinlesen->setText(Q(text));
    if (vomBediener) ui::MsgBox(text, ui::vbOKOnly);
    return false;
  };
  // Example: HS_SpalteTm 3 in a file of three columns gives a refusal saying the time stands in
  // column 4.
  if (spalte < 0 || spalte >= MSFlexGrid4->Cols()) {
    return ablehnen("zu wenige Spalten (" + std::to_string(MSFlexGrid4->Cols()) +
                    "), die Zeit steht in Spalte " + std::to_string(spalte + 1));
  }
  // The offset is the file's own time less the last row's Tm. Example: file time 1000000 and last
  // Tm 400000 give 600000. A value outside the Long range refuses the file.
  const std::string letzteZeit = MSFlexGrid4->TextMatrix(MSFlexGrid4->Rows() - 1, spalte);
  int32_t letzter = 0;
  int32_t offset = 0;
  if (!AlsLong(ZahlAusZellText(letzteZeit), letzter) ||
      !AlsLong(static_cast<double>(dateiZeit) - letzter, offset)) {
    return ablehnen("letzte Zeit " + letzteZeit + " außerhalb des Tm-Bereichs");
  }
  TmOffset = offset;
  // Central stations and Multiboxes get the fixed 315532800, with no message. Other collectors are
  // shown the file time, the last entry and the offset.
  if (!OhneOffset(AktTolv)) {
    ui::MsgBox("DateTime Datei = " + vb::CStr(datum) + "\r\nletzter Eintrag = " +
                   vb::CStr(TmToDate(letzter)) + "\r\nTmOffSet = " + std::to_string(TmOffset),
               ui::vbOKOnly);
  } else {
    TmOffset = 315532800;
  }
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid4, breite, 0);
  return true;
}

void Frame6::cmdTagPruefen_Click() {
  int32_t rc = 0;
  {
    // The Sanduhr object lives only for the check, so it is gone before any message. DoEvents
    // keeps events running while the check works.
    Sanduhr sanduhr;
    rc = TagPruefen(*MSFlexGrid4, [] { ui::DoEvents(); });
  }
  if (rc != 0) ui::MsgBox("Fehler in der Tabelle rc = " + std::to_string(rc), ui::vbOKOnly);
}

void Frame6::cmdDateiImportieren_Click() { DateiImportieren(true); }

void Frame6::DateiImportieren(bool vomBediener) {
  // This notice is shown on every call, including each file of a batch import.
  ui::MsgBox("Achtung Funktion für ein Quelm muss noch geprüft werden. TmOffset + Offset für Quelm",
             ui::vbOKOnly);
  // Only an operator's click clears the cancel flag, so a batch keeps a cancel pressed during the
  // run.
  if (vomBediener) AbbruchTage.clear();
  int32_t n = 0;
  if (!HsDateiNr(n)) return;
  // The file is the list's current row, which the batch loop sets before each call.
  const int32_t zeile = MSFlexGrid7->Row();
  const std::string name = MSFlexGrid7->TextMatrix(zeile, 0);
  if (!PlainFileName(name, "cmdDateiImportieren_Click")) return;
  const std::string ordner = DatenPath + AktTolv.iername + "\\";
  const std::string pfad = ordner + name;
  Sanduhr sanduhr;
  if (!DateiLaden(pfad)) return;
  RohImportZeiten zeiten;
  ASCII_GetTmVonBis(*MSFlexGrid4, AktTolv.HS_Datei[n].HS_SpalteTm, zeiten.von, zeiten.bis);
  // A grid without times, or one whose last time comes before its first, ends the import without a
  // message.
  if (zeiten.von == 0 || zeiten.bis == 0 || zeiten.bis < zeiten.von) return;
  // The offset is asked only when both ends lie before 2010 and no offset is set yet. A number is
  // rounded and becomes the offset. A date gives its Tm less the first time. Any other answer
  // leaves 0, and an empty answer cancels.
  if (zeiten.von < PromptGrenze() && zeiten.bis < PromptGrenze() && TmOffset == 0) {
    int32_t von = zeiten.von, bis = zeiten.bis;
    const std::string antwort =
        ui::InputBox("Tm Offset als Datum oder Tm Wert : ",
                     "Import in RohdatenTm Offset wird benötigt!  von=" + TmToText(von) +
                         " bis=" + TmToText(bis),
                     std::to_string(TmOffset));
    if (antwort.empty()) return;
    double offset = 0;
    try {
      if (vb::IsNumeric(vb::Variant(antwort))) {
        offset = std::nearbyint(vb::CDbl(vb::Variant(antwort)));
      } else if (vb::IsDate(vb::Variant(antwort))) {
        offset = DateToTm(vb::Variant(vb::CDate(vb::Variant(antwort))), false) -
                 static_cast<double>(zeiten.von);
      }
    } catch (const std::exception&) {
      // A number or date beyond what the conversions hold: refused below.
      offset = std::numeric_limits<double>::infinity();
    }
    if (!AlsLong(offset, TmOffset)) {
      ui::MsgBox("Ungültiger Tm Offset : " + antwort, ui::vbOKOnly);
      return;
    }
  }
  // Central stations and Multiboxes import without an offset, whatever was typed.
  if (OhneOffset(AktTolv)) TmOffset = 0;
  zeiten.offset = TmOffset;
  GridImportCounts gezaehlt;
  const int32_t rc = RohdateiImportieren(AktTolv, n, *MSFlexGrid4, zeiten, pfad, &gezaehlt);
  ImportGezaehlt(name, gezaehlt);
  // A cancelled import wrote only part of the file, or nothing, and a file with refused lines
  // was not imported whole: either keeps its name, so that the operator sees it again.
  if (rc == 0 && AbbruchTage != "Abbrechen" && gezaehlt.refused == 0 &&
      zeile != MSFlexGrid7->Rows() - 1) {
    // ".TXT" in the upper-cased name becomes ".sav", e.g. "a.txt" becomes "A.sav". An existing
    // target is deleted first, and a failure of either step is ignored. The list's last row also
    // keeps its name.
    std::string neu = vb::UCase(name);
    const size_t txt = neu.find(".TXT");
    if (txt != std::string::npos) neu.replace(txt, 4, ".sav");
    try {
      platform::fs::Kill(ordner + neu);
    } catch (const std::exception&) {
    }
    try {
      platform::fs::Name(pfad, ordner + neu);
    } catch (const std::exception&) {
    }
  } else if (rc == kZeilenAbgelehnt) {
    LogSchreiben("Fehler import Datei " + pfad + " : " + LetzterFehler);
  } else if (rc != 0) {
    LogSchreiben(LetzterFehler + "Fehler import Datei " + pfad +
                 " errorcode=" + std::to_string(rc));
  }
}

void Frame6::cmdAlleDateienImportieren_Click() {
  AbbruchTage.clear();
  // A set offset is offered for all files. Declining clears it, so the first file before 2010 asks
  // for one again.
  if (TmOffset != 0) {
    // For S2238 the offset is replaced by a fixed value before the question.
    if (AktTolv.iername == "S2238") TmOffset = 619644600;
    int32_t tm = TmOffset;
    if (ui::MsgBox("Soll der Offset " + std::to_string(TmOffset) +
                       " für alle Dateien verwendet werden? [" + vb::CStr(TmToDate(tm)) + "]",
                   ui::vbYesNo) != ui::vbYes) {
      TmOffset = 0;
    }
  }
  Sanduhr sanduhr;
  const int32_t zeilen = MSFlexGrid7->Rows();
  // The loop stops at the smaller of the row count at the start and the current row count.
  for (int32_t i = 1; i <= zeilen - 1 && i < MSFlexGrid7->Rows(); ++i) {
    if (MSFlexGrid7->TextMatrix(i, 0).empty()) continue;
    MSFlexGrid7->SetRow(i);
    Label3[7]->setText(Q(AktTolv.iername + " Datei " + std::to_string(i) + " von " +
                         std::to_string(zeilen) + " importieren"));
    MSFlexGrid4->hide();
    DateiImportieren(false);
  }
  Label3[7]->setText(Q("Fertig " + AktTolv.iername));
  TolvTyp* element = AuswahlElement ? AuswahlElement() : nullptr;
  // After all the files, readings are entered once for the selected element when both the callback
  // and the element exist. The list is then reloaded.
  if (element != nullptr && ZaehlerstaendeEintragen) ZaehlerstaendeEintragen(*element);
  cmdAlleDateienLaden_Click();
}

void Frame6::cmdLadenDatei_Click() {
  AbbruchTage.clear();
  int32_t n = 0;
  if (!HsDateiNr(n)) return;
  // The path typed into Text16 is loaded directly, and the offset typed into Text17 is used
  // instead of TmOffset.
  if (!DateiLaden(Text16->text().toStdString())) return;
  RohImportZeiten zeiten;
  ASCII_GetTmVonBis(*MSFlexGrid4, AktTolv.HS_Datei[n].HS_SpalteTm, zeiten.von, zeiten.bis);
  if (zeiten.von == 0 || zeiten.bis == 0 || zeiten.bis < zeiten.von) return;
  if (!OffsetFeld(*Text17, zeiten.offset)) return;
  Sanduhr sanduhr;
  GridImportCounts gezaehlt;
  const std::string datei = Text16->text().toStdString();
  const int32_t rc = RohdateiImportieren(AktTolv, n, *MSFlexGrid4, zeiten, datei, &gezaehlt);
  ImportGezaehlt(datei, gezaehlt);
  if (rc == kZeilenAbgelehnt) {
    ui::MsgBox("fehler : " + LetzterFehler, ui::vbOKOnly);
  } else if (rc != 0) {
    ui::MsgBox("fehler", ui::vbOKOnly);
  }
}

void Frame6::cmdImportInKeskTabelle_Click() { InhaltImportieren(true); }

void Frame6::InhaltImportieren(bool vomBediener) {
  if (vomBediener) AbbruchTage.clear();
  Sanduhr sanduhr;
  RohImportZeiten zeiten;
  if (ZahlAusZellText(Text5[0]->text().toStdString()) > 10) {
    // The M-Bus and analog files name their times as text after two characters, newest
    // first.
    for (int32_t r = 1; r < MSFlexGrid4->Rows(); ++r) {
      const std::string text = vb::Mid(MSFlexGrid4->TextMatrix(r, 2), 3);
      int32_t tm = 0;
      if (vb::IsDate(vb::Variant(text))) tm = DateVarToTm(vb::Variant(text), false);
      // A cell whose text is no date becomes 0.
      MSFlexGrid4->SetTextMatrix(r, 2, std::to_string(tm));
    }
    // With the newest row first, the lowest and highest times are passed in reverse order, into
    // bis and von.
    ASCII_GetTmVonBis(*MSFlexGrid4, 2, zeiten.bis, zeiten.von);
    zeiten.ab1970 = true;
  } else {
    // Other files keep their Tm in column 3.
    ASCII_GetTmVonBis(*MSFlexGrid4, 3, zeiten.von, zeiten.bis);
  }
  int32_t n = 0;
  if (!HsDateiNr(n)) return;
  if (zeiten.von == 0 || zeiten.bis == 0 || zeiten.bis < zeiten.von) return;
  GridImportCounts gezaehlt;
  // The return code is not read; only the counts reach the status label.
  RohdateiImportieren(AktTolv, n, *MSFlexGrid4, zeiten, geladen_, &gezaehlt);
  ImportGezaehlt(geladen_, gezaehlt);
}

void Frame6::cmdAlleDateienMitDatumEinlesen_Click() {
  AbbruchTage.clear();
  Sanduhr sanduhr;
  for (int32_t i = 1; i < MSFlexGrid7->Rows(); ++i) {
    if (MSFlexGrid7->TextMatrix(i, 0).empty()) continue;
    MSFlexGrid7->SetRow(i);
    // Each listed file is opened without message boxes, and only the files that DateiOeffnen
    // accepts are imported.
    if (DateiOeffnen(false)) InhaltImportieren(false);
  }
  Label3[7]->setText(Q("Fertig " + AktTolv.iername));
}

void Frame6::Zaehlerstaende(int32_t offset) {
  TolvTyp* element = AuswahlElement ? AuswahlElement() : nullptr;
  if (element == nullptr) return;
  platform::db::Recordset rs;
  std::string sql = "zaehlerstaende";
  if (!ADO_GetRecordset(adobasis, rs, sql, 1)) return;
  // The rows that ZeitenAusserhalb returns for column 3 are logged and marked red, then left out
  // of the written model.
  const std::vector<int32_t> abgelehnt = ZeitenAusserhalb(*MSFlexGrid4, 3, 0, offset);
  ZeilenAbgelehnt(geladen_, 3, abgelehnt);
  try {
    const ui::FlexGridModel modell = AlsModell(*MSFlexGrid4, abgelehnt);
    ADO_ZaehlerstaendeEingangSchreiben(rs, modell, *element, 3, 4, *status_, false, offset, 0);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreiben("Fehler Zaehlerstaende : " + LetzterFehler);
  }
  // Once the recordset has opened, it is closed on every path, also after a write error.
  CloseQuietly(rs);
}

void Frame6::cmdAlleTageLaden_Click() {
  const auto tag = [](QLineEdit* feld) -> int32_t {
    const vb::Variant text(feld->text().toStdString());
    if (!vb::IsDate(text)) return 0;
    const int32_t tm = DateVarToTm(vb::Variant(vb::CDate(text)), false);
    // A day number is the Tm divided by 86400, e.g. Tm 172800 is day 2. A bad date, or a Tm at or
    // below 0, gives 0, which ends the run.
    return tm > 0 ? tm / 86400 : 0;
  };
  const int32_t erster = tag(Text4[0]);
  if (erster == 0) return;
  const int32_t letzter = tag(Text4[1]);
  if (letzter == 0) return;
  AbbruchTage.clear();
  TolvTyp* element = AuswahlElement ? AuswahlElement() : nullptr;
  if (element == nullptr) return;
  platform::db::Recordset rs;
  std::string sql = "zaehlerstaende";
  if (!ADO_GetRecordset(adobasis, rs, sql, 1)) return;
  // AbbruchTage is checked before each day.
  for (int32_t d = erster; d <= letzter && AbbruchTage != "Abbrechen"; ++d) {
    int32_t tm = d * 86400;
    const std::string datum = vb::CStr(vb::Variant(TmToDateTage(tm)));
    const std::string pfad =
        ADO_GetTagesDateiName(vb::Variant(datum), element->iername, DatenPath, vb::Variant("0"));
    lbStatusEinlesen->setText(Q(" Lese " + element->iername + " Tag " + datum));
    // A day without a file name ends the whole run. A file that loads no rows is skipped after the
    // grid is cleared.
    if (pfad.empty()) break;
    if (!DateiLaden(pfad)) {
      MSFlexGrid4->Clear();
      continue;
    }
    const std::vector<int32_t> abgelehnt = ZeitenAusserhalb(*MSFlexGrid4, 3, 0, 0);
    ZeilenAbgelehnt(pfad, 3, abgelehnt);
    try {
      const ui::FlexGridModel modell = AlsModell(*MSFlexGrid4, abgelehnt);
      ADO_ZaehlerstaendeEingangSchreiben(rs, modell, *element, 3, 4, *status_, false, 0, 0);
    } catch (const std::exception& e) {
      LetzterFehler = e.what();
      LogSchreiben("Fehler Zaehlerstaende : " + LetzterFehler);
    }
  }
  CloseQuietly(rs);
}

// Only sets the flag; the imports and the day loop see it when they next check.
void Frame6::cmdAlleTageLadenAbbrechen_Click() { AbbruchTage = "Abbrechen"; }

void Frame6::cmdTolv_ImportInZstande_Click() {
  AbbruchTage.clear();
  int32_t offset = 0;
  if (!GanzzahlFeld(*Text17, "Offset", offset)) return;
  Sanduhr sanduhr;
  Zaehlerstaende(offset);
}

void Frame6::ImportGezaehlt(const std::string& datei, const GridImportCounts& gezaehlt) {
  lbStatusEinlesen->setText(Q(datei + " : " + std::to_string(gezaehlt.stored) + " importiert, " +
                              std::to_string(gezaehlt.refused) + " abgewiesen"));
}

void Frame6::ZeilenAbgelehnt(const std::string& datei, int32_t spalte,
                             const std::vector<int32_t>& zeilen) {
  if (zeilen.empty()) return;
  // Each refused row becomes the current cell so that it can be coloured. The grid's current row
  // and column therefore end on the last refused row.
  for (int32_t r : zeilen) {
    const std::string zeit = MSFlexGrid4->TextMatrix(r, spalte);
    LogSchreiben("Datei " + datei + " Zeile " + std::to_string(r) + " abgelehnt: Zeit " + zeit +
                 " außerhalb des Tm-Bereichs");
    MSFlexGrid4->SetRow(r);
    MSFlexGrid4->SetCol(spalte);
    MSFlexGrid4->SetCellBackColor(kRot);
  }
  lbStatusEinlesen->setText(Q(std::to_string(zeilen.size()) +
                              " Zeilen abgelehnt (Zeit außerhalb des Tm-Bereichs) : " + datei));
}

void Frame6::Combo1_Click() {
  if (MSFlexGrid1 == nullptr || Combo1->currentIndex() < 0) return;
  // Combo entry i selects row i + 1 of MSFlexGrid1, below its header. MSFlexGrid1 and its click
  // handler are optional.
  const int32_t zeile = Combo1->currentIndex() + 1;
  if (zeile >= MSFlexGrid1->Rows()) return;
  MSFlexGrid1->SetRow(zeile);
  if (MSFlexGrid1_Click) MSFlexGrid1_Click();
}

void Frame6::Combo2_Click(QComboBox& combo2) {
  // The entry's data becomes DateiNr txt and its index becomes HS DateiNr; then the file list is
  // reloaded.
  Text5[0]->setText(QString::number(combo2.currentData().toInt()));
  Text5[1]->setText(QString::number(combo2.currentIndex()));
  cmdAlleDateienLaden_Click();
}

void Frame6::cmdAlleKeskLaden_Click() {
  const int32_t anzahl = Combo1->count();
  for (int32_t i = 0; i < anzahl; ++i) {
    Sanduhr sanduhr;
    Combo1->setCurrentIndex(i);
    // The row is selected and handled inside Combo1_Click, then selected and handled again after
    // DoEvents, before the readings are written.
    Combo1_Click();
    if (MSFlexGrid1 != nullptr && i + 1 < MSFlexGrid1->Rows()) {
      MSFlexGrid1->SetRow(i + 1);
      ui::DoEvents();
      if (MSFlexGrid1_Click) MSFlexGrid1_Click();
    }
    if (cmdZaehlerstaendeAusTolvTabelleeintragen_Click)
      cmdZaehlerstaendeAusTolvTabelleeintragen_Click();
  }
}

void Frame6::cmdHSInRBLesen_Click() {
  // The main status label is used when set; otherwise the import's own label.
  QLabel* label = lbStatus != nullptr ? lbStatus : lbStatusEinlesen;
  LabelStatus status(label);
  HauptspeicherInRBLesen(AktTolv, *MSFlexGrid4, status, label);
}

}  // namespace orvo
