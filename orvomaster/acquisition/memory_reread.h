#pragma once

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/variant.h"

// Reading a logger's whole memory file 0 again, to bring records into the raw table that an
// earlier readout missed.
namespace orvo {

// Opens the collector's link, reads its slave information and then every position from 1 to
// its memory size (AnzPeak), offering each record read to the raw table with the duplicate
// test, so only records the table lacks are stored. Each answer is judged as the readout
// judges it (record_answers.h): a slot never written (time 0) stores nothing, and an answer
// without every value, with a value past the Long range or with a time that does not fit its
// position is logged and asked again, its position passed over after three refusals. The
// lines go into `grid` (the log grid,
// which the slave-information read writes to as well); the last one names the count stored
// (" Fehlende Datensätze eingetragen: " + count). AbbruchAlle is emptied at the start and an
// "Abbrechen" or "AbbrechenAlle" ends the reading after the record in hand; 16 failed reads
// in a row or a row that could not be written end it too. A raw table that does not open is
// not read into. The link is closed at the end. Result: -3 once the link was opened, Empty
// when it did not open.
platform::vb::Variant ADO_Tolv_FehlendeSaetzeNachlesen(platform::net::Winsock& tcp,
                                                       platform::serial::SerialPort& comm,
                                                       TolvTyp& record, StatusLabel& label,
                                                       platform::ui::FlexGrid& grid);

}  // namespace orvo
