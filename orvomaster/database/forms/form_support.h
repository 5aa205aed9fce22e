#pragma once

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>
#include <cstdint>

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

}  // namespace orvo
