/*
 * Builds the meter-list panel inside the group box frame12, placing each control from twip
 * coordinates and wiring every button, the grid and Text9 to a handler. cmdZaehlerListeTolv_Click
 * either hides the frame or shows it for the selected collector: it records the collector's row,
 * columns 1 and 2 of that row in MSFlexGrid1 and the node address, then fills MSFlexGrid8. The
 * delete, reload and lookup handlers read that recorded state, so the panel has to be opened
 * before they act on the right collector. Delete runs go through Loeschen, which disables the run
 * buttons and reloads the listed collector afterwards. The readings view fills a list form that is
 * created on first use, adding raw values for four days starting at Text9.
 */
#include "orvomaster/program/forms/meter_list_panel.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <exception>
#include <vector>

#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/memory_file_grids.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_list_data_files.h"
#include "orvomaster/masterdata/raw_values_at_time.h"
#include "orvomaster/masterdata/reading_deletes.h"
#include "orvomaster/masterdata/reading_lookup.h"
#include "orvomaster/program/forms/readings_list_form.h"
#include "orvomaster/readings/meter_sheet.h"
#include "platform/db/ado_enums.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;
namespace ui = platform::ui;

namespace {

// Conversions between std::string and QString, both going through Qt's UTF-8 handling.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Creates a control owned by `parent` through Qt's parent ownership, names it and places it with
// every twip value converted by Px.
template <typename T>
T* Control(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* control = new T(parent);
  control->setObjectName(name);
  control->setGeometry(Px(left), Px(top), Px(width), Px(height));
  return control;
}

// The panel's own buttons stand in three rows below the counter-file buttons, in columns
// 3060 twips apart from the left of those buttons.
constexpr int kZeile0 = 3210;
// The rows are 360 twips apart; kZeile0 is the row above the first row of panel buttons.
constexpr int kZeile1 = 3570;
constexpr int kZeile2 = 3930;
constexpr int kZeile3 = 4290;
constexpr int kSpalte1 = 6840;
constexpr int kSpalte2 = 9900;
constexpr int kSpalte3 = 12960;

// Every panel button is 2960 by 330 twips, which leaves 100 twips between columns spaced 3060
// apart. The text is read as UTF-8 so that umlauts in the literals display correctly.
QPushButton* Taste(QWidget* parent, const char* name, const char* text, int left, int top) {
  auto* taste = Control<QPushButton>(parent, name, left, top, 2960, 330);
  taste->setText(QString::fromUtf8(text));
  return taste;
}

// The place and width of the open panel and its frame's designed height, in twips.
constexpr int kOffenOben = 1800;
// kOffenBreite sets the width of both the panel and the opened frame. The frame keeps its own
// height when it is opened, and only the panel takes kHoehe.
constexpr int kOffenBreite = 16095;
constexpr int kHoehe = 4695;

}  // namespace

ZaehlerlistePanel::ZaehlerlistePanel(QGroupBox* frame12, ZaehlerlisteSteuerung& s)
    : QWidget(frame12), frame12_(frame12), s_(s) {
  setObjectName("Zaehlerliste");
  // The panel covers the frame from its top-left corner.
  setGeometry(0, 0, Px(kOffenBreite), Px(kHoehe));
  Check2 = Control<QCheckBox>(this, "Check2", 120, 240, 3000, 255);
  Check2->setText(QString::fromUtf8("Befehl für alle Eingänge"));
  auto* abDatum = Control<QLabel>(this, "Label_AbDatum", 3240, 240, 900, 255);
  abDatum->setText("Ab Datum");
  Text13 = Control<QLineEdit>(this, "Text13", 4200, 210, 2520, 315);
  // Text13 starts out with a fixed date, which cmdGetZstandZumDatum reads as the reading date.
  Text13->setText("07.11.2011 06:00");
  MSFlexGrid8 = Control<ui::FlexGrid>(this, "MSFlexGrid8", 120, 600, 6600, 3960);

  auto* datum = Control<QLabel>(this, "Label_Text9", kSpalte1, kZeile1 + 30, 700, 255);
  datum->setText("Datum");
  Text9 = Control<QLineEdit>(this, "Text9", kSpalte1 + 720, kZeile1, 2240, 330);
  cmdZstaendeAnzeigenAm =
      Taste(this, "cmdZstaendeAnzeigenAm", "Zählerstände Anzeigen", kSpalte2, kZeile1);
  cmdGetZstandZumDatum =
      Taste(this, "cmdGetZstandZumDatum", "GetZStandZumDatum", kSpalte3, kZeile1);
  // Both delete buttons share this tooltip.
  const char* loeschTipp = "Löscht für diesen Zähler alle Daten aus der Tabelle Zählerstände";
  cmdDatenEingLoeschen =
      Taste(this, "cmdDatenEingLoeschen", "Alle ZStände löschen", kSpalte1, kZeile2);
  cmdDatenEingLoeschen->setToolTip(QString::fromUtf8(loeschTipp));
  cmdDatenEingLoeschenAbTm =
      Taste(this, "cmdDatenEingLoeschenAbTm", "ZStände löschen ab", kSpalte2, kZeile2);
  cmdDatenEingLoeschenAbTm->setToolTip(QString::fromUtf8(loeschTipp));
  cmdDatenNeuHolen =
      Taste(this, "cmdDatenNeuHolen", "Daten aus den Rohdaten lesen", kSpalte3, kZeile2);
  cmdDatenNeuHolen->setToolTip(QString::fromUtf8(
      "Schreibt in die Tabelle Zählerstände mit der Funktion : Tolv_ZaehlerstaendeEintragen"));
  cmdMBusSchnittstellenZaehlerInTabZaehlerstaende =
      Taste(this, "cmdMBusSchnittstellenZaehlerInTabZaehlerstaende",
            "MB Schnittstellen extrahieren", kSpalte1, kZeile3);
  cmdZaehlerListeZurueck = Taste(this, "cmdZaehlerListeZurueck", "Zurück", kSpalte3, kZeile3);
  cmdDruckdoseBerechnen =
      Taste(this, "cmdDruckdoseBerechnen", "DruckdoseBerechnen", kSpalte2, kZeile3);
  cmdSyncMit_Lumio = Taste(this, "cmdSyncMit_Lumio", "Sync mit Lumio", kSpalte3, kZeile0);
  // The raw-data cut by Text9; the program connects it to the collector maintenance.
  cmdRohdatenLoeschenab =
      Taste(this, "cmdRohdatenLoeschenab", "RohdatenLoeschenab", kSpalte2, kZeile0);
  cmdRohdatenLoeschenab->setToolTip(
      QString::fromUtf8("Löscht in dallen Datensammlern alle Daten vor dem eingegebenen Datum."));

  // Every connection uses `this` as its context, so Qt drops it when the panel is destroyed and
  // the lambdas never run on a dead panel.
  connect(MSFlexGrid8, &ui::FlexGrid::Click, this, [this] { MSFlexGrid8_Click(); });
  connect(Text9, &QLineEdit::editingFinished, this, [this] { Text9_EditEnde(); });
  connect(cmdDatenEingLoeschen, &QPushButton::clicked, this,
          [this] { cmdDatenEingLoeschen_Click(); });
  connect(cmdDatenEingLoeschenAbTm, &QPushButton::clicked, this,
          [this] { cmdDatenEingLoeschenAbTm_Click(); });
  connect(cmdDatenNeuHolen, &QPushButton::clicked, this, [this] { cmdDatenNeuHolen_Click(); });
  connect(cmdGetZstandZumDatum, &QPushButton::clicked, this,
          [this] { cmdGetZstandZumDatum_Click(); });
  connect(cmdZstaendeAnzeigenAm, &QPushButton::clicked, this,
          [this] { cmdZstaendeAnzeigenAm_Click(); });
  connect(cmdMBusSchnittstellenZaehlerInTabZaehlerstaende, &QPushButton::clicked, this,
          [this] { cmdMBusSchnittstellenZaehlerInTabZaehlerstaende_Click(); });
  connect(cmdZaehlerListeZurueck, &QPushButton::clicked, this,
          [this] { cmdZaehlerListeZurueck_Click(); });
  connect(cmdDruckdoseBerechnen, &QPushButton::clicked, this,
          [this] { cmdDruckdoseBerechnen_Click(); });
  connect(cmdSyncMit_Lumio, &QPushButton::clicked, this, [this] { cmdSyncMit_Lumio_Click(); });
}

// Works as a toggle: a visible frame is hidden and nothing else happens, while a hidden frame is
// shown and filled.
void ZaehlerlistePanel::cmdZaehlerListeTolv_Click() {
  if (!frame12_->isHidden()) {
    frame12_->hide();
    return;
  }
  // Each step that fails is logged and the next one runs.
  auto schritt = [](const auto& tun) {
    try {
      tun();
    } catch (const std::exception& e) {
      LetzterFehler = e.what();
      LogSchreiben("Fehler fehler_cmdZaehlerListeTolv_Click error=" + LetzterFehler + " Status = ");
    }
  };
  frame12_->show();
  frame12_->raise();
  frame12_->setGeometry(0, Px(kOffenOben), Px(kOffenBreite), frame12_->height());
  frame12_->setTitle(Q("Zählerliste " + AktTolv.iername + " Einbaudatum " + AktTolv.ERFASSUNGAB));
  // zeile_ is -1 when no collector row is selected.
  zeile_ = s_.AktTolvZeile ? *s_.AktTolvZeile : -1;
  // A row outside MSFlexGrid1, or a grid with too few columns, leaves c1_ and c2_ empty. For
  // example, with Cols() == 2, c1_ takes column 1 and c2_ becomes "".
  const bool imGrid = zeile_ >= 0 && zeile_ < s_.MSFlexGrid1->Rows();
  c1_ = imGrid && s_.MSFlexGrid1->Cols() > 1 ? s_.MSFlexGrid1->TextMatrix(zeile_, 1) : "";
  c2_ = imGrid && s_.MSFlexGrid1->Cols() > 2 ? s_.MSFlexGrid1->TextMatrix(zeile_, 2) : "";
  knotenAdr_ = AktTolv.KNOTENADR;
  Sanduhr sanduhr;
  schritt([this] {
    // Text9 is filled only when it is empty, so a date the user typed survives reopening the
    // panel.
    if (Text9->text().isEmpty()) Text9->setText(Q(vb::CStr(vb::Variant(vb::Now()))));
  });
  schritt([this] { ADO_ZaehlerInfoAnzeigen(AktTolv, *MSFlexGrid8); });
  schritt([this] { ZaehlerlisteDNameEintragen(*MSFlexGrid8); });
  schritt([this] {
    int32_t breite = 0;
    // The width from the adjustment is not used here.
    FlexGridSpaltenBreiteAnpassen(*window(), *MSFlexGrid8, breite, 0);
  });
}

void ZaehlerlistePanel::cmdZaehlerListeZurueck_Click() { frame12_->hide(); }

void ZaehlerlistePanel::MSFlexGrid8_Click() { FlexGridZeileMarkieren(*MSFlexGrid8, -1); }

// A numeric entry is read as a tm value and replaced by its date text; anything that is not
// numeric stays as typed.
void ZaehlerlistePanel::Text9_EditEnde() {
  const vb::Variant text(S(Text9->text()));
  if (!vb::IsNumeric(text)) return;
  const double zahl = vb::CDbl(text);
  // A negative number is no time: it stays as typed.
  if (zahl < 0 || zahl > 2147483647.0) return;
  int32_t tm = vb::CLng(vb::Variant(zahl));
  Text9->setText(Q(vb::CStr(vb::Variant(TmToDateTage(tm)))));
}

// GelistetenNeuLaden and cmdDatenNeuHolen index TolvListe with zeile_, so they must check this
// first. The row number of MSFlexGrid1 is used directly as the list index.
bool ZaehlerlistePanel::GelisteterDatensammlerDa() {
  if (zeile_ >= 0 && zeile_ < static_cast<int32_t>(TolvListe.size())) return true;
  LetzterFehler = "Datensammler Zeile " + std::to_string(zeile_) + " ist nicht in der Liste";
  ui::MsgBox(LetzterFehler, ui::vbOKOnly);
  return false;
}

// Locks the three buttons that start long runs so that a run cannot be started again while it is
// still going.
void ZaehlerlistePanel::LaufTastenFreigeben(bool frei) {
  for (QPushButton* taste : {cmdDatenEingLoeschen, cmdDatenEingLoeschenAbTm, cmdDatenNeuHolen})
    taste->setEnabled(frei);
}

void ZaehlerlistePanel::cmdDatenEingLoeschen_Click() {
  // The selected row of MSFlexGrid8 is shown as the input number; Check2 only changes the wording
  // of the question.
  const std::string n = std::to_string(MSFlexGrid8->Row());
  const std::string frage =
      Check2->isChecked()
          ? "Alle RB Dateien vom " + c1_ + " " + c2_ + " werden gelöscht! Wollen Sie fortfahren?"
          : "RB Datei für Eing " + n + "  am " + c1_ + " " + c2_ +
                " werden gelöscht! Wollen Sie fortfahren?";
  if (!Bestaetigt(frage)) return;
  // Without a time limit, the cut time and the date text are unused.
  Loeschen(false, 0, "");
}

void ZaehlerlistePanel::cmdDatenEingLoeschenAbTm_Click() {
  int32_t grenze = 0;
  // The cut time must be read from Text9 before any question is asked; when the date is invalid,
  // nothing is deleted.
  if (!DatumsFeldTm(*Text9, grenze)) {
    ui::MsgBox("Kein gültiges Datum angegeben.", ui::vbOKOnly);
    return;
  }
  const std::string d = S(Text9->text());
  const std::string n = std::to_string(MSFlexGrid8->Row());
  const std::string frage = Check2->isChecked()
                                ? "Alle Daten vom " + c1_ + " " + c2_ + " werden ab dem " + d +
                                      " gelöscht! Wollen Sie fortfahren?"
                                : "Daten für Eing " + n + "  am " + c1_ + " " + c2_ + " wird  " +
                                      d + " gelöscht! Wollen Sie fortfahren?";
  if (!Bestaetigt(frage)) return;
  Loeschen(true, grenze, d);
}

void ZaehlerlistePanel::Loeschen(bool abTm, int32_t grenzeTm, const std::string& datumText) {
  if (!GelisteterDatensammlerDa()) return;
  ZStandLoeschung auftrag;
  auftrag.abTm = abTm;
  auftrag.grenzeTm = grenzeTm;
  auftrag.datumText = datumText;
  auftrag.knotenAdr = knotenAdr_;
  // Each row from bereich.von to bereich.bis, inclusive, goes into the job together with its meter
  // number. When von is greater than bis, the list stays empty.
  const Zeilenbereich bereich = BereichDerZeilen(s_, 1);
  for (int32_t r = bereich.von; r <= bereich.bis; ++r) {
    auftrag.zeilen.push_back({r, ZaehlerNrDerZeile(s_, r)});
  }
  LaufTastenFreigeben(false);
  Sanduhr sanduhr;
  // ZaehlerstaendeLoeschen fills in the elapsed seconds, which appear in the status line on
  // success.
  double sekunden = 0;
  const int16_t rc = ZaehlerstaendeLoeschen(
      adobasis, auftrag,
      [this](int32_t zeile, const ZaehlerTyp& zaehler) {
        // Called once per meter, so the status line follows the run.
        Status(s_, std::to_string(zeile) + " Lösche " + zaehler.DatenDatei);
      },
      sekunden);
  // Only a return code of 0 reloads the collector. Any other code shows the LetzterFehler text
  // left by the run.
  if (rc == 0) {
    GelistetenNeuLaden();
    Status(s_, "Fertig mit löschen in " + vb::CStr(vb::Variant(sekunden)) + " sec");
  } else {
    ui::MsgBox(LetzterFehler, ui::vbOKOnly);
  }
  // The buttons are enabled again after both success and failure.
  LaufTastenFreigeben(true);
}

// Reloads TolvListe[zeile_] from the database. The result must be numeric and 0; otherwise a
// message is shown and AktTolv stays unchanged.
void ZaehlerlistePanel::GelistetenNeuLaden() {
  TolvTyp& element = TolvListe[zeile_];
  int32_t iernr = element.iernr;
  const vb::Variant rc = ADO_Tolv_GetInfoAll(element, iernr, true);
  if (!rc.IsNumericType() || vb::CLng(rc) != 0) {
    ui::MsgBox("Fehler beim lesen der Tolv Info as der ADO Datenbank", ui::vbOKOnly);
    return;
  }
  // AktTolv takes the fresh copy only if the selected row is still the one the panel was opened
  // for, so another collector's data is not overwritten.
  if (s_.AktTolvZeile != nullptr && *s_.AktTolvZeile == zeile_) AktTolv = element;
}

void ZaehlerlistePanel::cmdDatenNeuHolen_Click() {
  if (!GelisteterDatensammlerDa()) return;
  LaufTastenFreigeben(false);
  Sanduhr sanduhr;
  int32_t tmVon = 0;
  int32_t vonEing = 0;
  // A missing chkImportZStand counts as unchecked and passes 0.
  const int32_t schalter = chkImportZStand != nullptr && chkImportZStand->isChecked() ? 1 : 0;
  // The run starts with tmVon and vonEing both at 0, and the status label is passed twice.
  ZaehlerstaendeEintragenUeberSeam(TolvListe[zeile_], *s_.MSFlexGrid4, s_.lbstatus, s_.lbstatus,
                                   s_.ProgressBar1, Grid1, tmVon, vonEing, schalter);
  LaufTastenFreigeben(true);
}

void ZaehlerlistePanel::cmdGetZstandZumDatum_Click() {
  // Column 1 of the selected MSFlexGrid8 row holds the meter number; text that is not numeric
  // gives 0 through Val.
  const int32_t lznr =
      vb::CLng(vb::Variant(vb::Val(MSFlexGrid8->TextMatrix(MSFlexGrid8->Row(), 1))));
  const vb::Variant text(S(Text13->text()));
  // A Text13 value that is not a date ends the lookup without a message.
  if (!vb::IsDate(text)) return;
  // Passing the date through CDate and back turns it into the standard date text used in both the
  // query and the message.
  const std::string d = vb::CStr(vb::Variant(vb::CDate(text)));
  double zStand = 0;
  double verbrauch = 0;
  std::string einheit;
  // A return value of 0 means success; any other value shows LetzterFehler.
  if (ADO_GetZStandZumDatum(lznr, d, zStand, einheit, verbrauch) == 0) {
    ui::MsgBox("Zählerstand zum " + d + " ist " + vb::CStr(vb::Variant(zStand)), ui::vbOKOnly);
  } else {
    ui::MsgBox(LetzterFehler, ui::vbOKOnly);
  }
}

void ZaehlerlistePanel::cmdMBusSchnittstellenZaehlerInTabZaehlerstaende_Click() {
  // Only opens the raw-data connection when it is not already open.
  if (rohdaten.State() != platform::db::adStateOpen) ADO_ConnectRohdaten("");
}

// The list form is created on first use with the window as its parent. Because liste_ becomes null
// once the form is deleted, the next call creates a new one.
frmZaehlerstaendeAusRohdaten& ZaehlerlistePanel::Liste() {
  if (liste_.isNull()) liste_ = new frmZaehlerstaendeAusRohdaten(window());
  return *liste_;
}

void ZaehlerlistePanel::cmdZstaendeAnzeigenAm_Click() {
  frmZaehlerstaendeAusRohdaten& liste = Liste();
  ui::FlexGrid& grid = *liste.ListGrid;
  grid.Clear();
  // There is one row per input plus the header row. The grid has 8 columns, but only 7 receive a
  // heading, and column 4 is left empty in every row.
  grid.SetRows(AktTolv.AnzEing + 1);
  grid.SetCols(8);
  const char* koepfe[] = {"Eing", "lznr", "Zählernummer", "Zählername", "", "", ""};
  for (int32_t c = 0; c < 7; ++c) grid.SetTextMatrix(0, c, koepfe[c]);
  // The loop stops at kMaxEingNr even when AnzEing is larger, which keeps the Eing index within
  // that limit. Input 3 is labelled "E03".
  const int32_t letzter = std::min<int32_t>(AktTolv.AnzEing, kMaxEingNr);
  for (int32_t i = 1; i <= letzter; ++i) {
    const TolvEing& e = AktTolv.Eing[i];
    grid.SetTextMatrix(i, 0, "E" + vb::Format(vb::Variant(i), "00"));
    grid.SetTextMatrix(i, 1, std::to_string(e.lznr));
    grid.SetTextMatrix(i, 2, e.ZNr);
    grid.SetTextMatrix(i, 3, e.Zname);
    grid.SetTextMatrix(i, 5, std::to_string(e.tarifgrp));
    grid.SetTextMatrix(i, 6, std::to_string(e.Tarif));
  }
  FlexGridSpaltenBreiteMitLabel(grid, *liste.GridLabel);
  liste.show();
  liste.sql =
      " SELECT zaehler.EINGNR, zaehler.LZNR, zaehler.TARIFGRUPPE, zaehler.MB_ZyklusZeit, "
      "zaehler.ZNR, zaehler.ZNAME,  zaehler.MB_Id, zaehler.MBAdr, zaehler.MBIndex, "
      "zaehler.MB_Medium, zaehler.MB_Einheit, zaehler.EinheitenFaktor from Zaehler WHERE "
      "(((zaehler.ZQUELLE)=?)) order by eingnr;";
  // The collector name is bound to the single ? in the query.
  liste.ListeLaden(liste.sql, {vb::Variant(AktTolv.iername)});
  // Each time point on its own: one that fails leaves the others.
  const vb::Variant datum(S(Text9->text()));
  if (vb::IsDate(datum)) {
    const vb::VbDate dt = vb::CDate(datum);
    // Covers the Text9 date and the three days after it, days 0 to 3. A Text9 value that is not a
    // date skips raw values entirely.
    for (int tage = 0; tage < 4; ++tage) {
      try {
        ZeitpunkteEintragen(vb::DateAdd("d", tage, dt));
      } catch (const std::exception& e) {
        LetzterFehler = e.what();
      }
    }
  }
  // The columns are sized again because the raw-value columns added above change the widths.
  FlexGridSpaltenBreiteMitLabel(grid, *liste.GridLabel);
}

// Loads the raw data for the window around `datum` into the form's MSFlexGrid1, keeps that grid
// hidden as a staging area, and copies the values for `datum` into ListGrid.
void ZaehlerlistePanel::ZeitpunkteEintragen(vb::VbDate datum) {
  frmZaehlerstaendeAusRohdaten& liste = Liste();
  const ZeitpunktFenster fenster = FensterUm(datum);
  Quelm_DatenTmVonBisLaden(rohdaten, AktTolv.iername, 0, vb::Variant(fenster.von),
                           vb::Variant(fenster.bis), *liste.MSFlexGrid1);
  liste.MSFlexGrid1->hide();
  RohwerteSpalteEintragen(*liste.MSFlexGrid1, *liste.ListGrid, datum);
}

}  // namespace orvo
