#pragma once

#include <QtGui/QFont>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include "orvomaster/rawtools/forms/form_controls.h"

// Placing the raw-data tools' buttons on the raw-data panel, in twips as the panel is laid out.
namespace orvo {

// A button named `name` with caption `text` (and `tip` as tooltip when given) in `parent`.
inline QPushButton* WerkzeugTaste(QWidget* parent, const char* name, const char* text, int left,
                                  int top, int width, const char* tip = nullptr) {
  QPushButton* taste = Taste(parent, name, text, left, top, width);
  if (tip != nullptr) taste->setToolTip(QString::fromUtf8(tip));
  // The panel holds many tools: a smaller type keeps their captions whole.
  QFont schrift = taste->font();
  schrift.setPointSizeF(schrift.pointSizeF() * 0.85);
  taste->setFont(schrift);
  // Also when the panel is already on screen.
  taste->show();
  return taste;
}

}  // namespace orvo
