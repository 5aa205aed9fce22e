/*
 * Wires the readings entry's station reader to the G9 read, fetching the link host's Winsock1 and
 * Comm1 anew on each call rather than once at connect time.
 */
#include "orvomaster/readings/station_values_connection.h"

#include <string>

#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/devices/quelm_online_read.h"
#include "orvomaster/readings/station_step.h"

namespace orvo {

void ConnectStationValuesReader() {
  SetStationValuesReader([](TolvTyp& collector, QuelmMPTyp& mp, std::string& trace) {
    LinkHost& host = frmVerbindung();
    return Quelm_MPLesen(host.Winsock1(), host.Comm1(), collector, mp, trace);
  });
}

}  // namespace orvo
