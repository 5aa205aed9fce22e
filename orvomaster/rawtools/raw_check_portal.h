#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace platform::ui {
class FlexGrid;
}

// The portal meters of a collector's data box and the deletion of their portal readings from
// a time on, both on the export connection (the portal database). The deletion takes its
// meter ids only from the list loaded for the same collector, never from a grid's cells.
namespace orvo {

// The meters of one collector's data box as the list loaded them.
struct PortalZaehlerListe {
  std::string iername;
  std::vector<int32_t> meterIds;
};

// Fills `grid` with the meters of collector `iername`'s data box of customer `mandant`
// (meter_id, meter_io_nr, meter_nr, meter_name, meter_lznr, meter_customer_id,
// meter_databox_id) and `liste` with their ids. False, grid and list unchanged, when the
// customer or the data box is not found or the query fails.
bool PortalZaehlerListeLaden(platform::db::Connection& portal, const std::string& mandant,
                             const std::string& iername, platform::ui::FlexGrid& grid,
                             PortalZaehlerListe& liste);

// Deletes the readings of the meters `meterIds` in the portal readings table of `mandant`
// stamped after `vonTmMez` (a standard-time Tm; the portal counts UTC, so the bound is
// vonTmMez - 3600 and a reading at it stays). One transaction, the ids and the bound bound as
// values. True when done (also for no meters); false, nothing deleted, with LetzterFehler.
bool PortalZaehlerstaendeAbLoeschen(platform::db::Connection& portal, const std::string& mandant,
                                    const std::vector<int32_t>& meterIds, int32_t vonTmMez);

}  // namespace orvo
