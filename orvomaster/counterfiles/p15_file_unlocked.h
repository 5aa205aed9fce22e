#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/p15_record.h"
#include "platform/vb/variant.h"

// The operations of p15_file.h for operations that already hold the file's lock and have
// resolved its path (`nativ`, a path of this machine). Same codes and effects.
namespace orvo::p15 {

// The header of a new file.
Header15p NeuerHeader(int32_t tm, int32_t anzWerte, int32_t posNeu, int32_t back, int32_t intervall,
                      int32_t werteProSample, int32_t letzterWert);
// Creates the file: `anzWerte` zero slots of werteProSample Longs behind `header`.
platform::vb::Variant Anlegen(const std::string& nativ, const Header15p& header);
int32_t HeaderLesen(const std::string& nativ, Header15p& header, int32_t& neuesterTm,
                    int32_t& aeltesterTm);

}  // namespace orvo::p15
