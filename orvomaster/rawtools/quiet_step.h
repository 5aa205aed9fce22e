#pragma once

#include <exception>

namespace orvo {

// Runs one step of a grid or field operation; a step that fails (a cell outside the grid, a
// text that is no number) is skipped without a trace and the caller goes on with the next.
template <typename F>
void StillerSchritt(F schritt) {
  try {
    schritt();
  } catch (const std::exception&) {
  }
}

}  // namespace orvo
