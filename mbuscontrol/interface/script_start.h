// The start of a script or a slave search on a channel: its jobs replace the job queue and the
// script thread runs them, unless a script or search already runs there.
#ifndef MBUSCONTROL_INTERFACE_SCRIPT_START_H_
#define MBUSCONTROL_INTERFACE_SCRIPT_START_H_

#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/interface/script_parser.h"

namespace mbus {

// Under MBusLockJobQueue: when the step number is 0, empties the queue, queues `jobs` and, when
// there is at least one, sets the step number to 1 and starts the script thread. True when the
// script thread runs. `before` runs under the lock just before the jobs are queued (the
// searches reset their repeat counter there).
bool StartChannelScript(MBChannel& channel, ScriptJobs jobs, void (*before)(MBChannel&) = nullptr);

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_SCRIPT_START_H_
