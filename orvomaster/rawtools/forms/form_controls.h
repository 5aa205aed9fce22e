#pragma once

#include <QtCore/QString>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include "orvomaster/database/forms/form_support.h"

// Building the raw-data tools' forms: controls named and placed in twips, as the forms were
// drawn.
namespace orvo {

// Names `w` and places it at `left`, `top` with `width` and `height` (twips); `w` again.
template <typename W>
W* Setzen(W* w, const QString& name, int left, int top, int width, int height) {
  w->setObjectName(name);
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
  return w;
}

// A new control of type T in `parent`, named and placed as Setzen does.
template <typename T>
T* Control(QWidget* parent, const QString& name, int left, int top, int width, int height) {
  return Setzen(new T(parent), name, left, top, width, height);
}

// A button with caption `text` (UTF-8) in `parent`, 375 twips high unless `height` says else.
inline QPushButton* Taste(QWidget* parent, const char* name, const char* text, int left, int top,
                          int width, int height = 375) {
  return Setzen(new QPushButton(QString::fromUtf8(text), parent), name, left, top, width, height);
}

}  // namespace orvo
