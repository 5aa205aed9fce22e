/*
 * Fills a combo box with the collectors of table IER, opening the basis database first when
 * BasisOffen is 0. Each row that passes the node filter becomes one item: its text is name and
 * place, its data the input count. Any exception stops the loop and keeps the items added so far;
 * its text goes to LetzterFehler, a beep and the daily log. The recordset is closed on both paths.
 */
#include "orvomaster/masterdata/collector_combo.h"

#include <QComboBox>
#include <exception>
#include <string>

#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/dao_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/dao_recordset.h"
#include "platform/ui/beep.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;
namespace dao = platform::db::dao;

void AlleIERInCombo(QComboBox& combo, const std::string& bedingung, const std::string& knotenFilter,
                    const std::string& sql) {
  dao::Recordset rows;
  try {
    if (BasisOffen == 0) V2OpenDatenbank(daoBasis, DBPath, BasisDBName);
    const std::string query =
        sql.empty() ? " SELECT  *  FROM IER " + bedingung + " ORDER BY IER.IERNAME" : sql;
    rows = daoBasis.OpenRecordset(query, dao::dbOpenDynaset);
    // The combo is cleared only after the query opened, so a query that throws leaves the old
    // items in place.
    combo.clear();
    while (!rows.Eof()) {
      // KnotenAdr 12 gives "0012"; the filter is a plain substring search, so a filter "0012;0034"
      // lets both nodes through.
      const std::string node = vb::Format(rows.Fields("KnotenAdr").Value(), "0000");
      if (knotenFilter.empty() || knotenFilter.find(node) != std::string::npos) {
        const vb::Variant name = rows.Fields("IERName").Value();
        const vb::Variant place = rows.Fields("Ort").Value();
        const vb::Variant inputs = rows.Fields("eingaenge").Value();
        // A missing part makes the whole item text missing, which ends the filling.
        const std::string text = vb::CStr(name) + "  " + vb::CStr(place);
        combo.addItem(QString::fromStdString(text), vb::CDbl(vb::Variant(vb::CStr(inputs))));
      }
      rows.MoveNext();
    }
    // With no rows the combo keeps no selection.
    if (combo.count() > 0) combo.setCurrentIndex(0);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    platform::ui::Beep();
    LogSchreiben("Fehler in AlleIERInCombo : " + LetzterFehler, "", true, "yymmdd");
  }
  // Runs after the catch as well, so the recordset is closed whether the filling ended normally or
  // by an error.
  CloseQuietly(rows);
}

}  // namespace orvo
