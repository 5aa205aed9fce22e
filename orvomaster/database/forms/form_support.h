#pragma once

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>
#include <cstdint>
#include <functional>

#include "orvomaster/foundation/state.h"
#include "platform/ui/message_box.h"

// Small helpers of the database forms, which place their controls in twips as the program's
// forms were laid out.
namespace orvo {

// Screen pixels for a length in twips (96 dpi).
constexpr int Px(int twips) { return twips / 15; }

// The hourglass pointer while an action runs; the normal pointer again on every way out.
class Sanduhr {
 public:
  Sanduhr() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Sanduhr() { QGuiApplication::restoreOverrideCursor(); }
  Sanduhr(const Sanduhr&) = delete;
  Sanduhr& operator=(const Sanduhr&) = delete;
};

// Gives a label or a text box the background colour `farbe`, an OLE colour (red in the low
// byte, then green, then blue).
inline void SetOleFarbe(QWidget& control, int32_t farbe) {
  const QColor color(farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF);
  QPalette palette = control.palette();
  palette.setColor(QPalette::Window, color);
  palette.setColor(QPalette::Base, color);
  control.setPalette(palette);
  control.setAutoFillBackground(true);
}

// The refusal of a button whose work would change data that a running fetch uses (raw tables,
// counter files): while `laeuft` reports a fetch at work, the operator is told "Datenholen
// läuft bereits" and true is returned; while a block of raw rows is open (a raw-data tool
// served this click from its event loop), "Rohdatenimport läuft bereits". An unset `laeuft`
// refuses only for an open block.
inline bool DatenholenAbgewiesen(const std::function<bool()>& laeuft) {
  if (laeuft && laeuft()) {
    platform::ui::MsgBox(kDatenholenLaeuft);
    return true;
  }
  if (RohdatenBloeckeOffen == 0) return false;
  platform::ui::MsgBox(kRohdatenBlockOffen);
  return true;
}

}  // namespace orvo
