#pragma once

#include <cstdint>
#include <string>

// RB6_WertAnhaengen for operations that already hold the file's lock (`nativ`, a path of this
// machine). Same codes and effects.
namespace orvo::rb6 {

int32_t WertAnhaengen(const std::string& nativ, int32_t tm, double wert, double faktor);

}  // namespace orvo::rb6
