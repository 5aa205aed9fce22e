/*
 * Backs the reset, delete and resize buttons of the meter-list panel. Each click builds a question
 * from Check2, the row range and DatensammlerText, and stops on a No from Bestaetigt. It then
 * loads each row's meter with ZaehlerLaden and picks the file action from the upper-cased data
 * file name. Single-file steps run inside Ueberspringend, so a failure is only recorded in
 * LetzterFehler. DoEvents is called on each row of a run.
 */
#include "orvomaster/counterfiles/forms/counter_file_reset_buttons.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <string>

#include "orvomaster/counterfiles/p15_rebuild.h"
#include "orvomaster/counterfiles/rb6_reset.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_ops.h"
#include "orvomaster/masterdata/state.h"
#include "platform/fs/file_system.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

bool Enthaelt(const std::string& name, const char* gross) {
  // Only the name is upper-cased, so gross must be given in upper case, as every caller here does.
  return vb::UCase(name).find(gross) != std::string::npos;
}

// Runs one statement of a run; a failure leaves its text in LetzterFehler and the run goes on.
template <typename F>
void Ueberspringend(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
}

}  // namespace

ZaehlerDateienRuecksetzTasten::ZaehlerDateienRuecksetzTasten(QWidget* parent,
                                                             ZaehlerlisteSteuerung& steuerung)
    : QWidget(parent), s_(steuerung) {
  cmdRB6Ruecksetzen = SpaltenTaste(this, "cmdRB6Ruecksetzen", "RB6 Rücksetzen", 0);
  cmdRB6DateienLoeschen = SpaltenTaste(this, "cmdRB6DateienLöschen", "RB6Dateien löschen", 420);
  cmdRBDateienGroesseAendern =
      SpaltenTaste(this, "cmdRBDateienGroesseAendern", "RB Dateien Größe ändern", 840);
  resize(Px(kSpaltenBreite), Px(1215));
  connect(cmdRB6Ruecksetzen, &QPushButton::clicked, this, [this] { cmdRB6Ruecksetzen_Click(); });
  connect(cmdRB6DateienLoeschen, &QPushButton::clicked, this,
          [this] { cmdRB6DateienLoeschen_Click(); });
  connect(cmdRBDateienGroesseAendern, &QPushButton::clicked, this,
          [this] { cmdRBDateienGroesseAendern_Click(); });
}

void ZaehlerDateienRuecksetzTasten::cmdRB6Ruecksetzen_Click() {
  int32_t tm = 0;
  // An unreadable date is reported with the field's text and stops the click before any question
  // is asked.
  if (!DatumsFeldTm(*s_.Text13, tm)) {
    ui::MsgBox("Kein gültiges Datum eingegeben " + s_.Text13->text().toStdString(), ui::vbOKOnly);
    return;
  }
  // Unlike the other two buttons, this range starts at the grid's selected row; b.von also names
  // the single input in the question.
  const Zeilenbereich b = BereichDerZeilen(s_, s_.MSFlexGrid8->Row());
  const std::string a = std::to_string(b.von);
  const std::string frage =
      s_.Check2->isChecked()
          ? "Alle RB Dateien ab Zeile " + a + " vom Datensammler " + DatensammlerText(s_) +
                " werden zurückgesetzt! Wollen Sie fortfahren?"
          : "RB Datei für Eing " + a + "  am Datensammler " + DatensammlerText(s_) +
                " werden zurückgesetzt! Wollen Sie fortfahren?";
  if (!Bestaetigt(frage)) return;
  {
    Sanduhr sanduhr;
    for (int32_t r = b.von; r <= b.bis; ++r) {
      ui::DoEvents();
      ZaehlerTyp zaehler;
      ZaehlerLaden(ZaehlerNrDerZeile(s_, r), zaehler);
      const std::string& name = zaehler.DatenDatei;
      Status(s_, std::to_string(r) + " Zurücksetzen" + name);
      // RB6 files go to RB6_Ruecksetzen with tm and 900, and "A015P" series go to
      // RB_15pRuecksetzen with 1000 days. A name matching neither, such as a virtual meter's
      // ".15p" series, is left alone.
      if (!name.empty() && Enthaelt(name, ".ORVO")) {
        Ueberspringend([&] { RB6_Ruecksetzen(name, tm, 900); });
      }
      if (Enthaelt(name, "A015P")) {
        Ueberspringend([&] {
          std::string pfad = name;
          int32_t tage = 1000;
          RB_15pRuecksetzen(pfad, tm, tage);
        });
      }
    }
    // The collector is reloaded while the hourglass is still held; the status line follows after
    // it ends.
    DatensammlerNeuLaden(s_, true);
  }
  Status(s_, "Fertig mit löschen.");
}

void ZaehlerDateienRuecksetzTasten::cmdRB6DateienLoeschen_Click() {
  const Zeilenbereich b = BereichDerZeilen(s_, 1);
  const std::string frage = s_.Check2->isChecked() ? "Alle RB Dateien vom " + DatensammlerText(s_) +
                                                         " werden gelöscht! Wollen Sie fortfahren?"
                                                   : "RB Datei für Eing " + std::to_string(b.von) +
                                                         "  am " + DatensammlerText(s_) +
                                                         " werden gelöscht! Wollen Sie fortfahren?";
  if (!Bestaetigt(frage)) return;
  Sanduhr sanduhr;
  // Storage model 1 is run as model 6, so that ZaehlerLaden names RB6 files for station inputs.
  // The old value is put back only after the reload, which still runs under model 6.
  const int32_t spMo = FirmenSpMo;
  if (FirmenSpMo == 1) FirmenSpMo = 6;
  for (int32_t r = b.von; r <= b.bis; ++r) {
    ui::DoEvents();
    ZaehlerTyp zaehler;
    ZaehlerLaden(ZaehlerNrDerZeile(s_, r), zaehler);
    const std::string& name = zaehler.DatenDatei;
    // A ".DAT" data file is never deleted here: it is named in a message and its row skipped.
    if (Enthaelt(name, ".DAT")) {
      ui::MsgBox(" Nicht gelöscht : " + name, ui::vbOKOnly);
      continue;
    }
    Status(s_, std::to_string(r) + " Lösche " + name);
    if (name.empty()) continue;
    Ueberspringend([&] {
      // The tariff digits and extension of the name become wildcards: every tariff's file.
      const std::string muster = "???.orvo";
      std::string pfad = name;
      const std::string ende =
          name.size() >= muster.size() ? name.substr(name.size() - muster.size()) : name;
      ReplaceText(pfad, ende, muster, 1000);
      platform::fs::Kill(pfad);
    });
  }
  DatensammlerNeuLaden(s_, false);
  FirmenSpMo = spMo;
  Status(s_, "Fertig mit löschen.");
}

void ZaehlerDateienRuecksetzTasten::cmdRBDateienGroesseAendern_Click() {
  // 2000 days is the starting size, and it is also shown in the question.
  int32_t tage = 2000;
  const Zeilenbereich b = BereichDerZeilen(s_, 1);
  const std::string frage =
      s_.Check2->isChecked()
          ? "Alle RB Dateien vom " + DatensammlerText(s_) + " werden auf " + std::to_string(tage) +
                " Tage geändert! Wollen Sie fortfahren?"
          : "RB Datei für Eing " + std::to_string(b.von) + "  am " + DatensammlerText(s_) +
                " werden auf " + std::to_string(tage) + " Tage geändert! Wollen Sie fortfahren?";
  if (!Bestaetigt(frage)) return;
  Sanduhr sanduhr;
  // The button and Frame12 stay hidden for the whole run and are shown again at the end.
  cmdRBDateienGroesseAendern->hide();
  if (s_.Frame12) s_.Frame12->hide();
  for (int32_t r = b.von; r <= b.bis; ++r) {
    ui::DoEvents();
    ZaehlerTyp zaehler;
    ZaehlerLaden(ZaehlerNrDerZeile(s_, r), zaehler);
    const std::string& name = zaehler.DatenDatei;
    Status(s_, std::to_string(r) + " Datei Größe ändern : " + name);
    // Only "15P.DAT" series are resized, so RB6 files and virtual ".15p" series stay as they are.
    if (!name.empty() && Enthaelt(name, "15P.DAT")) {
      // A file that holds more days raises the size for the rest of the run.
      Ueberspringend([&] { RB_15pDateiGroesseAendern(name, tage, 0, 0, 0); });
    }
  }
  cmdRBDateienGroesseAendern->show();
  if (s_.Frame12) s_.Frame12->show();
}

}  // namespace orvo
