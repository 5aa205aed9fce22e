#pragma once

#include <QLabel>
#include <QString>
#include <string>
#include <string_view>

#include "orvomaster/devices/status_label.h"

namespace orvo {

// A window's QLabel as the status label the links and runs write to; without a label the
// texts are kept here only. A colour belongs to the message it was set with: the label shows
// it behind that message, and its own background again as soon as another text is written,
// whether through a LabelStatus or straight into the label.
class LabelStatus : public StatusLabel {
 public:
  explicit LabelStatus(QLabel* label) : label_(label) {
    if (label_ != nullptr) caption_ = label_->text().toStdString();
  }
  void SetCaption(std::string_view caption) override;
  std::string Caption() const override {
    return label_ != nullptr ? label_->text().toStdString() : caption_;
  }
  // An OLE colour (red + 256 green + 65536 blue) behind the message the label shows now.
  void SetBackColor(int32_t color) override;

  // The OLE colour the label shows behind its text now; -1 for its own background.
  static int32_t ShownBackColor(const QLabel& label);

 private:
  QLabel* label_;
  std::string caption_;
};

}  // namespace orvo
