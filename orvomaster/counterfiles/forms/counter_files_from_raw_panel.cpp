/*
 * Backs the panel that turns raw readings into RB6 files and meter readings. Two runs walk
 * collectors or inputs and hand each to ZaehlerstaendeEintragenUeberSeam, with chkImportZStand as
 * its switch. cmdRB6Schreiben reads each input's raw rows into MSFlexGrid4 and writes them with
 * RB6_WerteSchreiben, and the last button imports the files of virtual and VBZ meters into the
 * readings table. Progress goes to the shared status label, to lbStatusEinlesen and, when Grid1 is
 * set, as time-stamped lines in Grid1. The run over all collectors swaps its start button for a
 * cancel button.
 */
#include "orvomaster/counterfiles/forms/counter_files_from_raw_panel.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <exception>
#include <optional>

#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/forms/raw_input_columns.h"
#include "orvomaster/counterfiles/rb6_writer.h"
#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/masterdata/state.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

std::string Text(const QLabel* label) { return label->text().toStdString(); }

}  // namespace

ZaehlerDateienAusRohdatenTasten::ZaehlerDateienAusRohdatenTasten(QWidget* parent,
                                                                 ZaehlerlisteSteuerung& steuerung)
    : QWidget(parent), s_(steuerung) {
  cmdRB6DateienerzeugenAlle =
      SpaltenTaste(this, "cmdRB6DateienerzeugenAlle", "RB6 Dateien erzeugen", 0);
  // The cancel button sits at the same place as the start button and is shown only while the run
  // over all collectors lasts.
  cmdRBEintragenAbbrechen = SpaltenTaste(this, "cmdRBEintragenAbbrechen", "RB Abbrechen", 0);
  cmdRBEintragenAbbrechen->hide();
  cmdRB6DateienerzeugenBrask =
      SpaltenTaste(this, "cmdRB6DateienerzeugenBrask", "RB6Dateien erzeugen", 450);
  cmdRB6Schreiben = SpaltenTaste(this, "cmdRB6Schreiben", "RB6 schreiben", 900);
  lbStatusEinlesen = new QLabel(this);
  lbStatusEinlesen->setObjectName("lbStatusEinlesen");
  // A status line of the panel's own, below the three buttons, filled by StatusEinlesen.
  lbStatusEinlesen->setGeometry(0, Px(1320), Px(4500), Px(255));
  cmdrbDateienInTabZaehlerstaende =
      SpaltenTaste(this, "cmdrbDateienInTabZaehlerstaende",
                   "RB in Zählerstände übertragen [VBZ virtuell]", 1680);
  chkImportZStand = new QCheckBox(QString::fromUtf8("Zählerstände eintragen"), this);
  chkImportZStand->setObjectName("chkImportZStand");
  // Readings are entered by default; the check state becomes switch 1 or 0 for each run.
  chkImportZStand->setChecked(true);
  // As wide as a button of the column: the opener of the impulse panel stands beside it.
  chkImportZStand->setGeometry(0, Px(2100), Px(kSpaltenBreite), Px(255));
  // The virtual-meter caption needs a wider column.
  for (QPushButton* taste :
       {cmdRB6DateienerzeugenAlle, cmdRBEintragenAbbrechen, cmdRB6DateienerzeugenBrask,
        cmdRB6Schreiben, cmdrbDateienInTabZaehlerstaende}) {
    taste->resize(Px(4500), taste->height());
  }
  resize(Px(4500), Px(2400));
  connect(cmdRB6DateienerzeugenAlle, &QPushButton::clicked, this,
          [this] { cmdRB6DateienerzeugenAlle_Click(); });
  connect(cmdRBEintragenAbbrechen, &QPushButton::clicked, this,
          [this] { cmdRBEintragenAbbrechen_Click(); });
  connect(cmdRB6DateienerzeugenBrask, &QPushButton::clicked, this,
          [this] { cmdRB6DateienerzeugenBrask_Click(); });
  connect(cmdRB6Schreiben, &QPushButton::clicked, this, [this] { cmdRB6Schreiben_Click(); });
  connect(cmdrbDateienInTabZaehlerstaende, &QPushButton::clicked, this,
          [this] { cmdrbDateienInTabZaehlerstaende_Click(); });
}

void ZaehlerDateienAusRohdatenTasten::BildschirmZeile(const std::string& text) {
  // Without Grid1 nothing is logged; each line starts with the current time and a tab and is
  // inserted at index 1.
  if (Grid1 != nullptr) Grid1->AddItem(vb::CStr(vb::Variant(vb::Now())) + "\t" + text, 1);
}

void ZaehlerDateienAusRohdatenTasten::StatusEinlesen(const std::string& text) {
  lbStatusEinlesen->setText(QString::fromStdString(text));
  // The same text goes to the panel's own label and to the shared status line.
  Status(s_, text);
}

void ZaehlerDateienAusRohdatenTasten::cmdRB6DateienerzeugenAlle_Click() {
  Sanduhr sanduhr;
  // Every statement of this run is skipped when it fails, and the run goes on.
  AbbruchAlle.clear();
  ui::DoEvents();
  // The readings connection is closed, with any failure ignored, and replaced by a fresh one
  // before the run.
  SkipOnFault([] { ado_ZStaende.Close(); });
  ado_ZStaende = platform::db::Connection();
  cmdRBEintragenAbbrechen->show();
  cmdRB6DateienerzeugenAlle->hide();
  ui::FlexGrid& grid = *s_.MSFlexGrid1;
  // The loop walks from the selected row of MSFlexGrid1 to its last row. Row i also indexes
  // TolvListe, so TolvListe.at throws for an index it lacks, and SkipOnFault skips that row.
  const int32_t letzte = grid.Rows() - 1;
  const int32_t schalter = chkImportZStand->isChecked() ? 1 : 0;
  for (int32_t i = grid.Row(); i <= letzte; ++i) {
    SkipOnFault([&] { FlexGridZeileMarkieren(grid, i); });
    SkipOnFault([&] {
      int32_t tmVon = 0;
      int32_t vonEing = 0;
      ZaehlerstaendeEintragenUeberSeam(TolvListe.at(i), *s_.MSFlexGrid4, s_.lbstatus, s_.lbstatus,
                                       s_.ProgressBar1, Grid1, tmVon, vonEing, schalter);
    });
    // The cancel button shows the start button again.
    if (AbbruchAlle == "Abbrechen" || Text(s_.lbstatus) == "Abbrechen" ||
        !cmdRB6DateienerzeugenAlle->isHidden()) {
      break;
    }
  }
  // However the loop ends, the two buttons return to their state before the run.
  cmdRBEintragenAbbrechen->hide();
  cmdRB6DateienerzeugenAlle->show();
}

void ZaehlerDateienAusRohdatenTasten::cmdRBEintragenAbbrechen_Click() {
  cmdRBEintragenAbbrechen->hide();
  cmdRB6DateienerzeugenAlle->show();
  // This status text is what the running loop checks for.
  Status(s_, "Abbrechen");
}

void ZaehlerDateienAusRohdatenTasten::cmdRB6DateienerzeugenBrask_Click() {
  const Zeilenbereich b = BereichDerZeilen(s_, 1);
  const std::string frage =
      s_.Check2->isChecked()
          ? "Alle RB Dateien vom " + DatensammlerText(s_) + " erzeugen! Wollen Sie fortfahren?"
          : "RB Datei für Eing " + std::to_string(b.von) + "  am " + DatensammlerText(s_) +
                " erzeugen! Wollen Sie fortfahren?";
  if (!Bestaetigt(frage)) return;
  Sanduhr sanduhr;
  AbbruchAlle.clear();
  cmdRB6DateienerzeugenBrask->hide();
  int32_t abDatum = 0;
  DatumsFeldTm(*s_.Text13, abDatum);
  // Frame12 and this button are shown again after the catch, so they reappear even when an input
  // throws.
  s_.Frame12->hide();
  const int32_t schalter = chkImportZStand->isChecked() ? 1 : 0;
  try {
    for (int32_t r = b.von; r <= b.bis; ++r) {
      ui::DoEvents();
      // Each input starts from the date field: a start moved by one input would keep the next
      // input's older raw rows out of its file.
      int32_t tmVon = abDatum;
      // The row number is taken as the input number of the current collector AktTolv.
      int32_t vonEing = r;
      ZaehlerstaendeEintragenUeberSeam(AktTolv, *s_.MSFlexGrid4, s_.lbstatus, s_.lbstatus,
                                       s_.ProgressBar1, Grid1, tmVon, vonEing, schalter);
    }
    int32_t iernr = AktTolv.iernr;
    // After the run, the collector's info is read again and shown in MSFlexGrid8 when a display
    // callback is set.
    ADO_Tolv_GetInfoAll(AktTolv, iernr, true);
    if (s_.ZaehlerInfoAnzeigen) s_.ZaehlerInfoAnzeigen(AktTolv, *s_.MSFlexGrid8);
  } catch (const std::exception& e) {
    // An exception skips the remaining inputs and the info reload; its text is kept in
    // LetzterFehler.
    LetzterFehler = e.what();
  }
  cmdRB6DateienerzeugenBrask->show();
  s_.Frame12->show();
}

void ZaehlerDateienAusRohdatenTasten::cmdRB6Schreiben_Click() {
  {
    Sanduhr sanduhr;
    const std::string name = AktTolv.iername;
    int32_t basis = 0;
    int32_t art = 0;
    try {
      for (int32_t i = 1; i <= AktTolv.AnzEing; ++i) {
        const std::string text = name + " Eing. " + std::to_string(i);
        const std::string bearbeite = "Bearbeite " + text;
        StatusEinlesen(bearbeite);
        s_.ProgressBar1->setValue(0);
        const TolvEing& eingang = AktTolv.Eing.at(i);
        // An input with no meter number is skipped after its status line.
        if (eingang.lznr == 0) continue;
        StatusEinlesen(bearbeite + " Lese Rohdaten");
        // basis and art come from the collector's raw-data layout and are passed to the raw
        // reader, art as a byte. The reader fills MSFlexGrid4 and returns its row count; with no
        // rows, the write is skipped.
        RohdatenSpalteUndArt(AktTolv, i, basis, art);
        const int32_t zeilen = WerteAusRohdatenUeberSeam(
            rohdaten, AktTolv, i, basis, vb::CByte(vb::Variant(art)), *s_.MSFlexGrid4, 0);
        if (zeilen <= 0) continue;
        BildschirmZeile(text + " Rohdaten gelesen : " + std::to_string(zeilen));
        StatusEinlesen(bearbeite + " Schreibe Daten in RB6 Datei.");
        s_.ProgressBar1->show();
        std::string pfad;
        double faktor = 1;
        // The rows of MSFlexGrid4 go into the meter's RB6 file under the input's tariff, with
        // factor 1. A nonzero result is logged with LetzterFehler and the next input follows.
        const int32_t rc =
            RB6_WerteSchreiben(DBPath, eingang.lznr, *s_.MSFlexGrid4, eingang.Tarif,
                               s_.ProgressBar1, true, pfad, 6000, 1, faktor, true, false);
        s_.ProgressBar1->hide();
        if (rc != 0) BildschirmZeile(text + " Fehler beim schreiben RB6 Datei " + LetzterFehler);
      }
    } catch (const std::exception& e) {
      // An exception stops the remaining inputs; the bar is hidden after the catch as well.
      LetzterFehler = e.what();
    }
    s_.ProgressBar1->hide();
  }
  StatusEinlesen("Fertig mit RB6 einlesen");
}

void ZaehlerDateienAusRohdatenTasten::cmdrbDateienInTabZaehlerstaende_Click() {
  platform::db::Recordset rs;
  std::string sql =
      "Select * from zaehler where (zquelle='virtuell' or zquelle='VBZ') and stufe > 0 ";
  int32_t cursor = 3;
  // A failed query returns before any status change.
  if (!ADO_GetRecordset(adobasis, rs, sql, cursor, -1, 0, false)) return;
  std::optional<Sanduhr> sanduhr;
  try {
    if (!rs.Eof()) {
      // The last row is visited before counting, so RecordCount gives the full row count for the
      // progress text.
      rs.MoveLast();
      rs.MoveFirst();
      const int32_t n = rs.RecordCount();
      // The hourglass is held only when there are rows, and it is released before "Fertig" is
      // shown.
      sanduhr.emplace();
      for (int32_t k = 1; !rs.Eof(); ++k) {
        const double lznr = vb::Val(vb::CStr(rs.Fields("lznr").Value()));
        // A row without a meter number is logged with its position k and skipped.
        if (lznr == 0) {
          LogSchreiben("Fehler cmdrbDateienInTabZaehlerstaende_Click lznr=0 i=" +
                       std::to_string(k));
        } else {
          const std::string t = "Bearbeite Zaehler " + std::to_string(k) + " von " +
                                std::to_string(n) + ". " + vb::CStr(rs.Fields("zname").Value()) +
                                " Eingang ";
          ui::DoEvents();
          // The meter's data are loaded into AktZaehler; a nonzero code is logged and the row
          // skipped.
          const int16_t rc = ADO_ZaehlerGetDaten(adobasis, vb::Variant(lznr), AktZaehler);
          if (rc != 0) {
            LogSchreiben("Fehler cmdrbDateienInTabZaehlerstaende_Click ADO_ZaehlerGetDaten rc=" +
                         std::to_string(rc) + "  " + LetzterFehler);
          } else {
            Status(s_, t);
            // The import reads through MSFlexGrid10 into ado_ZStaende under the meter's basis
            // tariff. A negative count marks a failed import in the Grid1 line.
            const int32_t importiert = DateiInZaehlerstaendeUeberSeam(
                ado_ZStaende, AktZaehler, MSFlexGrid10, AktZaehler.BasisTarif, s_.lbstatus);
            BildschirmZeile(AktZaehler.ZName +
                            (importiert < 0 ? " FEHLER Import " : " Importiert ") +
                            std::to_string(importiert) + " Zählerstände");
          }
        }
        rs.MoveNext();
        // The status text is checked only after moving to the next row, so a stop takes effect
        // once the current meter is done.
        if (Text(s_.lbstatus) == "AbbrechenAlle") break;
      }
    }
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  // The recordset is closed, with any failure ignored, also after an exception.
  SkipOnFault([&] { rs.Close(); });
  sanduhr.reset();
  Status(s_, "Fertig");
}

}  // namespace orvo
