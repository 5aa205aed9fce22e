#pragma once

#include <cstdint>
#include <functional>

#include "platform/vb/error.h"

namespace platform::vb {

// For tests: the VB error number that `action` raises, or 0 when it raises none.
inline int32_t ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const VbError& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace platform::vb
