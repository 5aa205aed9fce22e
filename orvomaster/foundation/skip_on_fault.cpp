/*
 * Runs one step and turns a std::exception into a false result, with the exception's text kept.
 */
#include "orvomaster/foundation/skip_on_fault.h"

#include <exception>

namespace orvo {

bool SkipOnFault(const std::function<void()>& step, std::string* fault_text) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    // Only std::exception is caught; anything else thrown by the step still propagates.
    if (fault_text != nullptr) *fault_text = error.what();
    return false;
  }
}

}  // namespace orvo
