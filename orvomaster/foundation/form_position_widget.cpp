// Window positions of top-level widgets: a FormWindow over a QWidget.
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>
#include <cmath>

#include "orvomaster/foundation/form_position.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kSizable = 2;
// VB's "invalid property value".
constexpr int32_t kErrInvalidPropertyValue = 380;

int Pixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// A top-level widget seen as a VB form. Position and size are those of the window with its
// frame, as VB's Top, Left, Width and Height were.
class WidgetFormWindow : public FormWindow {
 public:
  explicit WidgetFormWindow(QWidget& widget) : widget_(widget) {}

  double Top() const override { return widget_.y() * kTwipsPerPixel; }
  double Left() const override { return widget_.x() * kTwipsPerPixel; }
  double Width() const override { return widget_.frameGeometry().width() * kTwipsPerPixel; }
  double Height() const override { return widget_.frameGeometry().height() * kTwipsPerPixel; }

  void SetTop(double twips) override { widget_.move(widget_.x(), Pixels(twips)); }
  void SetLeft(double twips) override { widget_.move(Pixels(twips), widget_.y()); }
  void SetWidth(double twips) override {
    const int frame = widget_.frameGeometry().width() - widget_.width();
    widget_.resize(Pixels(twips) - frame, widget_.height());
  }
  void SetHeight(double twips) override {
    const int frame = widget_.frameGeometry().height() - widget_.height();
    widget_.resize(widget_.width(), Pixels(twips) - frame);
  }

  int BorderStyle() const override {
    const QVariant style = widget_.property("BorderStyle");
    return style.isValid() ? style.toInt() : kSizable;
  }

  int WindowState() const override {
    const Qt::WindowStates state = widget_.windowState();
    if (state.testFlag(Qt::WindowMinimized)) return 1;
    if (state.testAnyFlags(Qt::WindowMaximized | Qt::WindowFullScreen)) return 2;
    return 0;
  }
  void SetWindowState(int state) override {
    const Qt::WindowStates rest =
        widget_.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    switch (state) {
      case 0:
        widget_.setWindowState(rest);
        break;
      case 1:
        widget_.setWindowState(rest | Qt::WindowMinimized);
        break;
      case 2:
        widget_.setWindowState(rest | Qt::WindowMaximized);
        break;
      default:
        platform::vb::Raise(kErrInvalidPropertyValue);
    }
  }

  double ScreenWidth() const override { return ScreenSize().width() * kTwipsPerPixel; }
  double ScreenHeight() const override { return ScreenSize().height() * kTwipsPerPixel; }

 private:
  QSize ScreenSize() const {
    const QScreen* screen = widget_.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size() : QSize();
  }

  QWidget& widget_;
};

}  // namespace

void FormPositionSpeichern(std::string_view key, QWidget& form, std::string_view section) {
  WidgetFormWindow window(form);
  FormPositionSpeichern(key, static_cast<FormWindow&>(window), section);
}

void FormPositionLaden(std::string_view key, QWidget& form, std::string_view section) {
  WidgetFormWindow window(form);
  FormPositionLaden(key, static_cast<FormWindow&>(window), section);
}

}  // namespace orvo
