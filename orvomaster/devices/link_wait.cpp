/*
 * Implements LinkWait on VB's Timer and reads the overall read limit from ORVO_LINK_READ_LIMIT.
 */
#include "orvomaster/devices/link_wait.h"

#include <charconv>
#include <string>

#include "platform/env/environment_setting.h"
#include "platform/vb/dates.h"

namespace orvo {

void LinkWait::Restart() { start_ = platform::vb::Timer(); }

double LinkWait::Elapsed() const { return platform::vb::Timer() - start_; }

void LinkWait::ApplyMidnightRule() {
  const double now = platform::vb::Timer();
  if (start_ > now) start_ = now;
}

double LinkReadLimitSeconds() {
  const std::string text = platform::EnvironmentSetting("ORVO_LINK_READ_LIMIT", "60");
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An empty, non-numeric or non-positive setting falls back to 60. Only the leading number is
  // read, so "30s" gives 30.
  if (error != std::errc() || end == text.data() || value <= 0) return 60;
  return value;
}

}  // namespace orvo
