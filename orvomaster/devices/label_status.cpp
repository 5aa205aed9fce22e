#include "orvomaster/devices/label_status.h"

#include <QtCore/QEvent>
#include <QtGui/QColor>
#include <QtGui/QPainter>

namespace orvo {
namespace {

constexpr const char* kWaechterName = "StatusFarbe";

// Paints a status label's message colour behind its text while the label still shows the
// message the colour was set with. It lives on the label, so every writer of the label
// (LabelStatus objects come and go) finds the same colour.
class StatusFarbe : public QObject {
 public:
  explicit StatusFarbe(QLabel& label) : QObject(&label), label_(label) {
    setObjectName(kWaechterName);
    label.installEventFilter(this);
  }

  void Setzen(int32_t farbe) {
    farbe_ = farbe;
    text_ = label_.text();
    label_.update();
  }

  // The colour behind the text now: -1 once the label shows another text.
  int32_t Gezeigt() const { return farbe_ >= 0 && label_.text() == text_ ? farbe_ : -1; }

  // Another message was written: the colour is gone for good, even should the message of the
  // colour come again later.
  void Vergessen() {
    if (label_.text() != text_) farbe_ = -1;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &label_ && event->type() == QEvent::Paint) {
      Vergessen();
      const int32_t farbe = Gezeigt();
      if (farbe >= 0) {
        QPainter painter(&label_);
        painter.fillRect(label_.rect(),
                         QColor(farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF));
      }
    }
    return false;
  }

 private:
  QLabel& label_;
  int32_t farbe_ = -1;
  QString text_;
};

StatusFarbe* Waechter(const QLabel& label) {
  return dynamic_cast<StatusFarbe*>(
      label.findChild<QObject*>(kWaechterName, Qt::FindDirectChildrenOnly));
}

}  // namespace

void LabelStatus::SetCaption(std::string_view caption) {
  caption_ = caption;
  if (label_ == nullptr) return;
  label_->setText(QString::fromStdString(caption_));
  if (StatusFarbe* farbe = Waechter(*label_)) farbe->Vergessen();
}

void LabelStatus::SetBackColor(int32_t color) {
  if (label_ == nullptr) return;
  StatusFarbe* farbe = Waechter(*label_);
  if (farbe == nullptr) farbe = new StatusFarbe(*label_);
  farbe->Setzen(color);
}

int32_t LabelStatus::ShownBackColor(const QLabel& label) {
  const StatusFarbe* farbe = Waechter(label);
  return farbe != nullptr ? farbe->Gezeigt() : -1;
}

}  // namespace orvo
