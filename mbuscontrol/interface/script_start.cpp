// The start of a script or a slave search.
#include "mbuscontrol/interface/script_start.h"

#include <utility>

#include "mbuscontrol/engine/locks.h"

namespace mbus {

bool StartChannelScript(MBChannel& channel, ScriptJobs jobs, void (*before)(MBChannel&)) {
  // The lock keeps a second starter out until the step number says that this one runs; the
  // script thread of an earlier run has ended (step number 0) and takes no lock any more, so
  // joining it here cannot wait on us.
  MBusLockGuard lock(MBusLockJobQueue);
  if (channel.stepNumber != 0) return false;
  channel.ClearJobQueue();
  if (before != nullptr) before(channel);
  channel.jobQueue = std::move(jobs);
  if (channel.jobQueue.empty()) return false;
  channel.stepNumber = 1;
  return channel.StartScriptThread() == 1;
}

}  // namespace mbus
