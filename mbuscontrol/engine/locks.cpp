// The control's critical sections. They exist for the whole life of the process, so that no
// channel outlives them.
#include "mbuscontrol/engine/locks.h"

namespace mbus {

MBusLock MBusLockResultList;
MBusLock MBusLockJobQueue;
MBusLock MBusLockTimer;
MBusLock MBusLockLog;
MBusLock MBusLockLayer;
MBusLock MBusLockSendNothing;
MBusLock MBusLockSendHex;
MBusLock MBusLockSendLongFrame;
MBusLock MBusLockSendShortFrame;
MBusLock MBusLockTelegram;
MBusLock MBusLockReceive;

}  // namespace mbus
