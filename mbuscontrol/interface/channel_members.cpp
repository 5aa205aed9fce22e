// The channel members that need no port: the choice of the current channel, the debug
// telegram log's file name, and the open state and echo option of the channel's layer object.
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>

#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/interface/channel_access.h"
#include "mbuscontrol/interface/member_call.h"

namespace mbus {
namespace {

void APPChannelGet(const MemberArgs&, MemberResult* result) { result->number = MBusCurrentChannel; }

// Makes channel n current, creating it first when its entry is empty; a number outside the
// channels of this build, or a failed creation, leaves the current channel.
void APPChannelPut(const MemberArgs& args, MemberResult*) {
  const int32_t n = args[0].number;
  if (n < 0 || n >= kMBusChannelCount) return;
  {
    // Two threads that choose the same new channel create it once.
    static std::mutex creation;
    std::lock_guard<std::mutex> lock(creation);
    if (MBusChannelObjects[n] == nullptr) {
      std::unique_ptr<MBChannel> channel;
      try {
        channel = std::make_unique<MBChannel>(n);
      } catch (const std::exception&) {
        return;
      }
      MBusLockGuard entry_lock(MBusLockTelegram);  // see CurrentChannel
      MBusChannelObjects[n] = std::move(channel);
    }
  }
  MBusCurrentChannel = n;
}

void APPDebugFileNameGet(const MemberArgs&, MemberResult* result) {
  result->text = MBusDebugFileName;
}

// A name longer than the store holds is refused; the old name stays.
void APPDebugFileNamePut(const MemberArgs& args, MemberResult*) {
  if (args[0].text.size() > static_cast<std::size_t>(kMBusDebugFileNameMax)) return;
  SetMBusDebugFileName(args[0].text);
}

void COMEchoOptionGet(const MemberArgs&, MemberResult* result) {
  result->number = 0;
  WithLayer([&](MBLayer7& layer) { result->number = layer.layer2.layer1.echoOption; });
}

void COMEchoOptionPut(const MemberArgs& args, MemberResult*) {
  const int32_t n = args[0].number;
  WithLayer([&](MBLayer7& layer) { layer.layer2.layer1.echoOption = n >= 0 && n <= 2 ? n : 0; });
}

// The layer-1 open state: 0 open, 1 never opened, 2 to 10 a failed open; 1 without layer.
void COMIsOpen(const MemberArgs&, MemberResult* result) {
  result->number = 1;
  WithLayer([&](MBLayer7& layer) { result->number = layer.layer2.layer1.openState; });
}

// The infrared switch has no effect on this line.
void COMSetIRDA(const MemberArgs&, MemberResult*) {}

}  // namespace

const std::vector<MemberBinding>& ChannelMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"APPChannel", MemberKind::kGet, APPChannelGet},
      {"APPChannel", MemberKind::kPut, APPChannelPut},
      {"APPDebugFileName", MemberKind::kGet, APPDebugFileNameGet},
      {"APPDebugFileName", MemberKind::kPut, APPDebugFileNamePut},
      {"COMIsOpen", MemberKind::kGet, COMIsOpen},
      {"APPIsComOpen", MemberKind::kGet, COMIsOpen},
      {"COMSetIRDAOn", MemberKind::kMethod, COMSetIRDA},
      {"COMSetIRDAOff", MemberKind::kMethod, COMSetIRDA},
      {"COMEchoOption", MemberKind::kGet, COMEchoOptionGet},
      {"COMEchoOption", MemberKind::kPut, COMEchoOptionPut},
  };
  return bindings;
}

}  // namespace mbus
