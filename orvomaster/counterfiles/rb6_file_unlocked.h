#pragma once

#include <string>

#include "orvomaster/counterfiles/rb6_record.h"

// The header operations of rb6_file.h for operations that already hold the file's lock and
// have resolved its path (a path of this machine). Same codes and effects.
namespace orvo::rb6 {

int32_t HeaderLesen(const std::string& nativ, RB6Header& header);
int32_t HeaderSchreiben(const std::string& nativ, const RB6Header& header);

}  // namespace orvo::rb6
