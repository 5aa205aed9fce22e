#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

// The program's windows: unloading all forms at the end, and finding a window by a part of
// its title. A window handle is a number naming one top-level window of this program; the
// search sees the windows of this process only.
namespace orvo {

// Closes every top-level window of the program, one after the other; a window that refuses
// to close does not stop the others. Nothing happens without a QApplication.
void AlleFormsEntladen();

// One top-level window as the title search sees it.
struct TopLevelWindow {
  intptr_t handle = 0;
  std::string title;
  bool visible = false;
  // It has a border (not a frameless window).
  bool bordered = false;
};

// The top-level windows in the order the search walks them. The default lists this
// program's top-level widgets; tests install their own list, an empty function puts the
// default back.
using WindowLister = std::function<std::vector<TopLevelWindow>()>;
void SetWindowLister(WindowLister lister);

// Walks the top-level windows, waiting 3 ms per window. Every visible window with a border
// is written to `fenster`; the first of them whose title contains `titelTeil` (letter case
// ignored) and that is not the first window of the walk gives True. False after a full walk,
// `fenster` then holding the last visible bordered window. `form` names the window level to
// walk; there is one level, the program's top-level windows.
bool FensterMitTitelSuchen(QWidget* form, std::string_view titelTeil, intptr_t& fenster);

// The title of a window; "" for a handle that names no window.
std::string FensterTitel(intptr_t handle);

}  // namespace orvo
