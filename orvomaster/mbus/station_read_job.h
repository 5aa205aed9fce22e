#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/mbus/channel_read.h"
#include "platform/db/connection.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// The station M-Bus job: the last telegram of every M-Bus channel of a central station,
// fetched over its logger link (opened and closed through StationLink) and stored by the store
// run; and the read-dates path, which writes each M-Bus input's last read time into its meter.
namespace orvo {

// Runs the job for one station, in at most two attempts (5 s after a failed connect). -1 no
// link after two attempts; -2 no link at the second attempt after a first read without
// telegrams; -3 two reads without any telegram; 0 telegrams fetched but the store run failed;
// n >= 0 the rows the store run wrote. A link open before the job stays open; one the job
// opened is closed.
int16_t Quelm_MBus_LetzteAuslesungStation(platform::db::Connection& rohdatenDb,
                                          platform::net::Winsock& tcp,
                                          platform::serial::SerialPort& comm, TolvTyp& tolv,
                                          StatusLabel& status);

// For every channel whose input (memory file 5's offset + channel + 1) is an M-Bus input with
// a meter: asks its last telegram, writes the read time into the meter's MB_LastRead (the
// collector name bound), stores the telegram (Quelm_MBus_LetzteAuslesungEingangSpeichern on
// rohdaten) and adds a line to `bericht` ("******* " first when older than 4000 s). The
// configuration is read by the caller. Errors reach the caller.
void Quelm_MBus_LetzteAuslesungDatumLesen(platform::net::Winsock& tcp,
                                          platform::serial::SerialPort& comm, TolvTyp& tolv,
                                          Quelm_MBusKonfig& konfig, StatusLabel& status,
                                          std::string& bericht);

}  // namespace orvo
