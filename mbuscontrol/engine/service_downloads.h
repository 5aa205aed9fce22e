// What a central unit's downloads become in a channel's telegram log: the records of a memory
// image (job 129) and the reading lines of a record download (job 229).
#ifndef MBUSCONTROL_ENGINE_SERVICE_DOWNLOADS_H_
#define MBUSCONTROL_ENGINE_SERVICE_DOWNLOADS_H_

#include <cstdint>

namespace mbus {

class MBChannel;

// Length of a reading line of the record download, its CR last.
constexpr int kRecordLineLength = 48;

// Turns the `length` bytes of a memory image into log entries "129|253||" in time-stamp order
// among themselves, behind the entries the log held before. Caller holds MBusLockLog.
void LogDownloadedRecords(MBChannel& channel, const unsigned char* image, int32_t length);

// Turns a reading line (positions 0 to 41 are read) of type 11 or 20 into a log entry "205|253||"
// with a synthetic long frame. Returns 1 in every case. Caller holds MBusLockLog.
int32_t LogRecordLine(MBChannel& channel, const unsigned char* line);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_SERVICE_DOWNLOADS_H_
