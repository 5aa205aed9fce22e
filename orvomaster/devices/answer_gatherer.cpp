#include "orvomaster/devices/answer_gatherer.h"

#include <algorithm>

namespace orvo {

AnswerGatherer::AnswerGatherer(std::string_view start_mark, std::string_view end_mark)
    : start_mark_(start_mark), end_mark_(end_mark) {}

bool AnswerGatherer::Append(std::string_view piece) {
  const size_t before = text_.size();
  text_.append(piece.substr(0, kMaxAnswerBytes - std::min(before, kMaxAnswerBytes)));
  if (end_mark_.empty() || text_.size() == before) return HasFrame();

  // A new end mark can only begin where it reaches into the new bytes.
  const size_t new_from = before >= end_mark_.size() - 1 ? before - (end_mark_.size() - 1) : 0;
  const size_t found = std::string_view(text_).substr(new_from).rfind(end_mark_);
  if (found == std::string_view::npos) return HasFrame();
  const size_t end = new_from + found;

  // The start mark must end at or before the new end mark; those that end at or before the
  // old one were searched already, and the last of them is start_.
  if (!start_mark_.empty() && end + 1 >= start_mark_.size()) {
    size_t from = 0;
    if (end_ != kNone && end_ + 2 >= start_mark_.size()) from = end_ + 2 - start_mark_.size();
    const std::string_view region = std::string_view(text_).substr(from, end + 1 - from);
    const size_t start = region.rfind(start_mark_);
    if (start != std::string_view::npos) start_ = from + start;
  }
  end_ = end;
  return HasFrame();
}

std::string AnswerGatherer::Frame() const {
  if (!HasFrame()) return {};
  return text_.substr(start_, end_ + end_mark_.size() - start_);
}

}  // namespace orvo
