// The table through which later parts of the engine give the executor and the listen thread
// their jobs and listen states (modem, central-unit service, stored-telegram readout).
//
// A job code without an entry acts as an unknown code: it does nothing and its step sleeps 100
// ms. A listen state without an entry among the states reserved for those parts finishes the
// command with 4, so that no command stays busy. Entries are registered before channels work;
// the table is read without a lock.
#ifndef MBUSCONTROL_ENGINE_CHANNEL_HANDLERS_H_
#define MBUSCONTROL_ENGINE_CHANNEL_HANDLERS_H_

#include <cstdint>
#include <map>

namespace mbus {

class MBChannel;
struct MBChannelLogEntry;

// Returned by a listen-state handler that keeps listening.
constexpr int32_t kListenGoOn = -1;
// Returned by a job-check handler that lets the executor advance to the next job.
constexpr int32_t kJobCheckAdvance = -1;

struct MBChannelHandlerTable {
  // Executes the current job (caller holds MBusLockJobQueue); returns the step's sleep in ms.
  std::map<int32_t, int32_t (*)(MBChannel&)> jobs;
  // The check of a finished job of this code at the next step: kJobCheckAdvance, or the
  // step's result.
  std::map<int32_t, int32_t (*)(MBChannel&)> jobChecks;
  // The sequence of a listen state after an answer or time-out (`code`): kListenGoOn, or the
  // job result to finish the command with.
  std::map<int32_t, int32_t (*)(MBChannel&, int32_t code)> listenStates;
  // Unpacks the stored telegrams of a completed log entry (caller holds MBusLockLog).
  void (*unpackStoredTelegram)(MBChannel&, MBChannelLogEntry&) = nullptr;
};

// The engine's one table.
MBChannelHandlerTable& MBChannelHandlers();

// True for the listen states whose sequences other parts register.
bool IsRegisteredListenState(int32_t state);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_CHANNEL_HANDLERS_H_
