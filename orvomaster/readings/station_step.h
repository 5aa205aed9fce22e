#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvomaster/devices/quelm_mp.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/ui/flex_grid_model.h"

// The station step of the readings entry: a central station's current measuring-period
// values, read once per entry over the link the readout left open, into the portal's online
// table.
namespace orvo {

// Reads the station's current values (G9) over the program's link controls; the program
// connects the reader at start (ConnectStationValuesReader, through ConnectProgram). Without
// one the read fails with -1.
using StationValuesReader =
    std::function<int32_t(TolvTyp& collector, QuelmMPTyp& mp, std::string& trace)>;
void SetStationValuesReader(StationValuesReader reader);

// For a collector whose IERTyp contains "Quelm": reads its values into QuelmMP, converts
// them and appends them through rsOnlineLog with the online databox AktDataboxId. Lines in
// `logGrid`: "Ok Quelm_MPLesen" after the read, "Fehler speichern in Lumio rc = " with the
// append's code and LetzterFehler when the append fails, "Fehler Quelm_MPLesen rc = " when the
// read fails. Result: 0 stored or not a station; the read's or the append's code otherwise.
int32_t QuelmStationSchritt(TolvTyp& record, platform::ui::FlexGridModel& logGrid);

}  // namespace orvo
