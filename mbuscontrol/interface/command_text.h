// What the command members share: the channel that takes a command, and the job code at the
// head of a command's log text.
#ifndef MBUSCONTROL_INTERFACE_COMMAND_TEXT_H_
#define MBUSCONTROL_INTERFACE_COMMAND_TEXT_H_

#include <cstdint>
#include <string>

#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {

// The current channel when it has its listen thread, else nullptr (the command does nothing).
MBChannel* CommandChannel();

// The job code as the log writes it: raised by 100 while the channel's layer passes its frames
// through to a central unit.
std::string CommandCode(MBChannel& channel, int32_t code);

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_COMMAND_TEXT_H_
