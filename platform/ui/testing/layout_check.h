#pragma once

#include <set>
#include <string>
#include <vector>

class QWidget;

namespace platform::ui::testing {

// What a form declares about its own layout, by object names: the panels that are meant to lie
// over their siblings (a panel shown in the place of others), which may do so only when they
// are opaque, so that nothing beneath shows through; and the widgets (at any depth) that stay
// within reach whatever panel is shown, over which no panel may lie.
struct LayoutRules {
  std::set<std::string> covering;
  std::set<std::string> uncovered;
};

// The faults an operator would see in the layout of `root` and the widgets shown in it, one
// readable line each (object name and class, what is wrong, the sizes in pixels):
// - a shown widget that reaches partly outside its parent (one put wholly out of its parent's
//   area is out of sight on purpose);
// - two shown siblings that overlap, unless the upper one is a covering panel and opaque (a
//   see-through plain widget that only groups controls takes up only its controls' places);
// - a label, button, check box or option button whose text is wider or higher than the
//   control leaves room for in the font it uses (QFontMetrics); a label that breaks its text
//   into lines must hold all of them.
// Only containers (plain widgets, frames, group boxes and panels derived from them) are looked
// into: the inner parts of grids, boxes and lists are theirs to lay out. Windows of their own
// (dialogs owned by a form) are left out. "Shown" means shown when `root` is: the check works on
// forms that were never put on a screen.
std::vector<std::string> LayoutFaults(const QWidget& root, const LayoutRules& rules = {});

}  // namespace platform::ui::testing
