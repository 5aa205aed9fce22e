/*
 * Runs the RB6 step correction. The routine walks a range of AktTolv inputs, reads each input's
 * RB6 record at the Tm of a date and, where the reading jumps at that time, calls the
 * back-calculation on that file. The button widget checks its date and input fields, then runs the
 * routine with the button hidden until the run ends.
 */
#include "orvomaster/counterfiles/forms/rb6_step_correction_panel.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/counterfiles/rb6_step_correction.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/message_box.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

int32_t RB6_KorregiereZaehlerStaende(int32_t& eingVon, int32_t& eingBis, const vb::Variant& dat) {
  int32_t anzahl = 0;
  double vorher = 0;  // kept from input to input
  for (int32_t e = eingVon; e <= eingBis; ++e) {
    // An index outside Eing ends the whole loop, not just this input, so a negative eingVon stops
    // it before any work is done.
    if (e < 0 || e >= static_cast<int32_t>(AktTolv.Eing.size())) break;
    const TolvEing& eingang = AktTolv.Eing[e];
    const int32_t tm = DateToTm(dat, false);
    const std::string pfad = RB6_DateiName(DBPath, eingang.lznr, eingang.Tarif);
    // An input with meter number 0 is skipped without a message.
    if (eingang.lznr == 0) continue;
    int32_t gefunden = 0;
    int32_t pos = -1;
    double wert = 0;
    try {
      // A nonzero return from the read skips the input without a message; a thrown error is kept
      // in LetzterFehler and also skips it.
      if (RB6_WertZuTmLesen(pfad, tm, gefunden, wert, pos, vorher) != 0) continue;
    } catch (const std::exception& ex) {
      LetzterFehler = ex.what();
      continue;
    }
    // For example, a date of 00:30 gives tm T0 + 1800. Record 12 holds that time with 1012.25
    // against 5 before it, so the file is rewritten. A date of 00:25 hits no record and gives the
    // box instead.
    if (pos > 9 && gefunden == tm && wert - vorher != 0) {
      // The call's result is not checked, so every input that reaches this branch is counted.
      RB6_ZStaendeZurueckRechnen(pfad, pos, 10, 1000000000, 1, 1);
      ++anzahl;
    } else {
      ui::MsgBox("Eing " + std::to_string(e) + "   " + vb::CStr(dat) + " Korr nicht nötig",
                 ui::vbOKOnly);
    }
  }
  return anzahl;
}

// Places the date field on top, the "Von/Bis Eing." labels and fields below it, and the button at
// the bottom, passing each position through Px.
Rb6KorrekturTasten::Rb6KorrekturTasten(QWidget* parent) : QWidget(parent) {
  auto beschriftung = [this](const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setGeometry(Px(left), Px(top), Px(1095), Px(255));
  };
  Text14 = new QLineEdit(this);
  Text14->setObjectName("Text14");
  Text14->setGeometry(0, 0, Px(2295), Px(315));
  beschriftung("Von Eing.", 0, 400);
  beschriftung("Bis Eing.", 1200, 400);
  Text8[2] = new QLineEdit("1", this);
  Text8[2]->setObjectName("Text8(2)");
  Text8[2]->setGeometry(0, Px(660), Px(1095), Px(315));
  Text8[3] = new QLineEdit("32", this);
  Text8[3]->setObjectName("Text8(3)");
  Text8[3]->setGeometry(Px(1200), Px(660), Px(1095), Px(315));
  cmdRB6DateienKorregieren = new QPushButton("RB6Dateien korregieren", this);
  cmdRB6DateienKorregieren->setObjectName("cmdRB6DateienKorregieren");
  cmdRB6DateienKorregieren->setGeometry(0, Px(1080), Px(2295), Px(375));
  resize(Px(2295), Px(1455));
  connect(cmdRB6DateienKorregieren, &QPushButton::clicked, this,
          [this] { cmdRB6DateienKorregieren_Click(); });
}

void Rb6KorrekturTasten::cmdRB6DateienKorregieren_Click() {
  const vb::Variant datum(Text14->text().toStdString());
  if (!vb::IsDate(datum)) {
    ui::MsgBox("kein gültiges Datum", ui::vbOKOnly);
    return;
  }
  // Text that does not start with a number gives 0, so the handler returns without showing a box.
  int32_t von = static_cast<int32_t>(vb::Round(vb::Val(Text8[2]->text().toStdString())));
  if (von == 0) return;
  Sanduhr sanduhr;
  // Bis is not checked; a value below von makes the loop run zero times.
  int32_t bis = static_cast<int32_t>(vb::Round(vb::Val(Text8[3]->text().toStdString())));
  cmdRB6DateienKorregieren->hide();
  RB6_KorregiereZaehlerStaende(von, bis, datum);
  cmdRB6DateienKorregieren->show();
}

}  // namespace orvo
