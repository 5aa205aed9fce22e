#include "orvomaster/foundation/string_builder.h"

#include "platform/vb/strings.h"

namespace orvo {

void concat::Concat(std::string_view text) {
  const size_t needed = buffer_.size() + text.size();
  // Grow by at least the needed size again, so a long run of small pieces copies the text
  // only a few times.
  if (buffer_.capacity() < needed) buffer_.reserve(2 * needed);
  buffer_.append(text);
}

int32_t concat::Length() const { return platform::vb::Len(buffer_); }

}  // namespace orvo
