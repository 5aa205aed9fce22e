#pragma once

#include <array>

class QObject;

// The two views of the main window: the normal view for operators and the developer view
// (developer word on the command line) with the maintenance buttons and menus. Each row names a
// control or menu entry by objectName and what each view does with it.
namespace orvo {

// What a view does with a control: show it, hide it, or leave it as the window was designed.
enum class Sicht { kWieEntworfen, kSichtbar, kVerborgen };

struct AnsichtZeile {
  const char* name;
  Sicht entwickler;
  Sicht normal;
};

// The rows of the view table (the window border is set apart, AnsichtSetzen).
const std::array<AnsichtZeile, 23>& AnsichtTabelle();

// Applies one view to the controls and menu entries below `fenster` (widgets and actions found
// by objectName); a name not found (a panel not placed) is passed over.
void AnsichtAnwenden(QObject& fenster, bool entwickler);

}  // namespace orvo
