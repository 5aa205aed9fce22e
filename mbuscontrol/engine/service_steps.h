// The central-unit service steps of a channel's script: jobs 100 and 121 to 129 send the
// service protocol's escape sequences, job 229 listens for a record download; listen state 200
// carries a YMODEM transfer (memory image, file download or upload), listen state 300 the
// reading lines of a record download.
#ifndef MBUSCONTROL_ENGINE_SERVICE_STEPS_H_
#define MBUSCONTROL_ENGINE_SERVICE_STEPS_H_

#include <ctime>
#include <string>
#include <vector>

namespace mbus {

class MBChannel;
struct MBChannelHandlerTable;

// Enters the service jobs and listen states into `table`.
void RegisterServiceSteps(MBChannelHandlerTable& table);

// Starts a download of the central unit's memory by YMODEM (`memory`: ESC ESC ESC 13h is sent,
// listen state 200) or of its record lines (nothing sent, listen state 300); no log entry.
// Nothing happens without a listen thread or a layer.
void StartServiceDownload(MBChannel& channel, bool memory);

// The clock text of job 128: hh:mm:ss%DD.MM.YY%d with d the weekday, '1' Sunday to '7' Saturday.
std::string ServiceClockText(const std::tm& local);

// The clock command: ESC ESC ESC 33h, the clock text of this machine's local time, CR.
std::vector<unsigned char> ServiceClockCommand();

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_SERVICE_STEPS_H_
