#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvo {

// The program's string builder: long texts (SQL statements of many rows, file contents) are
// appended piece by piece into one buffer that grows by more than double when full and is
// kept for reuse after Clear. Use: Clear, many Concat calls, Value once.
//
// The class keeps its design name; its append member is `Concat` because a C++ member cannot
// share the name of its class.
class concat {
 public:
  concat() { Clear(); }

  // Starts a new text; the buffer stays for reuse.
  void Clear() { buffer_.clear(); }
  // Appends `text`.
  void Concat(std::string_view text);
  // The number of characters appended since the last Clear.
  int32_t Length() const;
  // Everything appended since the last Clear.
  const std::string& Value() const { return buffer_; }

 private:
  std::string buffer_;
};

}  // namespace orvo
