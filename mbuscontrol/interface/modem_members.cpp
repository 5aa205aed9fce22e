// The modem members of the current channel: six properties with the modem parameters, the modem
// status after a carrier check, dialling, a modem command, the hang-up, and a plain pause for
// the container's scripts.
//
// A call or a modem command saves the channel's port settings, opens the port through COMOpen
// with the modem's settings and hands the rest to the listen thread (modem_steps.h), which puts
// the saved settings back at the end of the hang-up or the command. The members report only
// through TELStatus, the telegram log and APPReceiveTest.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/modem_steps.h"
#include "mbuscontrol/interface/channel_fields.h"
#include "mbuscontrol/interface/command_text.h"
#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/member_dispatch.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// Most characters of a dialled number (a consumed first character counts) and of a modem
// command, and the longest log text of a modem command.
constexpr std::size_t kDialMax = 99;
constexpr std::size_t kModemCommandMax = 500;
constexpr std::size_t kModemCommandLogMax = 500;

// The put of a modem value kept in the channel and in its layer object (whose copy the senders
// and the listen thread read): a value of Low..High is stored, any other stores Default.
template <std::atomic<int32_t> MBChannel::*Field, int32_t MBLayer7::*LayerField, int32_t Low,
          int32_t High, int32_t Default>
void ModemValuePut(const MemberArgs& args, MemberResult*) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  const int32_t value = args[0].number >= Low && args[0].number <= High ? args[0].number : Default;
  channel->*Field = value;
  MBusLockGuard lock(MBusLockLayer);
  if (channel->layer) channel->layer.get()->*LayerField = value;
}

bool NewLineCode(MBChannel&, int32_t v) { return v >= 0 && v <= 3; }

// Opens the port with the current settings as the container's COMOpen does.
void CallCOMOpen() {
  OrvoValue result;
  InvokeEntry(FindDispId("COMOpen"), MemberKind::kMethod, nullptr, 0, &result);
}

// The modem values a command reads from the layer object before the port opening replaces it.
struct ModemValues {
  int32_t additionalTelegramTimeout = 0;
  int32_t additionalTimeoutByte = 0;
  int32_t toneOrPulseDial = 1;
  int32_t modemMode = 1;
};

// The channel of a dial or a modem command: one with its listen thread and an idle modem.
// Its layer's modem values go to *values.
MBChannel* IdleModemChannel(ModemValues* values) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr) return nullptr;
  MBusLockGuard lock(MBusLockLayer);
  if (!channel->layer || channel->layer->modemStatus != kModemIdle) return nullptr;
  values->additionalTelegramTimeout = channel->layer->additionalTelegramTimeout;
  values->additionalTimeoutByte = channel->layer->additionalTimeoutByte;
  values->toneOrPulseDial = channel->layer->toneOrPulseDial;
  values->modemMode = channel->layer->modemMode;
  return channel;
}

// Saves the current port settings and sets up the modem's: the port when 1..999, the baud rate
// when 300..921600, RTS and DTR set, no parity in modem mode 1. The caller adds what else the
// command changes, then opens the port. Settings already saved are the channel's own from before
// an earlier call that ended without carrier (nothing restores them then): they stay, so a
// second dial does not save the modem's settings as the port to return to.
MBPortSettings& SaveAndSetModemPort(MBChannel& channel, int32_t port, int32_t baudrate,
                                    const ModemValues& values) {
  if (channel.savedSettings.COMPort == -1) channel.savedSettings = channel.currentSettings;
  // A second parameter below 1000000 carries no line setting code: RTS and DTR set, parity by
  // the modem mode; a baud rate out of range leaves the stored one.
  const int32_t baud = baudrate >= 300 && baudrate <= 921600 ? baudrate : 0;
  ApplyModemLineSetting(channel.currentSettings, port, baud, values.modemMode);
  return channel.currentSettings;
}

// Logs `text` with `result`, marks the answer pending and sends `bytes` for the listen thread's
// `listenState`; a send that started sets the modem status to `status`.
void StartModemCommand(MBChannel& channel, const std::string& text, int32_t result,
                       const std::string& bytes, int32_t listenState, int32_t status) {
  channel.lastReceiveCode = 4;
  channel.receivedSomething = 0;
  MBListenCommand command;
  command.listenState = listenState;
  command.sendBuffer.assign(bytes.begin(), bytes.end());
  command.sendLength = static_cast<int32_t>(bytes.size());
  channel.LogCommand(text, result);
  SendModemCommand(channel, std::move(command), status);
}

// Dials PhoneNumber through the modem on COMPort at Baudrate. A first character "P"/"p" or
// "T"/"t" chooses pulse or tone dialling; "Q", "U" and "V" (either case) choose pulse, tone or
// the property's method and keep the port as it is. The listen thread then waits for the
// carrier (modem status 4) up to TELConnectTimeout seconds.
void TELMakeCall(const MemberArgs& args, MemberResult*) {
  ModemValues values;
  MBChannel* channel = IdleModemChannel(&values);
  if (channel == nullptr) return;
  std::string number = LowBytes(args[2].text, kDialMax);
  const char first = number.empty() ? '\0' : number[0];
  char letter = values.toneOrPulseDial != 0 ? 'T' : 'P';
  bool keepPort = false;
  switch (first) {
    case 'Q':
    case 'q':
      keepPort = true;
      [[fallthrough]];
    case 'P':
    case 'p':
      letter = 'P';
      number.erase(0, 1);
      break;
    case 'U':
    case 'u':
      keepPort = true;
      [[fallthrough]];
    case 'T':
    case 't':
      letter = 'T';
      number.erase(0, 1);
      break;
    case 'V':
    case 'v':
      keepPort = true;
      number.erase(0, 1);
      break;
    default:
      break;
  }
  if (!keepPort) {
    {
      MBusLockGuard lock(MBusLockLayer);
      MBPortSettings& s = SaveAndSetModemPort(*channel, args[0].number, args[1].number, values);
      s.COMTimeoutOffset += values.additionalTelegramTimeout;
      s.COMTimeoutByte += values.additionalTimeoutByte;
      s.COMFIFOOn = 1;
    }
    CallCOMOpen();
  }
  const std::string bytes =
      ModemCommandBytes(std::string("ATD") + letter + number, channel->TELCommandNewLineCharacter);
  const std::string text =
      "31|" + std::to_string(args[0].number) + "|" + std::to_string(args[1].number) + "|" + number;
  StartModemCommand(*channel, text, 4, bytes, 100, kModemDialling);
}

// Sends InitString to the modem on COMPort at Baudrate; the listen thread restores the saved
// port once the modem answered or the answer timed out.
void TELInit(const MemberArgs& args, MemberResult*) {
  ModemValues values;
  MBChannel* channel = IdleModemChannel(&values);
  if (channel == nullptr) return;
  {
    MBusLockGuard lock(MBusLockLayer);
    SaveAndSetModemPort(*channel, args[0].number, args[1].number, values);
  }
  CallCOMOpen();
  const std::string command = LowBytes(args[2].text, kModemCommandMax);
  std::string text = "30|COM" + std::to_string(args[0].number) + "|" +
                     std::to_string(args[1].number) + "|" + command;
  text.resize(std::min(text.size(), kModemCommandLogMax));
  StartModemCommand(*channel, text, 0,
                    ModemCommandBytes(command, channel->TELCommandNewLineCharacter), 104,
                    kModemCommandSent);
}

void TELHangUp(const MemberArgs&, MemberResult*) {
  if (MBChannel* channel = CurrentChannel()) StartHangUp(*channel);
}

// The modem status. A connection that stands is checked first: when the carrier is gone the
// status turns 0 and the saved port settings (when there are any) are reopened. During a
// hang-up (listen states 101 to 103) the line is not looked at.
void TELStatus(const MemberArgs&, MemberResult* result) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  std::unique_lock<std::recursive_mutex> lock(MBusLockLayer);
  if (channel->layer && channel->layer->modemStatus == kModemConnected) {
    const int32_t state = channel->ListenCommand().listenState;
    if ((state < 101 || state > 103) && channel->layer->layer2.layer1.GetDCDStatus() == 0) {
      channel->layer->modemStatus = kModemIdle;
      if (channel->savedSettings.COMPort != -1) {
        channel->currentSettings = channel->savedSettings;
        // COMOpen takes the lock itself; the listen thread may use the layer meanwhile.
        lock.unlock();
        CallCOMOpen();
        lock.lock();
      }
    }
  }
  result->number = channel->layer ? channel->layer->modemStatus : kModemIdle;
}

// Sleeps on the caller's thread; a negative time does not sleep. The sleep is outside the
// member's hold of the server, so that a creation or the end after APPExit on another thread
// does not wait for it.
void APPDelay(const MemberArgs& args, MemberResult*) {
  MemberScopeRelease release;
  std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, args[0].number)));
}

}  // namespace

const std::vector<MemberBinding>& ModemMembers() {
  using C = MBChannel;
  using L = MBLayer7;
  static const std::vector<MemberBinding> bindings = {
      {"TELAdditionalTelegramTimeout", MemberKind::kGet,
       ChannelFieldGet<&C::TELAdditionalTelegramTimeout>},
      {"TELAdditionalTelegramTimeout", MemberKind::kPut,
       ModemValuePut<&C::TELAdditionalTelegramTimeout, &L::additionalTelegramTimeout, 0, 4000000,
                     6000>},
      {"TELAdditionalTimeoutByte", MemberKind::kGet, ChannelFieldGet<&C::TELAdditionalTimeoutByte>},
      {"TELAdditionalTimeoutByte", MemberKind::kPut,
       ModemValuePut<&C::TELAdditionalTimeoutByte, &L::additionalTimeoutByte, 0, 100000, 5000>},
      {"TELConnectTimeout", MemberKind::kGet, ChannelFieldGet<&C::TELConnectTimeout>},
      {"TELConnectTimeout", MemberKind::kPut,
       ModemValuePut<&C::TELConnectTimeout, &L::connectTimeout, 5, 600, 60>},
      {"TELToneOrPulseDial", MemberKind::kGet, ChannelFieldGet<&C::TELToneOrPulseDial>},
      {"TELToneOrPulseDial", MemberKind::kPut,
       ModemValuePut<&C::TELToneOrPulseDial, &L::toneOrPulseDial, 0, 1, 1>},
      {"TELMode", MemberKind::kGet, ChannelFieldGet<&C::TELMode>},
      {"TELMode", MemberKind::kPut, ModemValuePut<&C::TELMode, &L::modemMode, 0, 1, 1>},
      {"TELCommandNewLineCharacter", MemberKind::kGet,
       ChannelFieldGet<&C::TELCommandNewLineCharacter>},
      {"TELCommandNewLineCharacter", MemberKind::kPut,
       ChannelFieldPut<&C::TELCommandNewLineCharacter, NewLineCode>},
      {"TELStatus", MemberKind::kGet, TELStatus},
      {"TELMakeCall", MemberKind::kMethod, TELMakeCall},
      {"TELInit", MemberKind::kMethod, TELInit},
      {"TELHangUp", MemberKind::kMethod, TELHangUp},
      {"APPDelay", MemberKind::kMethod, APPDelay},
  };
  return bindings;
}

}  // namespace mbus
