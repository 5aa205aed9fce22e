#pragma once

#include <functional>

// The grid helpers that carry on after a failing step, as their windows expect: a grid that
// refuses one value (a fixed count too large, a row that is not there) must not stop the rest.
namespace orvo {

// Runs `step`; an error it raises (any std::exception, VB run-time errors included) is
// dropped and the caller goes on with its next step.
void SkipOnError(const std::function<void()>& step);

}  // namespace orvo
