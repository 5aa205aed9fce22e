#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/p15_record.h"

// RB_HeaderLesen for operations that already hold the file's lock: `pfad` as given (its text
// decides the kind of file), `nativ` the resolved path. Same codes and effects.
namespace orvo::datei {

int32_t KopfLesen(const std::string& pfad, const std::string& nativ, Header15p& header,
                  int32_t& neuesterTm, int32_t& aeltesterTm);

}  // namespace orvo::datei
