// The eleven critical sections of the control, shared by all channels.
//
// They are re-entrant and taken only in this order: MBusLockJobQueue, then MBusLockLayer, then
// MBusLockReceive or MBusLockLog, then MBusLockTelegram; MBusLockResultList is taken last of all
// (it also guards the layer's prepared slave-list text). The four send locks and MBusLockTimer
// are never held while another lock is taken. No lock is held across a sleep, and no thread
// joins another while holding a lock that the other takes.
#ifndef MBUSCONTROL_ENGINE_LOCKS_H_
#define MBUSCONTROL_ENGINE_LOCKS_H_

#include <mutex>

namespace mbus {

using MBusLock = std::recursive_mutex;
using MBusLockGuard = std::lock_guard<std::recursive_mutex>;

extern MBusLock MBusLockResultList;      // result lists and prepared slave-list texts
extern MBusLock MBusLockJobQueue;        // job queues; held for a whole script step
extern MBusLock MBusLockTimer;           // the interface's timer
extern MBusLock MBusLockLog;             // telegram logs
extern MBusLock MBusLockLayer;           // layer objects and the port settings of channels
extern MBusLock MBusLockSendNothing;     // listen-only repeats
extern MBusLock MBusLockSendHex;         // raw-byte repeats
extern MBusLock MBusLockSendLongFrame;   // long-frame repeats
extern MBusLock MBusLockSendShortFrame;  // short-frame repeats
extern MBusLock MBusLockTelegram;        // decoded answers and receive buffers
extern MBusLock MBusLockReceive;         // the classification of receptions

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_LOCKS_H_
