#include "orvomaster/foundation/grid_steps.h"

#include <exception>

namespace orvo {

void SkipOnError(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
    // The step is left out; the caller goes on.
  }
}

}  // namespace orvo
