#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

namespace platform::ui {
class FlexGrid;
}

// Grids of the operator's forms filled with portal data: the meters of a databox, the customer
// overview, the meters of a customer with their last readings, and the span of each listed
// meter. They only read the portal; names and numbers reach the server as bound values, and a
// customer number is compared as a number. Row 0 holds the field names; a closed connection
// fills nothing (LetzterFehler "Keine Verbindung zur Datenbank").
namespace orvo {

// Fills `grid` with the rows of `sql`, its "?" bound to `values` in order: the field names in
// row 0, one row per record (at least one empty data row). The number of records; -1 and the
// grid untouched when the connection is closed or the query fails (LetzterFehler says why).
int32_t BoundQueryInGrid(platform::db::Connection& portal, const std::string& sql,
                         const std::vector<platform::vb::Variant>& values,
                         platform::ui::FlexGrid& grid);

// The meters of databox `databox_id`: meter_id, meter_io_nr, meter_nr, meter_name, meter_lznr,
// meter_customer_id, meter_databox_id.
void Lumio_MeterListe_DataboxInGrid(platform::db::Connection& portal, int32_t databox_id,
                                    platform::ui::FlexGrid& grid);

// One row per customer with meters: customer_name, databox_id, databox_name,
// customer_db_number, meter_io_nr, meter_lznr, meter_id, and the empty columns "Tm" and
// "LastZStand". The customer number and databox name are not used.
void Lumio_KundenDataboxenMeterInGrid(platform::db::Connection& portal,
                                      const std::string& customer_number,
                                      const std::string& databox_name,
                                      platform::ui::FlexGrid& grid);

// The meters of customer `customer_number` (the number compared as FindCustomerId does; of its
// databoxes whose name is `databox_name` by the one name rule of name_match.h when that is not
// empty) by databox name and input: customer_name, databox_name, customer_db_number,
// meter_io_nr, meter_lznr, meter_id, then "Tm" and "LastZStand" with the date and value of the
// meter's last reading in that customer's readings table (left as they are without one), and a
// ninth empty column. The grid stays as it was when a lookup or the query fails (LetzterFehler).
void Lumio_DataboxMeterListeInGrid(platform::db::Connection& portal,
                                   const std::string& customer_number,
                                   const std::string& databox_name, platform::ui::FlexGrid& grid);

// Appends the columns "TmMin", "TmMax" and "DTMax" (once) and fills them for every row with the
// span of index 1 of the meter in column 0 (MandantNr's readings on adoExport): the first and
// last tm and the last as local date and time. A row whose span fails gets "0" three times.
// The result: 0, or minus the number of failed rows; -99 after an error; none for a grid
// without data rows.
std::optional<int32_t> Lumio_meter_TmMinMax_InGridEintragen(platform::db::Connection& portal,
                                                            platform::ui::FlexGrid& grid);

}  // namespace orvo
