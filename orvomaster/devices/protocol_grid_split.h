#pragma once

#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace orvo {

// Splits `text` at `separator` into `fields` (from 0), one element per field, empty fields
// kept; an empty separator becomes ";" and a text not ending in the separator gets it
// appended, both written back. Returns the index of the last field, or Empty for an empty text
// (`fields` then holds one empty element).
platform::vb::Variant TextZerlegen(std::vector<std::string>& fields, std::string& text,
                                   std::string& separator);

}  // namespace orvo
