#pragma once

#include <string>

// The portal writes formulas with "x" and "÷"; the evaluator of the portal window reads them
// after this conversion.
namespace orvo {

// Replaces every "x" by "*" (also one inside a word), then every "÷" by "/", at most 1000 of
// each, in `formel`, and returns the converted text.
std::string FormelZeichenErsetzen(std::string& formel);

}  // namespace orvo
