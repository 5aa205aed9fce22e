#include "orvomaster/rawtools/raw_file_import.h"

#include <string>

#include "orvomaster/acquisition/raw_record_grid_import.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;

int32_t RohdateiImportieren(TolvTyp& record, int32_t dateiNr, const platform::ui::FlexGrid& grid,
                            const RohImportZeiten& zeiten) {
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, record.iername, tabelle)) return -2;
  TolvTyp ab1970 = record;
  if (zeiten.ab1970) ab1970.TmBasis = 0;
  TolvTyp& satz = zeiten.ab1970 ? ab1970 : record;
  const double offset = zeiten.ab1970 ? 0 : zeiten.offset;
  // The span as the insert will store the times (the same sums and rounding).
  const auto gespeichert = [&](int32_t tm) {
    const int32_t mitBasis = vb::CLng(vb::Variant(static_cast<double>(tm) + satz.TmBasis));
    return vb::CLng(vb::Variant(mitBasis + offset));
  };
  // The numbers are the program's own; only the table name came from outside, resolved above.
  std::string sql = " SELECT * from " + tabelle + " where Tm >= " +
                    std::to_string(gespeichert(zeiten.von)) + " And Tm <= " +
                    std::to_string(gespeichert(zeiten.bis)) + " and DateiNr = " +
                    std::to_string(dateiNr) + " ORDER BY SatzNr";
  platform::db::Recordset rs;
  if (!ADO_GetRecordset(rohdaten, rs, sql, 1)) return -2;
  const int32_t rc = ADO_GridInKeskTabelleSpeichern(rs, satz, dateiNr, grid, offset);
  if (zeiten.ab1970) {
    // What the insert noted in the record (its last positions) belongs to the collector.
    const int32_t basis = record.TmBasis;
    record = ab1970;
    record.TmBasis = basis;
  }
  CloseQuietly(rs);
  return rc;
}

}  // namespace orvo
