/*
 * Writes a device's last request and answer as dated rows at the top of a protocol grid, with the
 * answer uppermost, trims a grid that has grown too long and can also log both texts.
 */
#include "orvomaster/devices/protocol_grid.h"

#include <string>

#include "orvomaster/foundation/daily_log.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

void Quelm_ProtokollAnzeigen(platform::ui::FlexGrid& grid, const TolvTyp& collector,
                             int32_t max_rows, bool log) {
  namespace vb = platform::vb;
  grid.AddItem(vb::CStr(vb::Variant(vb::Now())) + "\tS " + collector.MsgSend, 1);
  grid.AddItem(vb::CStr(vb::Variant(vb::Now())) + "\tR " + collector.MsgRead, 1);
  // With max_rows 500, a grid of 499 rows reaches 501 after the two inserts and is cut to 300. A
  // grid of 498 rows reaches exactly 500 and stays as it is.
  if (grid.Rows() > max_rows) grid.SetRows(max_rows - 200);
  if (log) {
    LogSchreiben(collector.MsgSend);
    LogSchreiben(collector.MsgRead);
  }
}

}  // namespace orvo
