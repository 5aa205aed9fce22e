/*
 * Shared steps for writers of raw-table rows through a recordset. Column names are compared
 * without regard to ASCII case, a row holding a given Tm is found, and a new row is started with
 * its fixed columns, leaving the values and Update to the caller.
 */
#include "orvomaster/acquisition/raw_record_row.h"

#include <string>
#include <string_view>

#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

// Only `name` is upper-cased (a to z minus 32), so `upper` must already be written in capitals.
// Strings of different length never match.
bool SameColumnName(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
    if (c != upper[i]) return false;
  }
  return true;
}

bool RawTableHoldsTm(platform::db::Recordset& recordset, int32_t tm) {
  // Moves to the first row only when there is one, so Find searches from the top and an empty
  // recordset is not moved.
  if (recordset.RecordCount() > 0) recordset.MoveFirst();
  recordset.Find("TM=" + std::to_string(tm));
  // After a failed Find the recordset stands at its end, which is what Eof reports here.
  return !recordset.Eof();
}

void BeginRawRow(platform::db::Recordset& recordset, const TolvTyp& record, int32_t tm,
                 int32_t datei_nr, int32_t satz_nr) {
  recordset.AddNew();
  recordset.Fields("TM").SetValue(vb::Variant(tm));
  int32_t tag_tm = tm;
  recordset.Fields("DT").SetValue(vb::Variant(TmToDateTage(tag_tm)));
  recordset.Fields("DateiNr").SetValue(vb::Variant(datei_nr));
  recordset.Fields("SatzNr").SetValue(vb::Variant(satz_nr));
  recordset.Fields("MEZ").SetValue(vb::Variant(2));
  // The column is looked up by name because not every recordset has it. The first match is set and
  // the search stops there.
  for (int i = 0; i < recordset.FieldCount(); ++i) {
    if (SameColumnName(recordset.Fields(i).Name(), "DATABOX_ID")) {
      recordset.Fields(i).SetValue(vb::Variant(record.Databox_id));
      break;
    }
  }
}

}  // namespace orvo
