#include "orvomaster/acquisition/raw_record_grid_import.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/raw_record_row.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/db_errors.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The earliest Tm an imported row may have (25.04.1980 17:46:40): below it a cell held no
// device time.
constexpr int32_t kEarliestImportTm = 325532800;

bool Cancelled() { return AbbruchTage == "Abbrechen"; }

// Drops a row that was begun and not written.
void CancelPendingRow(platform::db::Recordset& recordset) {
  try {
    if (recordset.EditMode() == platform::db::adEditAdd) recordset.CancelUpdate();
  } catch (const std::exception&) {
    // Nothing pending on a recordset that cannot say.
  }
}

// Stores grid row `r` unless it is too early or its Tm is stored already. A cancel while its
// values are filled drops the row, so that no half-filled row is stored, and gives false.
bool StoreGridRow(platform::db::Recordset& recordset, TolvTyp& record, int32_t datei,
                  const platform::ui::FlexGrid& grid, int32_t r, const TolvHSDatei& h,
                  double offset) {
  int32_t tm = vb::CLng(vb::Variant(vb::Val(grid.TextMatrix(r, h.HS_SpalteTm)) +
                                    static_cast<double>(record.TmBasis)));
  tm = vb::CLng(vb::Variant(tm + offset));
  int32_t satz_nr = vb::CLng(vb::Variant(vb::Val(grid.TextMatrix(r, h.HS_SpalteSpPlatzNr))));
  if (tm < kEarliestImportTm) return true;
  if (RawTableHoldsTm(recordset, tm)) return true;
  BeginRawRow(recordset, record, tm, datei, satz_nr);
  for (int32_t k = 1; k <= h.HS_AnzEing; ++k) {
    platform::ui::DoEvents();
    if (Cancelled()) {
      recordset.CancelUpdate();
      return false;
    }
    recordset.Fields(RawValueColumn(k))
        .SetValue(vb::Variant(
            ZahlAusText(vb::Variant(grid.TextMatrix(r, h.HS_SpalteStartEing + k - 1)))));
  }
  recordset.Update();
  return true;
}

}  // namespace

int32_t ADO_GridInKeskTabelleSpeichern(platform::db::Recordset& recordset, TolvTyp& record,
                                       int32_t datei, const platform::ui::FlexGrid& grid,
                                       double offset) {
  try {
    const TolvHSDatei& h = record.HS_Datei[CheckedIndex(datei, kMaxHSDateiNr)];
    int answer = platform::ui::MsgBox(
        "Hier muss jetzt geprüft werden, ob der ZStand aus der Datei umgerechnet werden "
        "muss!\r\nEs können keine IEEE754 importiert werden. Nur Longdaten!\r\nWollen Sie "
        "fortfahren?",
        platform::ui::vbYesNo, "");
    if (answer == platform::ui::vbNo) return -1;
    for (int32_t r = 1; r <= grid.Rows() - 1; ++r) {
      if (Cancelled()) break;
      try {
        if (!StoreGridRow(recordset, record, datei, grid, r, h, offset)) break;
      } catch (const platform::vb::VbError& error) {
        // A missing current record does not end the import: the row in hand is dropped and
        // the next one follows.
        if (error.Number() != platform::db::kAdoBofOrEof) throw;
        LetzterFehler = error.what();
        CancelPendingRow(recordset);
      }
    }
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in ADO_GridInKeskTabelleSpeichern : " + LetzterFehler);
    CancelPendingRow(recordset);
    return -1;
  }
}

}  // namespace orvo
