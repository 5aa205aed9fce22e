/*
 * Imports a meter's counter data file into zaehlerstaende. The newest stored reading sets both the
 * start time and the base of the running total, and the installation window may trim the stored
 * rows. The file's quarter-hour quantities are then loaded into a grid, and each period after the
 * start is inserted as a cumulative reading through a batched ReadingInserts. The result variable
 * steps through -1, -2 and -4, so a caught exception reports the phase it hit.
 */
#include "orvomaster/readings/data_file_import.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_values_grid.h"
#include "orvomaster/readings/installation_window.h"
#include "orvomaster/readings/reading_inserts.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

vb::Variant ADO_RB6DateiInZaehlerstaendeImportieren(db::Connection& connection, ZaehlerTyp& meter,
                                                    platform::ui::FlexGridModel& grid,
                                                    const vb::Variant& tarif, const vb::Variant&,
                                                    StatusLabel& label) {
  int32_t result = -1;
  try {
    // A closed connection gets one reconnect attempt; if it is still closed, the call returns -1.
    if (connection.State() != db::adStateOpen) {
      ADO_ConnectZStaende(0);
      if (connection.State() != db::adStateOpen) return vb::Variant(result);
    }
    AbbruchAlle.clear();
    LetzterFehler.clear();
    const int32_t ta = vb::CLng(tarif);
    double reading = 0;
    int32_t last = 0;
    {
      db::Recordset newest;
      if (!OpenBoundQuery(
              connection, newest,
              " select * from zaehlerstaende where lznr = ? And Ta = ? order by tm desc",
              {vb::Variant(meter.lznr), vb::Variant(ta)}, 1)) {
        return vb::Variant(result);
      }
      // The newest row's zstand becomes the base of the running total and its tm the point after
      // which periods are imported; with no row, both stay 0.
      if (!newest.Eof()) {
        reading = vb::CDbl(newest.Fields("zstand").Value());
        last = vb::CLng(newest.Fields("tm").Value());
      }
      newest.Close();
    }
    int32_t removal = 0;
    const ReadingsKey key{"lznr", "Ta", meter.lznr, ta, meter.ZName};
    // A failure in the installation window returns -1; a removal time found there is copied into
    // meter.TmAusbau.
    if (!ApplyInstallationWindow(connection, key, last, reading, removal)) {
      return vb::Variant(result);
    }
    if (removal > 0) meter.TmAusbau = removal;

    int32_t start = meter.DatenTmVon;
    if (last != 0) {
      // Stored tm is UTC, so the local start is one hour later plus the summer offset. For
      // example, a stored 23:30 UTC in January gives 00:30 local.
      start = last + 3600;
      start += GetSommerzeitOffset(vb::Variant(start), 0);
    }
    result = -2;
    meter.faktor = 1;
    meter.Impulse = 1;
    int32_t intervall = 900;
    int32_t aufloesung = 900;
    // Loading begins two hours before the start; rows at or before the start are skipped in the
    // loop.
    if (RB_ZaehlerDatenLaden(meter, grid, 1, tarif, vb::Variant(start - 7200),
                             vb::Variant(meter.DatenTmBis), intervall, aufloesung, "", 0) == -1) {
      return vb::Variant(int32_t{-1});
    }
    const int32_t n = grid.Rows() - 1;
    if (n <= 0) return vb::Variant(int32_t{0});
    result = -4;
    ReadingInserts inserts(connection,
                           "INSERT INTO zaehlerstaende (lznr, zstand, DT, ta, tm, impulse) "
                           "VALUES (?, ?, ?, ?, ?, ?)");
    platform::ui::EventPacer events;
    for (int32_t i = 1; i <= n; ++i) {
      if (label.Caption() == "Abbrechen") break;
      label.SetCaption(meter.ZName + " Importiere in Tabelle Zaehlerstände. " + std::to_string(i) +
                       " von " + std::to_string(n));
      events.DoEvents();
      int32_t t = DateToTm(vb::Variant(grid.TextMatrix(i, 0)));
      if (t <= start) continue;
      const std::string text = grid.TextMatrix(i, 1);
      const double v = ZahlAusText(vb::Variant(text));
      reading += v;
      // Local time to UTC is minus one hour, minus the summer offset. For example, 00:15 local on
      // 10.01.2026 gives 23:15 on 09.01.
      t -= 3600;
      t -= GetSommerzeitOffset(vb::Variant(t), 7200);
      if (!text.empty() && t > 0) {
        int32_t shown = t;
        const std::string dt = vb::Format(TmToDateTage(shown), "yyyy-mm-dd hh:nn:ss");
        const auto outcome =
            inserts.Insert({vb::Variant(meter.lznr), vb::Variant(reading), vb::Variant(dt),
                            vb::Variant(ta), vb::Variant(t), vb::Variant(v)});
        // A rejected statement returns -4 before Commit is reached.
        if (outcome == ReadingInserts::Outcome::kRejected) return vb::Variant(result);
      }
      const std::string caption = label.Caption();
      // The caption is checked again after DoEvents, because a cancel clicked there would
      // otherwise be overwritten by the next progress caption before the check at the loop's top.
      if (caption == "Abbrechen" || caption == "AbbrechenAlle" || AbbruchAlle == "AbbrechenAlle") {
        break;
      }
    }
    if (!inserts.Commit()) return vb::Variant(result);
    // The result is the count ReadingInserts reports as committed, not n.
    return vb::Variant(inserts.Committed());
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return vb::Variant(result);
  }
}

}  // namespace orvo
