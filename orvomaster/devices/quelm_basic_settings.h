#pragma once

#include <cstdint>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

namespace orvo {

// Reads a Quelm station's basic settings (command G8: "y", the four-digit node, "G8;1;0;x", up
// to three attempts) into the record: `SlaveVersion` (fields 7 "/" 8) and the counts
// `Ausgaenge` (10), `AnzEing` (11; always 9 for node "8195"), `AnalogEingaenge` (13),
// `AnzEingGeraet` (15) and `BezugsEingNr` (18), each the leading number of its field rounded
// half to even (0 for an empty or missing field). A count past the 16-bit range raises
// overflow (error 6) to the caller. Results: 0 read; -1 no link ("Quelm_Grundeinstellung
// Lesen : Keine Verbindung"); -2 no answer ("Quelm_GrundeinstellungLesen : Keine Antwort"),
// more inputs or outputs than the record holds (150, 32), or a negative count of inputs,
// outputs, analog or device inputs, with a text and nothing written.
// The label is not used.
int32_t Quelm_GrundeinstellungLesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                                    TolvTyp& collector, StatusLabel& label);

}  // namespace orvo
