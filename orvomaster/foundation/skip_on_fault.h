#pragma once

#include <functional>
#include <string>

// The way of the loaders and device readers with faults in single assignments: a failing step
// loses its effect and the work goes on with the next one, as the program's "resume next"
// handlers did.
namespace orvo {

// Runs `step`. A fault (any exception: a Null read into a number, an overflow, an index out
// of range) is caught; its text goes to `fault_text` when given, and the result is false.
bool SkipOnFault(const std::function<void()>& step, std::string* fault_text = nullptr);

}  // namespace orvo
