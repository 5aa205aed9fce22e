#pragma once

class QComboBox;

// The month list of a date field's combo box.
namespace orvo {

// Fills the combo with the German month names (kMonatsListe), then selects the current
// month (January = index 0), whatever the day of the month. A combo text that is not a month
// name stays as a thirteenth item. Selecting runs the combo's change handlers, as the
// program's forms expect.
void MonateInCombo(QComboBox& combo);

}  // namespace orvo
