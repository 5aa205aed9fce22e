#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"

// Keeps the connection number (IP address or dial number) of a collector's databox on the
// portal equal to the address configured for the collector.
namespace orvo {

// On a record whose Customer_id is 0 the Mandant's portal customer is looked up into it; -1
// when there is none, nothing else. Then reads databox_connection_number of the record's
// Databox_id: empty (no databox, no number, closed connection) gives -3; a number other than
// MODEMNR is replaced by MODEMNR and the change logged into the daily log folder's file
// "<yymmdd>Test_IP.log", whatever the log switches. 0 when the number is (now) MODEMNR.
int32_t Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen(platform::db::Connection& portal,
                                                  TolvTyp& record);

}  // namespace orvo
