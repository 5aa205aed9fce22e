#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvo {

// VB colour values (red + 256 * green + 65536 * blue) of the link's status label.
inline constexpr int32_t kLabelGelb = 255 + 256 * 255;
inline constexpr int32_t kLabelGruen = 256 * 255;
inline constexpr int32_t kLabelRot = 255;

// The label on which a link writes its progress (the main window passes its lbStatus): a
// caption and a background colour. The links only write it and read the caption back.
class StatusLabel {
 public:
  virtual ~StatusLabel() = default;
  virtual void SetCaption(std::string_view caption) = 0;
  virtual std::string Caption() const = 0;
  virtual void SetBackColor(int32_t color) = 0;
};

// A status label without a window, for headless runs and tests: it keeps what was written.
class PlainStatusLabel : public StatusLabel {
 public:
  void SetCaption(std::string_view caption) override { caption_ = caption; }
  std::string Caption() const override { return caption_; }
  void SetBackColor(int32_t color) override { back_color_ = color; }
  int32_t BackColor() const { return back_color_; }

 private:
  std::string caption_;
  int32_t back_color_ = -1;
};

}  // namespace orvo
