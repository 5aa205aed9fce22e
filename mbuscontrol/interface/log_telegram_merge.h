// The joining of a channel's telegram log for the meters of three manufacturers, after a
// readout and before the log getters read the entries:
// - telegrams that belong together are joined: three telegrams of one 22A2h meter into one, and
//   the counter values of two short 2324h or 4965h telegrams become records of the meter's long
//   telegram (LOGInterpretSpecial);
// - every maximum value of a 22A2h telegram with the date of its maximum beside it gets an entry
//   of its own, stamped with that date (LOGInterpretSpecial2).
// Bytes are copied as they are: the L field and the checksum are not computed again. The newest
// entry never takes part, since the listen thread may still complete it.
#ifndef MBUSCONTROL_INTERFACE_LOG_TELEGRAM_MERGE_H_
#define MBUSCONTROL_INTERFACE_LOG_TELEGRAM_MERGE_H_

#include <memory>
#include <vector>

#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {

using MBChannelLog = std::vector<std::unique_ptr<MBChannelLogEntry>>;

// The two passes of LOGInterpretSpecial on `log`; the caller holds MBusLockLog.
void JoinSplitTelegrams(MBChannelLog& log);
void AppendCounterValues(MBChannelLog& log);

// LOGInterpretSpecial2 on `log`; the caller holds MBusLockLog.
void AddDatedMaximumEntries(MBChannelLog& log);

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_LOG_TELEGRAM_MERGE_H_
