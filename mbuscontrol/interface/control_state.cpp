#include "mbuscontrol/interface/control_state.h"

#include <chrono>
#include <condition_variable>
#include <new>
#include <shared_mutex>
#include <thread>

#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/engine/options.h"

namespace mbus {

std::unique_ptr<MBChannel>* const MBusChannelObjects =
    new std::unique_ptr<MBChannel>[kMBusChannelTableSize];
std::atomic<int32_t> MBusCurrentChannel{0};
std::atomic<int32_t> MBusFreshLoad{1};
std::atomic<int32_t> MBusLocksReady{0};
std::atomic<bool> MBusServerEnded{false};

namespace {

// Members hold it shared; the reset and the server's end hold it alone.
std::shared_mutex& ServerGate() {
  static std::shared_mutex* gate = new std::shared_mutex;  // lives to the end of the process
  return *gate;
}

thread_local int member_depth = 0;

// The pending APPExit: its thread waits out the delay unless told to hurry.
struct PendingExit {
  std::mutex mutex;
  std::condition_variable wake;
  bool hurry = false;
  std::thread thread;
};

PendingExit& Exit() {
  static PendingExit* pending = new PendingExit;  // lives to the end of the process
  return *pending;
}

// Makes a pending APPExit run its end now and joins its thread.
void FinishPendingExit() {
  PendingExit& exit = Exit();
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(exit.mutex);
    if (!exit.thread.joinable()) return;
    exit.hurry = true;
    thread = std::move(exit.thread);
  }
  exit.wake.notify_all();
  thread.join();
}

// Destroys every channel object; the caller holds the gate alone. The entries are emptied under
// MBusLockTelegram, for the getters that read the decoded answer without the gate; the channels
// are destroyed after it, as their threads take that lock while they are joined.
void DestroyChannels() {
  std::unique_ptr<MBChannel> taken[kMBusChannelTableSize];
  {
    MBusLockGuard lock(MBusLockTelegram);
    for (int i = 0; i < kMBusChannelTableSize; ++i) taken[i] = std::move(MBusChannelObjects[i]);
  }
  for (auto& channel : taken) channel.reset();
}

// Runs `work` holding the gate alone, unless this thread is inside a member (it cannot wait
// for itself).
template <typename Work>
void Exclusively(Work work) {
  if (member_depth > 0) {
    work();
    return;
  }
  std::unique_lock<std::shared_mutex> hold(ServerGate());
  work();
}

}  // namespace

MemberScope::MemberScope() : outermost_(member_depth == 0) {
  if (outermost_) ServerGate().lock_shared();
  ++member_depth;
}

MemberScope::~MemberScope() {
  --member_depth;
  if (outermost_) ServerGate().unlock_shared();
}

MemberScopeRelease::MemberScopeRelease() : released_(member_depth == 1) {
  if (released_) ServerGate().unlock_shared();
}

MemberScopeRelease::~MemberScopeRelease() {
  if (released_) ServerGate().lock_shared();
}

bool MemberScope::active() const { return ServerActive(); }

bool ResetForClassObject() {
  FinishPendingExit();
  bool created = false;
  Exclusively([&] {
    MBusLocksReady = 1;
    // The old channels' threads are joined before the options change under them.
    DestroyChannels();
    ResetMBusOptions();
    for (int32_t& slot : MBusChannel) slot = 0;
    MBusFreshLoad = 0;
    MBusLanguage = 0;
    MBusCurrentChannel = 0;
    std::unique_ptr<MBChannel> channel;
    try {
      channel = std::make_unique<MBChannel>(0);
    } catch (const std::exception&) {
      channel.reset();
    }
    created = channel != nullptr;
    MBusLockGuard lock(MBusLockTelegram);
    MBusChannelObjects[0] = std::move(channel);
    MBusServerEnded = !created;
  });
  return created;
}

void InitInstance() {
  MBusFreshLoad = 1;
  ResetMBusKeys();
}

void ExitInstance() {
  Exclusively([] {
    DestroyChannels();
    MBusLocksReady = 0;
    MBusServerEnded = true;
  });
}

void ScheduleExit() {
  PendingExit& exit = Exit();
  std::lock_guard<std::mutex> lock(exit.mutex);
  if (exit.thread.joinable()) return;  // an end is already on its way
  exit.hurry = false;
  exit.thread = std::thread([&exit] {
    {
      std::unique_lock<std::mutex> wait(exit.mutex);
      exit.wake.wait_for(wait, std::chrono::milliseconds(1000), [&exit] { return exit.hurry; });
    }
    ExitInstance();
  });
}

void UnloadServer() {
  FinishPendingExit();
  ExitInstance();
}

}  // namespace mbus
