#pragma once

#include <QLabel>
#include <QString>
#include <string>
#include <string_view>

#include "orvomaster/devices/status_label.h"

namespace orvo {

// A window's QLabel as the status label the links and runs write to; without a label the
// texts are kept here only.
class LabelStatus : public StatusLabel {
 public:
  explicit LabelStatus(QLabel* label) : label_(label) {
    if (label_ != nullptr) caption_ = label_->text().toStdString();
  }
  void SetCaption(std::string_view caption) override {
    caption_ = caption;
    if (label_ != nullptr) label_->setText(QString::fromStdString(caption_));
  }
  std::string Caption() const override {
    return label_ != nullptr ? label_->text().toStdString() : caption_;
  }
  // An OLE colour (red + 256 green + 65536 blue) as the label's background.
  void SetBackColor(int32_t color) override {
    if (label_ == nullptr) return;
    label_->setAutoFillBackground(true);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::Window,
                     QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    label_->setPalette(palette);
  }

 private:
  QLabel* label_;
  std::string caption_;
};

}  // namespace orvo
