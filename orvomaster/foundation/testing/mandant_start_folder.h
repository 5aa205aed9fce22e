#pragma once

#include <string>

#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/vb_date.h"

namespace orvo {

// For tests: the program's start folder for one Mandant. A fresh current directory that
// holds the Mandant's database folder DB<mandant>\ (the DBPath, where the daily log goes),
// the foundation globals reset and set for the Mandant, and the clock standing at `now`.
// Everything is put back when the object goes.
class MandantStartFolder : public platform::fs::TempFolder {
 public:
  // 10.12.2026 06:38:46, the moment most tests log at.
  static platform::vb::VbDate DefaultNow();

  explicit MandantStartFolder(const std::string& mandant = "005",
                              platform::vb::VbDate now = DefaultNow());
  ~MandantStartFolder();

  // The daily log of the clock's day, as bytes.
  std::string Log() const;

 private:
  std::string log_name_;
};

}  // namespace orvo
