/*
 * Rewrites the portal's "x" and "÷" as "*" and "/" in the caller's text and returns the result.
 */
#include "orvomaster/virtualmeters/formula_notation.h"

#include "orvomaster/foundation/string_ops.h"

namespace orvo {

std::string FormelZeichenErsetzen(std::string& formel) {
  ReplaceText(formel, "x", "*", 1000);
  ReplaceText(formel, "\xC3\xB7", "/", 1000);
  return formel;
}

}  // namespace orvo
