#pragma once

#include <cstdint>
#include <string>

namespace orvo {

// The check of a V2 answer ("y", address, ";"-separated fields, a check field, "x"): the
// check field, read with three digits, is the sum of the character codes from the second
// character through the last ";", modulo 256; a check field of 999, the addresses 5302, 5304,
// 5102 and 0743 and answers holding "y;1.0;" pass unchecked. Unless both positions are above
// 0, the answer is first cut to the span from its last "y" through its last "x" (written
// back). True when the answer is accepted; an answer without the marks raises error 5.
bool AllgV2CommCheckCRC(std::string& answer, int32_t start_position, int32_t end_position);

}  // namespace orvo
