/*
 * Loads the portal meters of one collector's data box into a grid and keeps their ids, and deletes
 * the portal readings of such a list of meters from a time on. Loading first resolves the customer
 * id from `mandant`, then the data box from the collector name and that customer; a zero at either
 * step ends with false before any query runs. `liste` is overwritten only after the grid query has
 * succeeded. The deletion resolves the readings table per `mandant` and runs one bound delete per
 * meter, all inside a single InEinerTransaktion call.
 */
#include "orvomaster/rawtools/raw_check_portal.h"

#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/portal_list_grids.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/rawtools/transaction.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace vb = platform::vb;

bool PortalZaehlerListeLaden(platform::db::Connection& portal, const std::string& mandant,
                             const std::string& iername, platform::ui::FlexGrid& grid,
                             PortalZaehlerListe& liste) {
  // A customer or data box id of 0 means "not found", so both lookups end the load with false.
  int32_t kunde = static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(portal, mandant));
  if (kunde == 0) return false;
  const int32_t databox =
      static_cast<int32_t>(LumioGetDatabox_ID_AusNrUName(portal, kunde, iername, mandant));
  if (databox == 0) return false;
  // A negative result of BoundQueryInGrid is taken as a failed query; `liste` keeps its old
  // contents then.
  if (BoundQueryInGrid(portal,
                       " SELECT meter_id, meter_io_nr, meter_nr, meter_name, meter_lznr, "
                       "meter_customer_id, meter_databox_id from lumio_meters where "
                       "(meter_databox_id = ?) order by meter_id",
                       {vb::Variant(databox)}, grid) < 0) {
    return false;
  }
  liste.iername = iername;
  liste.meterIds.clear();
  // Row 0 is the header, so data rows start at 1; column 0 is meter_id by the order of the SELECT
  // list. Empty id cells are skipped rather than read as 0.
  for (int32_t r = 1; r < grid.Rows(); ++r) {
    const std::string id = grid.TextMatrix(r, 0);
    if (!id.empty()) liste.meterIds.push_back(vb::CLng(vb::Variant(id)));
  }
  return true;
}

bool PortalZaehlerstaendeAbLoeschen(platform::db::Connection& portal, const std::string& mandant,
                                    const std::vector<int32_t>& meterIds, int32_t vonTmMez) {
  // An empty table name means the customer has no readings table; this is reported even when
  // `meterIds` is empty.
  const std::string tabelle = PortalReadingsTable(portal, mandant);
  if (tabelle.empty()) {
    LetzterFehler = "Keine Zählerstandstabelle : " + mandant;
    return false;
  }
  if (meterIds.empty()) return true;
  // The standard-time bound is moved back one hour to UTC: vonTmMez 7200 gives 3600, so Tm 3601 is
  // deleted and Tm 3600 stays (strict ">").
  const int32_t utc = vonTmMez - 3600;
  // The result is the one InEinerTransaktion returns for the whole batch of deletes.
  return InEinerTransaktion(portal, [&] {
    for (int32_t id : meterIds) {
      ExecuteBound(portal, " delete from " + tabelle + " where (Meter_ID = ?) and (Tm > ?)",
                   {vb::Variant(id), vb::Variant(utc)});
    }
  });
}

}  // namespace orvo
