/*
 * Fills a combo box with the month names and selects today's month, mapping Month's 1 to 12 onto
 * indices 0 to 11.
 */
#include "orvomaster/foundation/month_combo.h"

#include <QtWidgets/QComboBox>

#include "orvomaster/foundation/day_numbers.h"
#include "orvomaster/foundation/field_text_combo.h"
#include "platform/vb/dates.h"

namespace orvo {

void MonateInCombo(QComboBox& combo) {
  TextFieldListeInCombo(combo, kMonatsListe);
  combo.setCurrentIndex(platform::vb::Month(platform::vb::Now()) - 1);
}

}  // namespace orvo
