/*
 * Builds the developer-view group box, a date field over three buttons, and resets every meter's
 * counter file to one date: it walks each collector in TolvListe and each of its inputs, loads the
 * input's meter into AktZaehler and hands its data file to the 15-minute or RB6 reset.
 */
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/p15_rebuild.h"
#include "orvomaster/counterfiles/rb6_reset.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/masterdata/state.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

Frame25::Frame25(QWidget* parent, ZaehlerlisteSteuerung& steuerung)
    : QGroupBox("Frame25", parent), s_(steuerung) {
  setObjectName("Frame25");
  // Its buttons stand 375 twips apart, so that it fits the button column with the overflow
  // check that the window adds below them.
  resize(Px(2880), Px(1650));
  Text20 = new QLineEdit(this);
  Text20->setObjectName("Text20");
  Text20->setPlaceholderText(QString::fromUtf8("RücksetzZeit eingeben"));
  Text20->setGeometry(Px(120), Px(120), Px(2640), Px(300));
  cmdAlleZaehlerRuecksetzen = new QPushButton(QString::fromUtf8("Alle Zähler rücksetzen"), this);
  cmdAlleZaehlerRuecksetzen->setObjectName("cmdAlleZaehlerRuecksetzen");
  cmdAlleZaehlerRuecksetzen->setGeometry(Px(120), Px(480), Px(2640), Px(360));
  cmdImportAlleZaehlerIn_Lumio = new QPushButton(QString::fromUtf8("Import Zähler In Lumio"), this);
  cmdImportAlleZaehlerIn_Lumio->setObjectName("cmdImportAlleZaehlerIn_Lumio");
  cmdImportAlleZaehlerIn_Lumio->setGeometry(Px(120), Px(870), Px(2640), Px(360));
  cmdImportDataboxenInLumio = new QPushButton("Import Databoxen In Lumio", this);
  cmdImportDataboxenInLumio->setObjectName("cmdImportDataboxenInLumio");
  cmdImportDataboxenInLumio->setGeometry(Px(120), Px(1260), Px(2640), Px(360));
  connect(cmdAlleZaehlerRuecksetzen, &QPushButton::clicked, this,
          [this] { cmdAlleZaehlerRuecksetzen_Click(); });
  connect(cmdImportAlleZaehlerIn_Lumio, &QPushButton::clicked, this,
          [this] { cmdImportAlleZaehlerIn_Lumio_Click(); });
  connect(cmdImportDataboxenInLumio, &QPushButton::clicked, this,
          [this] { cmdImportDataboxenInLumio_Click(); });
}

void Frame25::cmdAlleZaehlerRuecksetzen_Click() {
  if (DatenholenAbgewiesen(DatenholenLaeuft)) return;
  int32_t tm = 0;
  // Without a Tm from the field the click ends here with no message.
  if (!DatumsFeldTm(*Text20, tm)) return;
  const std::string datum = Text20->text().toStdString();
  if (ui::MsgBox("Alle Zählerdateien von allen Datensammler werden auf " + datum +
                     " zurückgesetzt. Wollen Sie fortfahren?",
                 ui::vbYesNo) != ui::vbYes) {
    return;
  }
  // TolvListe is used from index 1, so n is its size less one; with a single collector, n is 1.
  const int32_t n = static_cast<int32_t>(TolvListe.size()) - 1;
  for (int32_t i = 1; i <= n; ++i) {
    const TolvTyp& tolv = TolvListe[i];
    const std::string vorn = "Bearbeite Kesk " + std::to_string(i) + " von " + std::to_string(n) +
                             ". " + tolv.iername + " Eingang ";
    // Inputs are counted from 1 to AnzEing.
    for (int32_t e = 1; e <= tolv.AnzEing; ++e) {
      const std::string text =
          vorn + std::to_string(e) + " von " + std::to_string(tolv.AnzEing) + " Rücksetzen ";
      Status(s_, text);
      // DoEvents lets the status show, and other clicks may be served here, between inputs.
      ui::DoEvents();
      const int32_t lznr = tolv.Eing[e].lznr;
      // An input without a meter (lznr 0) gets its status line but no reset.
      if (lznr == 0) continue;
      try {
        ui::DoEvents();
        // The meter's record lands in the shared AktZaehler, from which the file name is taken.
        ADO_ZaehlerGetDaten(adobasis, vb::Variant(lznr), AktZaehler);
        const std::string name = AktZaehler.DatenDatei;
        Status(s_, text + name);
        // Only a name holding ".15P" in any letter case takes the 15-minute reset; "z03a015p.dat"
        // holds "15p" with no dot before it, so it goes to the RB6 reset.
        if (vb::UCase(name).find(".15P") != std::string::npos) {
          std::string pfad = name;
          int32_t tage = 1000;
          RB_15pRuecksetzen(pfad, tm, tage);
        } else {
          RB6_Ruecksetzen(name, tm, 900);
        }
      } catch (const std::exception& e) {
        LetzterFehler = e.what();
      }
    }
    // The grid moves to the collector's row only when the grid has that many rows.
    if (i < s_.MSFlexGrid1->Rows()) s_.MSFlexGrid1->SetRow(i);
  }
  ui::MsgBox("Bitte jetzt auch die VBZ Zähler zurücksetzen", ui::vbOKOnly);
  // The VBZ list gets the same date text the operator typed.
  if (VbzListeZeigen) VbzListeZeigen(datum);
}

}  // namespace orvo
