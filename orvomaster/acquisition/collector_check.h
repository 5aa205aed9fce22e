#pragma once

#include <ostream>

// The check of an unattended run: every Tolv collector of the Mandant reached over TCP is
// connected through the link host, its slave information and newest record read, and the
// outcome reported, so that a run shows at once whether its loggers answer.
namespace orvo {

// Loads the collector list into the link host's grid (frmVerbindung) and reads each Tolv
// collector on TCP: link opened, slave information (serial number, slots), the record at its
// current peak slot, link closed. Writes one line per collector to `out` and the daily log:
// "Datensammler <name>: Seriennummer <n>, neuester Satz <time> <values>", or what failed.
// Gives the number of collectors read in full.
int CheckTolvCollectors(std::ostream& out);

}  // namespace orvo
