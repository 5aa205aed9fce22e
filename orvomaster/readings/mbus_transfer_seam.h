#pragma once

#include <functional>

#include "orvomaster/devices/status_label.h"
#include "platform/db/connection.h"

// The M-Bus readings transfer that the button "MB übertragen in ZStaende" starts
// (MBus_RB_DateienIntblZaehlerstaendeUebertragen): the counter files of the displayed M-Bus
// indices of MB_Indexliste into the readings table. It belongs to the portal and reading-row
// code, which ConnectProgram connects here; while nothing is connected the button
// reports that the transfer is missing.
namespace orvo {

// Raw-data connection, readings connection, status label; opens the connections that are
// closed. May raise: the button reports the error.
using MBusUebertragung = std::function<void(
    platform::db::Connection& rohdaten, platform::db::Connection& zstaende, StatusLabel& status)>;
inline MBusUebertragung MBusZaehlerstaendeUebertragung;

}  // namespace orvo
