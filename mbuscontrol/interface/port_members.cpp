// The members that drive the current channel's port: open and close it with the stored
// settings, open it with a given port and baud rate and log that, and set or clear its RTS and
// DTR lines. Each use of the layer object holds MBusLockLayer, which the channel's threads take
// around theirs, so that no thread uses a layer object that a member replaces.
#include <string>

#include "mbuscontrol/engine/port_description.h"
#include "mbuscontrol/interface/channel_access.h"
#include "mbuscontrol/interface/member_call.h"

namespace mbus {
namespace {

// Replaces the layer object by a fresh one whose port is closed. A close leaves the new
// layer's telegram time-out at its own default; the other modem settings come from the channel.
void CloseLayer(MBChannel& channel) {
  MBusLockGuard lock(MBusLockLayer);
  channel.RenewLayer();
  if (channel.layer) {
    channel.layer->additionalTelegramTimeout = MBLayer7::kDefaultAdditionalTelegramTimeout;
  }
}

// Opens the port on a fresh layer object with the stored settings; the dead time goes to the
// timing as stored. The outcome shows in the layer's open state.
void OpenLayer(MBChannel& channel) {
  MBusLockGuard lock(MBusLockLayer);
  channel.RenewLayer();
  if (!channel.layer) return;
  const MBPortSettings& s = channel.currentSettings;
  MBLayer1& layer1 = channel.layer->layer2.layer1;
  if (layer1.CInit(s.COMPort, s.COMBaudrate, s.COMDatabits, s.COMStopbits, s.COMParity,
                   s.COMRTSOption, s.COMDTROption, s.COMHighSpeed, 0)) {
    layer1.MInit(s.COMTimeout, s.COMTimeoutOffset, s.COMTimeoutByte, s.COMDeadtime,
                 s.COMTimeoutParam, s.COMFIFOOn);
  }
}

void COMOpen(const MemberArgs&, MemberResult*) {
  if (MBChannel* channel = CurrentChannel()) OpenLayer(*channel);
}

void COMClose(const MemberArgs&, MemberResult*) {
  if (MBChannel* channel = CurrentChannel()) CloseLayer(*channel);
}

void APPCloseCom(const MemberArgs&, MemberResult*) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  CloseLayer(*channel);
  channel->LogCommand("16|||", 0);
}

// Logs the port description with the given port and baud rate, stores them, opens the port and
// completes the log entry with the open state (0 open, else the failure code).
void APPInitCom(const MemberArgs& args, MemberResult*) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  std::string text;
  {
    MBusLockGuard lock(MBusLockLayer);
    MBPortSettings settings = channel->currentSettings;
    settings.COMPort = args[0].number;
    settings.COMBaudrate = args[1].number;
    text = PortDescriptionText(settings, 0);
  }
  channel->LogCommand(text, -1);
  {
    MBusLockGuard lock(MBusLockLayer);
    channel->currentSettings.COMPort = args[0].number;
    channel->currentSettings.COMBaudrate = args[1].number;
  }
  OpenLayer(*channel);
  MBusLockGuard layer_lock(MBusLockLayer);
  if (!channel->layer) return;
  const int32_t state = channel->layer->layer2.layer1.openState;
  MBusLockGuard log_lock(MBusLockLog);
  channel->CompleteLogEntry(nullptr, 0, nullptr, 0, state, 0, 0, 0, 0, 0);
}

void COMSetRTS(const MemberArgs&, MemberResult*) {
  WithLayer([](MBLayer7& layer) { layer.layer2.layer1.SetRTS(); });
}

void COMResetRTS(const MemberArgs&, MemberResult*) {
  WithLayer([](MBLayer7& layer) { layer.layer2.layer1.ResetRTS(); });
}

void COMSetDTR(const MemberArgs&, MemberResult*) {
  WithLayer([](MBLayer7& layer) { layer.layer2.layer1.SetDTR(); });
}

void COMResetDTR(const MemberArgs&, MemberResult*) {
  WithLayer([](MBLayer7& layer) { layer.layer2.layer1.ResetDTR(); });
}

}  // namespace

const std::vector<MemberBinding>& PortMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"COMOpen", MemberKind::kMethod, COMOpen},
      {"COMClose", MemberKind::kMethod, COMClose},
      {"APPCloseCom", MemberKind::kMethod, APPCloseCom},
      {"APPInitCom", MemberKind::kMethod, APPInitCom},
      {"COMSetRTS", MemberKind::kMethod, COMSetRTS},
      {"COMResetRTS", MemberKind::kMethod, COMResetRTS},
      {"COMSetDTR", MemberKind::kMethod, COMSetDTR},
      {"COMResetDTR", MemberKind::kMethod, COMResetDTR},
  };
  return bindings;
}

}  // namespace mbus
