/*
 * Writes one input's readings series from a work grid into its meter's counter file, then reads
 * the input's period times and last reading back from that file. Failures below -1 are logged with
 * the meter name and the DB folder.
 */
#include "orvomaster/readings/counter_file_step.h"

#include <string>

#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/counterfiles/rb6_writer.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"

namespace orvo {

int32_t RB6_EingangSchreiben(TolvTyp& tolv, int32_t eingang, platform::ui::FlexGridModel& workGrid,
                             QProgressBar* progress) {
  TolvEing& eing = tolv.Eing[CheckedIndex(eingang, kMaxEingNr)];
  // For interface-3 inputs, grid row 0 is dropped once at least two rows exist. Fixed rows are set
  // to 0 first so that row can be removed.
  if (eing.SchnittstellenNr == 3 && workGrid.Rows() >= 2) {
    workGrid.SetFixedRows(0);
    workGrid.RemoveItem(0);
  }
  std::string pfad;
  double faktor = 1;
  int32_t rc = RB6_WerteSchreiben(DBPath, eing.lznr, workGrid, eing.Tarif, progress, true, pfad,
                                  6000, 1, faktor, eing.SchnittstellenNr != 2, false);
  if (rc == 0) {
    std::string ignored;
    rc = RB6_TmVonBisLesen(eing.lznr, eing.TmVon, eing.PeakLastReadTm, eing.Tarif, ignored);
    // The next series of this input continues from the reading the file now ends with.
    double wert = 0;
    int32_t tm = 0;
    // If the last-value read fails, PeakLastReadZStand keeps its old value, while rc still reports
    // the header read's success.
    if (rc == 0 && RB6_LetztenWertLesen(eing.lznr, wert, tm, eing.Tarif) == 0) {
      eing.PeakLastReadZStand = wert;
    }
  } else if (rc < -1) {
    LogSchreiben(tolv.iername + " Eing " + std::to_string(eingang) +
                 " Fehler beim Schreiben RB6 Datei : " + eing.Zname + "  rc=" + std::to_string(rc) +
                 "  " + LetzterFehler + " OrvoDBPATH = " + DBPath);
  }
  return rc;
}

}  // namespace orvo
