// The process-wide state of the control server: the channel table, the current channel, the
// eleven locks, and the start and end of the server (class-object reset, APPExit, unload).
//
// One copy exists per loaded library; every control object and every thread shares it.
// Members run through MemberScope, so that a class-object reset waits for the calls in
// progress and no member runs on a channel the reset destroys. A member that calls others on
// its own thread re-enters without waiting.
#ifndef MBUSCONTROL_INTERFACE_CONTROL_STATE_H_
#define MBUSCONTROL_INTERFACE_CONTROL_STATE_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "mbuscontrol/engine/channel_slots.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {

// Size of the channel table: the channels 0 to kMBusChannelCount - 1 of this build and one
// entry beyond, as the table of the multi-channel build has.
constexpr int kMBusChannelTableSize = 131;

// The channel table; it lives to the end of the process (the unload hook empties it).
extern std::unique_ptr<MBChannel>* const MBusChannelObjects;
extern std::atomic<int32_t> MBusCurrentChannel;
extern std::atomic<int32_t> MBusFreshLoad;
extern std::atomic<int32_t> MBusLocksReady;
// True from the end of APPExit's thread until the next creation.
extern std::atomic<bool> MBusServerEnded;

// The eleven locks are the engine's (locks.h); MBusLocksReady tells whether the server counts
// them as created.

// Held while a member runs: a shared hold of the server, not taken again on a thread that
// already holds it. `active()` is false after APPExit's end ran and before the next
// creation: the member then does nothing.
class MemberScope {
 public:
  MemberScope();
  ~MemberScope();
  MemberScope(const MemberScope&) = delete;
  MemberScope& operator=(const MemberScope&) = delete;
  bool active() const;

 private:
  bool outermost_;
};

// Gives up the calling thread's hold of the server while it lives, for a member that only waits
// and touches no server state meanwhile (APPDelay), so that a creation, the end after APPExit
// or an unload need not wait for it. Only the outermost member of a thread holds the server; a
// member called from inside another keeps the outer member's hold.
class MemberScopeRelease {
 public:
  MemberScopeRelease();
  ~MemberScopeRelease();
  MemberScopeRelease(const MemberScopeRelease&) = delete;
  MemberScopeRelease& operator=(const MemberScopeRelease&) = delete;

 private:
  bool released_;
};

// False after APPExit's end ran and before the next creation (MemberScope::active). Inline, as
// every member asks.
inline bool ServerActive() { return !MBusServerEnded && MBusLocksReady != 0; }

// The channel at MBusCurrentChannel, or nullptr (only before the first creation and after
// APPExit). Call inside a MemberScope, or holding MBusLockTelegram: the entries of the channel
// table are written only under that lock (by a creation, the server's end and the choice of a
// new channel), so a getter of the decoded answer needs no MemberScope.
inline MBChannel* CurrentChannel() {
  const int32_t index = MBusCurrentChannel;
  if (index < 0 || index >= kMBusChannelTableSize) return nullptr;
  return MBusChannelObjects[index].get();
}

// The class-object request: waits for members in progress, ends a pending APPExit, resets
// options and language, destroys every channel (joining its threads), creates channel 0 and
// makes it current. False when channel 0 could not be created.
bool ResetForClassObject();

// InitInstance: the start values of the keys and the debug file name (at load).
void InitInstance();

// ExitInstance: destroys every channel and marks the locks gone (at unload, and 1000 ms after
// APPExit). Waits for members in progress.
void ExitInstance();

// APPExit: runs ExitInstance 1000 ms from now on a thread of its own and returns at once.
void ScheduleExit();

// At unload: ends a pending APPExit thread (without waiting out its delay) and runs
// ExitInstance.
void UnloadServer();

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_CONTROL_STATE_H_
