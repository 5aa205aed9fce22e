#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvo {

// The most one device answer may hold: far above any device's answer. A line that delivers
// more without a complete frame is sending garbage, and the read ends.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

// Gathers the pieces of one device answer and finds its frame as the reads have it: the last
// end mark, and the last start mark that ends at or before it. Each piece is searched once
// (with the few bytes before it that a mark may straddle), so a long answer costs time in
// proportion to its length. Text past kMaxAnswerBytes is not kept.
class AnswerGatherer {
 public:
  AnswerGatherer(std::string_view start_mark, std::string_view end_mark);

  // Appends what still fits of `piece`; true when the text holds a frame.
  bool Append(std::string_view piece);
  bool HasFrame() const { return start_ != kNone; }
  // True once the text has reached kMaxAnswerBytes.
  bool Full() const { return text_.size() >= kMaxAnswerBytes; }
  bool Empty() const { return text_.empty(); }

  const std::string& text() const { return text_; }
  // The frame from its start mark through its end mark; empty without a frame.
  std::string Frame() const;
  // 1-based positions of the frame's start mark and of the last end mark (0 when missing).
  int32_t StartPosition() const { return Position(start_); }
  int32_t EndPosition() const { return Position(end_); }

 private:
  static constexpr size_t kNone = std::string::npos;
  static int32_t Position(size_t offset) {
    return offset == kNone ? 0 : static_cast<int32_t>(offset + 1);
  }

  std::string start_mark_;
  std::string end_mark_;
  std::string text_;
  size_t end_ = kNone;    // offset of the last end mark
  size_t start_ = kNone;  // offset of the last start mark that ends at or before end_
};

}  // namespace orvo
