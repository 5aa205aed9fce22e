#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/mbus/gm_motor.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/flex_grid.h"

// The motor status of a central station's load-management controller (command "GM;G0;"): the
// request, its trace file and the parse of the reply into the motor table. The readout's
// online branch of station "Z4651" calls it.
namespace orvo {

// Asks the station for its motor status ("y", node, "GM;G0;;x", read time-out 6 s, left in
// the record) over the collector's link, appends "GM=;" and the reply to the trace file
// <yymmdd><collector name>OptG0.txt in the log folder whatever the result (only for a plain
// collector name: otherwise that line is refused and logged), shows request and reply in
// `protocol` and, when the request succeeded, parses the reply into `motors`. The label shows
// the progress. Result: the request's (0, -2, -3), or the parse's when the request succeeded
// and the parse failed (-1 no motor reply, -99 an error), so that old motor values are never
// passed on as fresh. The measuring-period record of the original, never read, is left out.
int32_t Quelm_StatusMotorenLesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                                 TolvTyp& collector, GM_MotorTabelle& motors, StatusLabel& label,
                                 platform::ui::FlexGrid& protocol);

// Parses a motor-status reply: it must hold ";GM;g0" (exact case), else -1 and nothing
// changes. Field 4 is the station time of the report (into `station_time`); "+"-segments 2 to
// 5 fill motors 0 to 3 (GM_InitAusString) and GM_PMomTxt their PMom values. 0 parsed; -99 an
// error, its text in LetzterFehler (motors parsed before it keep their new values).
int32_t Quelm_StatusMotorenZerlegen(GM_MotorTabelle& motors, const std::string& reply,
                                    int32_t& station_time);

// Fills motor `index` from one "+"-segment of the reply (';'-fields 2 to 13: status, PMom (a
// negative value stored as 0), PSoll, PKorr, PKorrNeg, start, energy, switch-off, status time
// into GM_TmAktStatus, switch-ons, operating hours, reason). The first field that does not
// convert ends it with its error text in LetzterFehler; fields not reached keep their values.
void GM_InitAusString(uint8_t index, GM_MotorTabelle& motors, const std::string& segment);

// Builds the status line of motor `index` and writes it to the daily log while AdminLog is on.
// Showing a negative time sets that field of the motor to 0.
void GM_MotorStatusLoggen(GM_MotorTabelle& motors, uint8_t index);

}  // namespace orvo
