/*
 * Enters a just-read collector's raw data as readings through Tolv_ZaehlerstaendeEintragen with
 * the fetch window's controls, then shows the entry's log lines in Grid1.
 */
#include "orvomaster/program/readings_after_read.h"

#include "orvomaster/readings/readings_entry.h"
#include "orvomaster/readings/screen_log.h"

namespace orvo {

platform::vb::Variant ZaehlerstaendeNachLesen(Datenholen& d, TolvTyp& record,
                                              int32_t zstand_schalter) {
  using platform::vb::Variant;
  // These take the entry's output when the window has no MSFlexGrid4 or lbStatusEinlesen; it is
  // dropped on return.
  platform::ui::FlexGridModel eigenes_raster;
  PlainStatusLabel eigenes_detail;
  platform::ui::FlexGridModel log;
  log.SetCols(2);
  // Zero for both: start at the first input, with no start time.
  Variant tm_von(0);
  Variant von_eing(0);
  const Variant rc = Tolv_ZaehlerstaendeEintragen(
      record, d.MSFlexGrid4 ? *d.MSFlexGrid4 : eigenes_raster, d.lbstatus,
      d.lbStatusEinlesen ? *d.lbStatusEinlesen : eigenes_detail, d.ProgressBar1, log, tm_von,
      von_eing, Variant(zstand_schalter), true);
  ScreenLogZeigen(log, &d.Grid1);
  return rc;
}

}  // namespace orvo
