// The script members of the current channel: SCRExecute reads a script into the job queue and
// starts the channel's script thread, SCRBreak asks the executor to end it, SCRStatus shows the
// step, and six properties tune how the executor runs the jobs.
#include <cstdint>
#include <string>

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/interface/channel_fields.h"
#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/script_parser.h"
#include "mbuscontrol/interface/script_start.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// Returns without effect when there is no channel, a script is running (nonzero stepNumber), or
// the argument is absent. The text is converted to UTF-16 and capped at kScriptMaxCharacters; an
// empty result starts nothing.
void SCRExecute(const MemberArgs& args, MemberResult*) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr || channel->stepNumber != 0 || !args[0].present) return;
  const std::u16string script = Utf16Units(args[0].text, kScriptMaxCharacters);
  if (script.empty()) return;
  ScriptChannelValues values;
  values.autoBaudSndUd = channel->SCRAutoBaudSNDUD;
  {
    // The port settings are read under the layer lock, matching the writers that change them.
    MBusLockGuard lock(MBusLockLayer);
    values.fifoOn = channel->currentSettings.COMFIFOOn;
  }
  // The parser uses fifoOn as the default FIFO flag of port records. A nonzero autoBaudSndUd makes
  // it queue baud-change telegrams.
  StartChannelScript(*channel, ParseScript(script, values));
}

// Only raises the flag under the job-queue lock, without checking whether a script runs; the
// executor acts on it at its next step.
void SCRBreak(const MemberArgs&, MemberResult*) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  MBusLockGuard lock(MBusLockJobQueue);
  channel->scriptBreakFlag = 1;
}

// Leaves the result untouched when there is no current channel.
void SCRStatus(const MemberArgs&, MemberResult* result) {
  if (MBChannel* channel = CurrentChannel()) result->number = channel->stepNumber;
}

// 1 to 9999: 0 and 10000 are refused, 9999 is accepted.
bool TrialCount(MBChannel&, int32_t v) { return v > 0 && v < 10000; }
// 0 to 100000 inclusive, so -1 and 100001 are refused.
bool FollowUpCount(MBChannel&, int32_t v) { return v >= 0 && v <= 100000; }
// The line delay changes only while no script runs.
bool LineDelay(MBChannel& channel, int32_t v) {
  // A put of 500 is refused while stepNumber is 1 and accepted once the script has ended.
  return v >= 0 && v <= 1000 && channel.stepNumber == 0;
}

}  // namespace

// Each property has a get entry and a put entry under the same name. The table is a function-local
// static, built once on the first call.
const std::vector<MemberBinding>& ScriptMembers() {
  using C = MBChannel;
  static const std::vector<MemberBinding> bindings = {
      {"SCRExecute", MemberKind::kMethod, SCRExecute},
      {"SCRBreak", MemberKind::kMethod, SCRBreak},
      {"SCRStatus", MemberKind::kGet, SCRStatus},
      {"SCRComOpenTrial", MemberKind::kGet, ChannelFieldGet<&C::SCRComOpenTrial>},
      {"SCRComOpenTrial", MemberKind::kPut, ChannelFieldPut<&C::SCRComOpenTrial, TrialCount>},
      {"SCRMakeCallTrial", MemberKind::kGet, ChannelFieldGet<&C::SCRMakeCallTrial>},
      {"SCRMakeCallTrial", MemberKind::kPut, ChannelFieldPut<&C::SCRMakeCallTrial, TrialCount>},
      {"SCRLineDelay", MemberKind::kGet, ChannelFieldGet<&C::SCRLineDelay>},
      {"SCRLineDelay", MemberKind::kPut, ChannelFieldPut<&C::SCRLineDelay, LineDelay>},
      {"SCRAutoBaudSNDUD", MemberKind::kGet, ChannelFieldGet<&C::SCRAutoBaudSNDUD>},
      {"SCRAutoBaudSNDUD", MemberKind::kPut,
       ChannelFieldPut<&C::SCRAutoBaudSNDUD, AnyChannelValue>},
      {"SCRNoBaudChangeWhileConnected", MemberKind::kGet,
       ChannelFieldGet<&C::SCRNoBaudChangeWhileConnected>},
      {"SCRNoBaudChangeWhileConnected", MemberKind::kPut,
       ChannelFieldPut<&C::SCRNoBaudChangeWhileConnected, AnyChannelValue>},
      {"SCRAutoREQUD2on1F", MemberKind::kGet, ChannelFieldGet<&C::SCRAutoREQUD2on1F>},
      {"SCRAutoREQUD2on1F", MemberKind::kPut,
       ChannelFieldPut<&C::SCRAutoREQUD2on1F, FollowUpCount>},
  };
  // Every call returns the same table.
  return bindings;
}

}  // namespace mbus
