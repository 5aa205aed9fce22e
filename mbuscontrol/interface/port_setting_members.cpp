// The port settings of the current channel: fifteen properties that store and return the
// settings the port is opened with. A put stores any value; COMTimeoutParam takes 0 to 2 only.
#include <cstdint>

#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/member_call.h"

namespace mbus {
namespace {

// The settings are shared with the channel's threads under MBusLockLayer.
template <int32_t MBPortSettings::*Field>
void SettingGet(const MemberArgs&, MemberResult* result) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  MBusLockGuard lock(MBusLockLayer);
  result->number = channel->currentSettings.*Field;
}

template <int32_t MBPortSettings::*Field>
void SettingPut(const MemberArgs& args, MemberResult*) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  MBusLockGuard lock(MBusLockLayer);
  channel->currentSettings.*Field = args[0].number;
}

void COMTimeoutParamPut(const MemberArgs& args, MemberResult* result) {
  if (args[0].number >= 0 && args[0].number <= 2) {
    SettingPut<&MBPortSettings::COMTimeoutParam>(args, result);
  }
}

#define ORVO_PORT_SETTING(name)                                   \
  {#name, MemberKind::kGet, SettingGet<&MBPortSettings::name>}, { \
#name, MemberKind::kPut, SettingPut < &MBPortSettings::name>  \
  }

}  // namespace

const std::vector<MemberBinding>& PortSettingMembers() {
  static const std::vector<MemberBinding> bindings = {
      ORVO_PORT_SETTING(COMPort),
      ORVO_PORT_SETTING(COMBaudrate),
      ORVO_PORT_SETTING(COMDatabits),
      ORVO_PORT_SETTING(COMStopbits),
      ORVO_PORT_SETTING(COMParity),
      ORVO_PORT_SETTING(COMRTSOption),
      ORVO_PORT_SETTING(COMDTROption),
      ORVO_PORT_SETTING(COMTimeout),
      ORVO_PORT_SETTING(COMTimeoutOffset),
      ORVO_PORT_SETTING(COMTimeoutByte),
      ORVO_PORT_SETTING(COMDeadtime),
      ORVO_PORT_SETTING(COMRetries),
      ORVO_PORT_SETTING(COMFIFOOn),
      ORVO_PORT_SETTING(COMHighSpeed),
      {"COMTimeoutParam", MemberKind::kGet, SettingGet<&MBPortSettings::COMTimeoutParam>},
      {"COMTimeoutParam", MemberKind::kPut, COMTimeoutParamPut},
  };
  return bindings;
}

}  // namespace mbus
