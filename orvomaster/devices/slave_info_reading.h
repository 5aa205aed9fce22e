#pragma once

#include <cstdint>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_frame.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/flex_grid.h"

// The slave-information reading of a Tolv logger over its open link: the short slave
// information, the serial number, the records at the current slots and the first stored
// record, reported row by row into a diagnostic grid and condensed into one result. The
// readout that follows relies on the memory positions it leaves in the record.
namespace orvo {

// Reads the logger's slave information step by step. Each step inserts rows "first
// cell<TAB>text" at row 1 of `grid` (under its header row, newest on top) and writes its
// progress to `label`. The short information and the serial number are tried again while the
// link is up, until two failures; the slot and first-record reads once. Results: at the regular
// end 0, or minus the failures counted from the serial number on (-2 when the short
// information failed twice); node "2232" always 0 there. Early stops while the link is down
// (`Status` without "OK"): -1 the short information failed, -2 the serial number, -4 the
// first stored record.
int32_t Tolv_LeseSlaveinfo(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                           TolvTyp& tolv, platform::ui::FlexGrid& grid, StatusLabel& label);

// The short slave information (function 1): the serial number first when `SlaveVersion` is
// empty, then the current slots, the ring sizes and the inputs, and the time of the record at
// the current peak slot. Nodes "2237" and "2238" also take their clock from slot 0; a clock more
// than 200 days behind the PC is replaced by the PC's standard time, the gap kept in
// `TimeDiff`. 0 read; the failing send's result; the result so far after a fault (its text in
// LetzterFehler). The record reads never change the result.
int32_t Tolv_LeseSlaveinfoKurz(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                               TolvBefehlTyp& befehl, TolvBefehlTyp& antwort, TolvTyp& tolv);

}  // namespace orvo
