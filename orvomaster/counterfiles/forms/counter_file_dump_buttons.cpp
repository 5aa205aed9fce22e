/*
 * Backs the four file-conversion buttons of the meter-list panel, all working through the shared
 * ZaehlerlisteSteuerung held in s_: its grids, Check2, Text13, status label and progress bar. The
 * dump and RB6 conversion buttons ask a question first, then walk the row range with JeZaehler
 * under an hourglass. The fill and end-time buttons act on the current collector AktTolv instead.
 * Each file step catches its own std::exception into LetzterFehler, so a failing file leaves its
 * text there and the run goes on. LetzteRb6Zeit gives the conversion its start time for each
 * meter.
 */
#include "orvomaster/counterfiles/forms/counter_file_dump_buttons.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/data_file_period.h"
#include "orvomaster/counterfiles/p15_gaps.h"
#include "orvomaster/counterfiles/p15_names.h"
#include "orvomaster/counterfiles/p15_rebuild.h"
#include "orvomaster/counterfiles/quarter_hours_to_rb6.h"
#include "orvomaster/counterfiles/rb6_csv_export.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// True only when the box returns vbYes.
bool Gefragt(const std::string& frage) { return ui::MsgBox(frage, ui::vbYesNo) == ui::vbYes; }

// The station number of a collector name such as "S0012" (characters 2 to 5), or the number
// the text reads as.
int32_t StationAusName(const std::string& name) {
  // Only a leading S or s takes the four characters after it, so "S0012" reads as 12. "0012" or
  // "12" go to the plain Val and also give 12, and a name that is no number, such as "virtuell",
  // gives 0.
  if (name.starts_with("S") || name.starts_with("s")) {
    return static_cast<int32_t>(vb::Val(vb::Mid(name, 2, 4)));
  }
  return static_cast<int32_t>(vb::Val(name));
}

}  // namespace

int32_t LetzteRb6Zeit(int32_t lznr, int32_t tarif) {
  RB6Header kopf;
  try {
    // A nonzero result from the header read counts as no usable file, the same as an exception,
    // whose text is kept in LetzterFehler.
    if (RB6_HeaderLesen(RB6_DateiName(DBPath, lznr, tarif), kopf) != 0) return 0;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return 0;
  }
  return kopf.Letzter.Tm;
}

ZaehlerDateienUmwandelnTasten::ZaehlerDateienUmwandelnTasten(QWidget* parent,
                                                             ZaehlerlisteSteuerung& steuerung)
    : QWidget(parent), s_(steuerung) {
  // The buttons stack in one column, 420 units apart in the units Px converts; the height 1635
  // leaves room below the fourth.
  cmdRBDump = SpaltenTaste(this, "cmdRBDump", "RB Dump", 0);
  cmdErzeugeRB6ausRBDateien =
      SpaltenTaste(this, "cmdErzeugeRB6ausRBDateien", "Erzeuge RB6 aus RB Dateien", 420);
  cmdRB_Auffuellen = SpaltenTaste(this, "cmdRB_Auffuellen", "RB Auffüllen", 840);
  cmRB_Datei_Erzeugen = SpaltenTaste(this, "cmRB_Datei_Erzeugen", "RB Dateien erzeugen", 1260);
  resize(Px(kSpaltenBreite), Px(1635));
  connect(cmdRBDump, &QPushButton::clicked, this, [this] { cmdRBDump_Click(); });
  connect(cmdErzeugeRB6ausRBDateien, &QPushButton::clicked, this,
          [this] { cmdErzeugeRB6ausRBDateien_Click(); });
  connect(cmdRB_Auffuellen, &QPushButton::clicked, this, [this] { cmdRB_Auffuellen_Click(); });
  connect(cmRB_Datei_Erzeugen, &QPushButton::clicked, this,
          [this] { cmRB_Datei_Erzeugen_Click(); });
}

void ZaehlerDateienUmwandelnTasten::cmdRBDump_Click() {
  const Zeilenbereich b = BereichDerZeilen(s_, 1);
  // The target folder appears only in the question text; the export calls below take each meter's
  // own file name.
  const std::string ziel = DBPath + "Z" + MandantNr;
  if (!Gefragt(s_.Check2->isChecked() ? "Alle Zähler nach " + ziel + "\\*.txt Exportieren?"
                                      : "Einen Zähler nach " + ziel + "\\*.csv Exportieren?")) {
    return;
  }
  Sanduhr sanduhr;
  s_.lbstatus->show();
  // Each listed meter's data file is exported by its name: a 15-minute series when the name
  // contains "15p", an RB6 file when it contains ".orvo". An exception in one meter leaves its
  // text in LetzterFehler and the loop goes on to the next.
  JeZaehler(s_, b, [](int32_t, ZaehlerTyp& zaehler) {
    std::string name = zaehler.DatenDatei;
    try {
      // The tests keep their letter case: "15P" alone is neither kind.
      if (name.find("15p") != std::string::npos) {
        std::string text;
        int32_t von = 0, bis = 0;
        RB_15pDateiAlsTextExportieren(name, text, von, bis);
      }
      if (name.find(".orvo") != std::string::npos) {
        std::string csv;
        int32_t von = 0, bis = 0;
        RB6_DateiAlsCSVExportieren(name, csv, von, bis, 900, true);
      }
    } catch (const std::exception& e) {
      LetzterFehler = e.what();
    }
  });
}

void ZaehlerDateienUmwandelnTasten::cmdErzeugeRB6ausRBDateien_Click() {
  const Zeilenbereich b = BereichDerZeilen(s_, 1);
  if (!Gefragt(s_.Check2->isChecked() ? "Alle Zähler nach RB6 Exportieren?"
                                      : "Einen Zähler nach RB6 Exportieren?")) {
    return;
  }
  {
    Sanduhr sanduhr;
    s_.lbstatus->show();
    JeZaehler(s_, b, [&](int32_t r, ZaehlerTyp& zaehler) {
      const int32_t lznr = ZaehlerNrDerZeile(s_, r);
      // Each meter continues its own RB6 file: a meter without one starts from its series'
      // oldest sample.
      int32_t start = LetzteRb6Zeit(lznr, zaehler.TaGemessen);
      Status(s_, "Bearbeite Zeile " + std::to_string(r) + " von " + std::to_string(b.bis));
      // The data file is replaced by the 15-minute file of the station named in ZQuelle, with the
      // row number r as the input number. For example, ZQuelle "S0012" on row 2 names input 2 of
      // station 12.
      zaehler.DatenDatei =
          RB_15pDateiName(DatenPath, DBPath, StationAusName(zaehler.ZQuelle), r, 0);
      int32_t ende = 0;
      try {
        // The conversion goes through MSFlexGrid4 and ProgressBar1; a failing meter leaves its
        // error in LetzterFehler and the loop goes on.
        ViertelstundenDateiNachRB6(*s_.MSFlexGrid4, s_.ProgressBar1, lznr, zaehler.DatenDatei, "",
                                   zaehler.TaGemessen, start, ende, 0);
      } catch (const std::exception& e) {
        LetzterFehler = e.what();
      }
    });
    // The collector is reloaded while the hourglass is still held; "Fertig" is shown only after it
    // ends.
    DatensammlerNeuLaden(s_, true);
  }
  Status(s_, "Fertig");
}

void ZaehlerDateienUmwandelnTasten::cmdRB_Auffuellen_Click() {
  int32_t tm = 0;
  // Text13 is turned into the Tm end time for the fill, which covers all AnzEing inputs of the
  // current collector.
  DatumsFeldTm(*s_.Text13, tm);
  try {
    DatenAuffuellenTolv(DatenPath, DBPath, AktTolv.iername, AktTolv.AnzEing, 0, tm);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
}

void ZaehlerDateienUmwandelnTasten::cmRB_Datei_Erzeugen_Click() {
  // An empty field is given "1.1.1970" first, so the date check has text to read; an unreadable
  // date ends the click.
  if (s_.Text13->text().isEmpty()) s_.Text13->setText("1.1.1970");
  int32_t tm = 0;
  if (!DatumsFeldTm(*s_.Text13, tm)) return;
  Sanduhr sanduhr;
  // Only a date that reads as Tm 0 goes on to the search.
  if (tm != 0) return;
  // The earliest end of the collector's 15-minute files; nothing uses it yet.
  int32_t frueheste = DateToTm(vb::Variant("1.1.2034"), false);
  // The collector's KNOTENADR gives the station number used to name each input's 15-minute file;
  // for example, "0012" reads as 12.
  const int32_t station = static_cast<int32_t>(vb::Val(std::string(AktTolv.KNOTENADR)));
  for (int32_t e = 1; e <= AktTolv.AnzEing; ++e) {
    vb::VbDate von;
    vb::VbDate bis;
    try {
      const std::string datei = RB_15pDateiName(DatenPath, DBPath, station, e, 0);
      // Only inputs whose file yields a from/to period take part, and the earliest to-date wins.
      if (RB_DateiVonBisDatum(datei, von, bis) == 0) {
        frueheste = std::min(frueheste, DateVarToTm(vb::Variant(bis), false));
      }
    } catch (const std::exception& ex) {
      LetzterFehler = ex.what();
    }
  }
}

}  // namespace orvo
