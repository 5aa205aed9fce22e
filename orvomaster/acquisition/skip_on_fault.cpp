/*
 * Runs one loader step, turning any std::exception into a false result, and checks array indexes
 * as VB subscripts.
 */
#include "orvomaster/acquisition/skip_on_fault.h"

#include <exception>

#include "platform/vb/error.h"

namespace orvo {

bool SkipOnFault(const std::function<void()>& step, std::string* fault_text) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    // The text is kept only when asked for.
    if (fault_text != nullptr) *fault_text = error.what();
    return false;
  }
}

int32_t CheckedIndex(int32_t index, int32_t highest) {
  if (index < 0 || index > highest) platform::vb::Raise(9);
  return index;
}

}  // namespace orvo
