#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace peers {

// Takes the complete frames out of `buffer`, in order: a "y", `head` characters that
// `plausible` accepts (otherwise that "y" was noise), then everything up to the next "x",
// both marks included. Bytes before a frame (preambles, padding, noise) are dropped; an
// incomplete frame stays for the next bytes.
std::vector<std::string> TakeMarkedFrames(std::string& buffer, size_t head,
                                          const std::function<bool(std::string_view)>& plausible);

// The sum of the byte codes of `text` (Windows-1252, unsigned) modulo `modulus`.
long ByteSum(std::string_view text, long modulus);

// `value` with leading zeros to `width` digits (wider values in full).
std::string ZeroPadded(long long value, int width);

}  // namespace peers
