/*
 * Builds the Tm window around a time point and copies the raw values at that time into a new
 * column of the readings list. FensterUm gives the range a caller queries. RohwerteSpalteEintragen
 * then maps each list row's input number to the raw column named for it, and reads only the first
 * raw row.
 */
#include "orvomaster/masterdata/raw_values_at_time.h"

#include <string>

#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

ZeitpunktFenster FensterUm(vb::VbDate dt) {
  const int32_t tm = DateToTm(vb::Variant(dt), false);
  // 07.11.2011 00:00 gives 1320623551 .. 1320624450 in the tests.
  return {tm - 449, tm + 450};
}

namespace {

// The raw grid's column of input `eingang`: "E" and the number in three digits, "DT" for input
// 0; -1 when the grid has none.
int32_t SpalteDesEingangs(const platform::ui::FlexGrid& roh, int32_t eingang) {
  const std::string name = eingang == 0 ? "DT" : "E" + vb::Format(vb::Variant(eingang), "000");
  for (int32_t c = 0; c < roh.Cols(); ++c) {
    if (vb::UCase(roh.TextMatrix(0, c)) == name) return c;
  }
  return -1;
}

}  // namespace

void RohwerteSpalteEintragen(const platform::ui::FlexGrid& roh, platform::ui::FlexGrid& liste,
                             vb::VbDate dt) {
  liste.SetCols(liste.Cols() + 1);
  const int32_t g = liste.Cols() - 1;
  liste.SetTextMatrix(0, g, vb::CStr(vb::Variant(dt)));
  if (roh.Rows() < 2) return;
  for (int32_t i = 1; i < liste.Rows(); ++i) {
    const double eingang = vb::Val(liste.TextMatrix(i, 0));
    // In the test, input 200 is skipped and its cell stays empty.
    if (eingang < 0 || eingang > kMaxEingNr) continue;
    const int32_t spalte = SpalteDesEingangs(roh, vb::CLng(vb::Variant(eingang)));
    // In the test, input 3 has no column, so the later row for input 1 stays empty as well.
    if (spalte < 0) return;
    std::string wert = roh.TextMatrix(1, spalte);
    // -2147483648 shows as 4294967295.
    if (vb::Val(wert) < 0) wert = vb::CStr(vb::Variant(2147483647.0 - vb::CDbl(vb::Variant(wert))));
    liste.SetTextMatrix(i, g, wert);
  }
}

}  // namespace orvo
