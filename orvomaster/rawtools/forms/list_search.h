#pragma once

class QLineEdit;

namespace platform::ui {
class FlexGrid;
}

// The search row under a form's collector list: the text box "Suche" and the button "&W".
namespace orvo {

// "&W": the next row of `liste` below the current one that holds the text of `suche`.
void ListeWeitersuchen(platform::ui::FlexGrid& liste, const QLineEdit& suche);

// A change of `suche`: a text of at most one character starts over at the first row; any text
// then searches on.
void SuchtextGeaendert(platform::ui::FlexGrid& liste, const QLineEdit& suche);

}  // namespace orvo
