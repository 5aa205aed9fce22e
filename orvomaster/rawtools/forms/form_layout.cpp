/*
 * Implements the layout steps that the raw-data tools' list forms share when they resize. Each
 * step runs inside Schritt, so an exception stops only that step: it is logged and the next step
 * still runs. SetzeHoehe throws on a negative height, and Schritt catches that. LayoutBeginnen
 * refuses to start a pass while the guard string still marks one as running. ListenformRahmenLegen
 * sizes the panes and button frames from the form, and ListenformReihenLegen places the rows from
 * the list grid's height.
 */
#include "orvomaster/rawtools/forms/form_layout.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <initializer_list>
#include <stdexcept>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/forms/list_edit_form.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

void Schritt(const std::function<void()>& tun) {
  try {
    tun();
  } catch (const std::exception& e) {
    // The message also stays in LetzterFehler. The statements left in the failed step are skipped,
    // but the caller's next Schritt still runs.
    LetzterFehler = e.what();
    LogSchreiben("Fehler in Form_Resize : " + LetzterFehler);
  }
}

void SetzeHoehe(QWidget* w, int twips) {
  // A height is refused, not clamped. Example: a form 300 twips high gives 300 - 400 = -100, so
  // the whole step stops here and both panes keep their old heights and widths.
  if (twips < 0) throw std::runtime_error("Ungültiger Eigenschaftswert");
  w->resize(w->width(), Px(twips));
}

bool LayoutBeginnen(std::string& guard) {
  if (guard == "Arbeite") {
    LogSchreiben("Form_Resize Geschw Problem");
    return false;
  }
  // The caller must clear the guard after the pass, or every later pass is refused and logged.
  guard = "Arbeite";
  return true;
}

void ListenformRahmenLegen(A_LeerForm& f) {
  Schritt([&] {
    f.fraEdit->move(0, 0);
    f.fraliste->move(0, 0);
  });
  Schritt([&] {
    SetzeHoehe(f.fraEdit, Tw(f.height()) - 400);
    SetzeHoehe(f.fraliste, Tw(f.fraEdit->height()));
    f.fraEdit->resize(Px(Tw(f.width()) - 100), f.fraEdit->height());
    f.fraliste->resize(f.fraEdit->width(), f.fraliste->height());
  });
  Schritt([&] {
    f.Frame1->resize(Px(Tw(f.fraliste->width()) - 200), f.Frame1->height());
    f.Frame2->resize(f.Frame1->width(), f.Frame2->height());
  });
}

void ListenformReihenLegen(A_LeerForm& f) {
  Schritt([&] {
    // Centres horizontally on the edit pane and vertically on the list grid's height. Example:
    // pane 9000 twips and grid 3000 wide gives 4500 - 1500 = 3000.
    f.EditGrid->move(Px(Tw(f.fraEdit->width()) / 2 - Tw(f.EditGrid->width()) / 2),
                     Px((Tw(f.ListGrid->height()) - Tw(f.EditGrid->height())) / 2));
  });
  Schritt([&] {
    const int oben = Px(Tw(f.ListGrid->height()) + 200 + 100);
    for (QWidget* w : std::initializer_list<QWidget*>{f.Text2, f.cmdweitersuchen, f.Label2}) {
      w->move(w->x(), oben);
    }
  });
  Schritt([&] {
    const int oben = Px(Tw(f.ListGrid->height()) + 200 + 500);
    f.Frame1->move(f.Frame1->x(), oben);
    f.Frame2->move(f.Frame2->x(), oben);
    f.Label1->move(f.Label1->x(), oben - f.Label1->height() - Px(200));
  });
  Schritt([&] {
    // Example: pane 4000 and grid 3500 gives 3000 < 3500, so the grid moves to 120 twips and takes
    // 3000. A pane under 1000 gives a negative height and a logged failure.
    if (Tw(f.fraliste->height()) - 1000 < Tw(f.EditGrid->height())) {
      f.EditGrid->move(f.EditGrid->x(), Px(120));
      SetzeHoehe(f.EditGrid, Tw(f.fraliste->height()) - 1000);
    }
  });
}

}  // namespace orvo
