#pragma once

#include <string_view>

class QComboBox;

namespace orvo {

// Fills a combo box with the items of a field text whose items each end with ";" (a last item
// without ";" is not added), keeping the combo's previous text selected: the last item equal
// to it (exact comparison) is selected, and a previous text that is not in the list is added
// as a further item and selected. An empty previous text leaves nothing selected. The
// selection is set once at the end, so the combo's change signal fires as a VB Click did.
void TextFieldListeInCombo(QComboBox& combo, std::string_view list);

}  // namespace orvo
