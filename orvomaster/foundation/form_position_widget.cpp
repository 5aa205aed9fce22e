// Window positions of top-level widgets: a FormWindow over a QWidget.
#include <QtCore/QMargins>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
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

// The frame of the last window whose frame the window manager had told.
QMargins& GemerkterRahmen() {
  static QMargins rahmen;
  return rahmen;
}

// The frame a window manager put around a shown window; none when it has not put one yet.
QMargins BekannterRahmen(const QWidget& widget) {
  const QRect aussen = widget.frameGeometry();
  const QRect innen = widget.geometry();
  return {innen.left() - aussen.left(), innen.top() - aussen.top(), aussen.right() - innen.right(),
          aussen.bottom() - innen.bottom()};
}

// The frame `widget` has or will have. A window that is not on the screen yet has none so far:
// the window manager adds it once the window is shown, and a window opened again gets its
// stored size before that. It will get the frame the other windows have, so that frame stands
// in: the one last seen, else that of a shown window of the program.
QMargins KuenftigerRahmen(const QWidget& widget) {
  const QMargins eigener = BekannterRahmen(widget);
  if (!eigener.isNull()) return GemerkterRahmen() = eigener;
  if (widget.testAttribute(Qt::WA_Mapped)) return eigener;
  if (GemerkterRahmen().isNull()) {
    for (const QWidget* fenster : QApplication::topLevelWidgets()) {
      if (fenster == &widget || !fenster->isVisible() || !fenster->testAttribute(Qt::WA_Mapped) ||
          fenster->windowType() == Qt::Popup || fenster->windowType() == Qt::ToolTip) {
        continue;
      }
      const QMargins anderer = BekannterRahmen(*fenster);
      if (!anderer.isNull()) return GemerkterRahmen() = anderer;
    }
  }
  return GemerkterRahmen();
}

// A top-level widget seen as a VB form. Position and size are those of the window with its
// frame, as VB's Top, Left, Width and Height were: a stored size is the outer size, and the
// window gets it back as its outer size whether or not its frame is known yet.
class WidgetFormWindow : public FormWindow {
 public:
  explicit WidgetFormWindow(QWidget& widget) : widget_(widget) {}

  double Top() const override { return widget_.y() * kTwipsPerPixel; }
  double Left() const override { return widget_.x() * kTwipsPerPixel; }
  double Width() const override { return Aussen().width() * kTwipsPerPixel; }
  double Height() const override { return Aussen().height() * kTwipsPerPixel; }

  void SetTop(double twips) override { widget_.move(widget_.x(), Pixels(twips)); }
  void SetLeft(double twips) override { widget_.move(Pixels(twips), widget_.y()); }
  void SetWidth(double twips) override {
    const QMargins rahmen = KuenftigerRahmen(widget_);
    widget_.resize(Pixels(twips) - rahmen.left() - rahmen.right(), widget_.height());
  }
  void SetHeight(double twips) override {
    const QMargins rahmen = KuenftigerRahmen(widget_);
    widget_.resize(widget_.width(), Pixels(twips) - rahmen.top() - rahmen.bottom());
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
  // The window's size with its frame; the frame, once known, is remembered for the windows
  // that open later.
  QSize Aussen() const {
    const QMargins rahmen = BekannterRahmen(widget_);
    if (!rahmen.isNull()) GemerkterRahmen() = rahmen;
    return widget_.frameGeometry().size();
  }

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
