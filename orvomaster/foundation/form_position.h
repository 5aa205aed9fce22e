#pragma once

#include <string_view>

class QWidget;

// Window positions kept in ".\Orvo.INI": one key per form in section "Allgemein" (or the
// section the caller names), the value "Top;Left;Width;Height;WindowState;" in twips as the
// installations' files have always held them.
namespace orvo {

// A form as window positions see it, with VB's members: position and size in twips, the
// BorderStyle (1 fixed single, 3 fixed dialog, 2 sizable, ...) and the WindowState (0 normal,
// 1 minimised, 2 maximised), and the size of the screen it is on in twips. A setter may throw
// when the window refuses the value.
class FormWindow {
 public:
  virtual ~FormWindow() = default;
  virtual double Top() const = 0;
  virtual double Left() const = 0;
  virtual double Width() const = 0;
  virtual double Height() const = 0;
  virtual void SetTop(double twips) = 0;
  virtual void SetLeft(double twips) = 0;
  virtual void SetWidth(double twips) = 0;
  virtual void SetHeight(double twips) = 0;
  virtual int BorderStyle() const = 0;
  virtual int WindowState() const = 0;
  virtual void SetWindowState(int state) = 0;
  virtual double ScreenWidth() const = 0;
  virtual double ScreenHeight() const = 0;
};

// Stores the form's position under `key`, first moving a form above the screen's top edge
// to Top 0. A fixed-single form stores "Top;Left;;;WindowState;", another form in normal state
// the full text, a minimised or maximised one its WindowState alone. An empty section means
// "Allgemein". Every failing step is skipped; nothing is reported.
void FormPositionSpeichern(std::string_view key, FormWindow& form, std::string_view section = "");

// Applies a stored position: Top (at least 0), Left when above 0, Width and Height when not 0
// and the form is no fixed dialog (BorderStyle 3), and the WindowState. Then, stored value or
// not, a normal form lower than 1000 twips gets 70 % of the screen's width and height. Every
// failing step is skipped; nothing is reported.
void FormPositionLaden(std::string_view key, FormWindow& form, std::string_view section = "");

// The same for a top-level widget: one twip is 1/15 of a pixel, the BorderStyle is the
// widget's "BorderStyle" property (2, sizable, when it has none), the WindowState comes from
// the widget's window state.
void FormPositionSpeichern(std::string_view key, QWidget& form, std::string_view section = "");
void FormPositionLaden(std::string_view key, QWidget& form, std::string_view section = "");

}  // namespace orvo
