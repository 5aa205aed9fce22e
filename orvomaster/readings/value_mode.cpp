#include "orvomaster/readings/value_mode.h"

#include "orvomaster/foundation/number_text.h"
#include "platform/vb/variant.h"

namespace orvo {

// Checked in order: the record's flag, then SlaveVersion read as a number of 6 or more, then node
// address "1003".
bool WerteSindZaehlerstaende(const TolvTyp& record) {
  if (record.ZStandAbsolut) return true;
  if (ZahlAusText(platform::vb::Variant(record.SlaveVersion)) >= 6) return true;
  return record.KNOTENADR.str() == "1003";
}

}  // namespace orvo
