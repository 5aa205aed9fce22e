#pragma once

#include <filesystem>

#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"

// For tests of the counter-file readers: Mandant 001 with its database folder DB001 inside
// `dir` and the RB6 folder Z1 in it.
namespace orvo::testing {

inline void Mandant001(const platform::fs::TempFolder& dir) {
  MandantNr = "001";
  DBPath = dir.path() + "/DB001\\";
  std::filesystem::create_directories(dir / "DB001/Z1");
}

}  // namespace orvo::testing
