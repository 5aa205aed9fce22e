#include "orvomaster/readings/screen_log.h"

#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

std::string Stamped(const std::string& text) {
  return vb::CStr(vb::Variant(vb::Now())) + "\t" + text;
}

}  // namespace

void ScreenLogZeile(platform::ui::FlexGridModel& grid, const std::string& text) {
  grid.AddItem(Stamped(text), grid.Rows() >= 1 ? 1 : 0);
}

void ScreenLogZeileAnhaengen(platform::ui::FlexGridModel& grid, const std::string& text) {
  grid.AddItem(Stamped(text));
}

}  // namespace orvo
