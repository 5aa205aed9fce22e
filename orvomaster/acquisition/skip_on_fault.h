#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The loaders' way with faults in single assignments: a failing step loses its effect and the
// load goes on with the next one, as the program's "resume next" handlers did.
namespace orvo {

// Runs `step`. A fault (any exception: a Null read into a number, an overflow, an index out
// of range) is caught; its text goes to `fault_text` when given, and the result is false.
bool SkipOnFault(const std::function<void()>& step, std::string* fault_text = nullptr);

// `index` when it lies within 0 to `highest`; raises VB error 9 (subscript out of range)
// otherwise, as an array access out of bounds did.
int32_t CheckedIndex(int32_t index, int32_t highest);

}  // namespace orvo
