// The direct M-Bus commands of the current channel: the requests, SND_NKE, SND_UD, raw sends,
// listen-only and the deselection. Each builds its first frame and its log text and hands both
// to the channel, which logs the command, gives the listen thread what to repeat and starts the
// frame; the container then polls APPReceiveTest. A channel without listen thread takes none.
#include <string>
#include <utility>
#include <vector>

#include "mbuscontrol/interface/command_text.h"
#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// Longest command text to which byte texts are still appended.
constexpr std::size_t kCommandTextLimit = 999;

// A short frame with C to Address; the listen thread repeats it in `listenState`.
void ShortRequest(const MemberArgs& args, int32_t code, int32_t listenState, unsigned char C) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr) return;
  MBListenCommand command;
  command.listenState = listenState;
  command.repeatAddress = args[0].number;
  const std::string text =
      CommandCode(*channel, code) + "|" + std::to_string(args[0].number) + "||";
  channel->StartCommand(text, std::move(command), MBSendKind::kShort, C, 0, -1);
}

// The bytes of a byte text; each accepted pair or group goes into `text` with a blank after it
// while the text is shorter than its limit.
std::vector<unsigned char> ReadBytesInto(const MemberArg& arg, bool hex, std::string& text) {
  const std::string data = LowBytes(arg.text);
  std::vector<std::string> accepted;
  std::vector<unsigned char> bytes =
      hex ? ReadHexBytes(data, &accepted) : ReadDecBytes(data, &accepted);
  for (const std::string& part : accepted) {
    if (text.size() >= kCommandTextLimit) break;
    text += part;
    text += ' ';
  }
  return bytes;
}

// SND_UD to Address: the first byte of the text is the CI, the others the data. A text without
// bytes gives the send length -1, which layer 2 refuses after the log entry.
void SendUserData(const MemberArgs& args, bool hex) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr || !args[1].present) return;
  const int32_t address = args[0].number;
  std::string text = CommandCode(*channel, 7) + "|" + std::to_string(address) + "||";
  MBListenCommand command;
  command.sendBuffer = ReadBytesInto(args[1], hex, text);
  command.listenState = 3;
  command.repeatAddress = address;
  command.sendLength = static_cast<int32_t>(command.sendBuffer.size()) - 1;
  channel->StartCommand(text, std::move(command), MBSendKind::kLong, 0x53, 0, -1);
}

// The bytes of the text go out as they are; the repeat address stays.
void SendRaw(const MemberArgs& args, bool hex) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr || !args[0].present) return;
  std::string text = CommandCode(*channel, 13) + "|||";
  MBListenCommand command;
  command.sendBuffer = ReadBytesInto(args[0], hex, text);
  command.listenState = 5;
  command.repeatAddress = channel->ListenCommand().repeatAddress;
  command.sendLength = static_cast<int32_t>(command.sendBuffer.size());
  channel->StartCommand(text, std::move(command), MBSendKind::kHex, 0, 0, -1);
}

void APPREQUD1(const MemberArgs& args, MemberResult*) { ShortRequest(args, 4, 1, 0x5A); }
void APPREQUD2(const MemberArgs& args, MemberResult*) { ShortRequest(args, 5, 2, 0x5B); }
void APPSNDNKE(const MemberArgs& args, MemberResult*) { ShortRequest(args, 3, 4, 0x40); }
void APPSNDUDHex(const MemberArgs& args, MemberResult*) { SendUserData(args, true); }
void APPSNDUDDec(const MemberArgs& args, MemberResult*) { SendUserData(args, false); }
void APPSendHex(const MemberArgs& args, MemberResult*) { SendRaw(args, true); }
void APPSendDec(const MemberArgs& args, MemberResult*) { SendRaw(args, false); }

// The next reception is taken as empty; then the bytes go out as APPSendHex sends them.
void APPSendHexNoReceive(const MemberArgs& args, MemberResult*) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr || !args[0].present) return;
  {
    MBusLockGuard lock(MBusLockLayer);
    if (channel->layer) channel->layer->layer2.layer1.discardNextReception = 1;
  }
  SendRaw(args, true);
}

// Nothing is sent; the listen thread only receives.
void APPListenOnly(const MemberArgs&, MemberResult*) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr) return;
  MBListenCommand command;
  command.listenState = 6;
  channel->StartCommand(CommandCode(*channel, 6) + "|||", std::move(command), MBSendKind::kNothing,
                        0, 0, -1);
}

// SND_NKE to address 253 deselects every selected slave.
void APPDeSelect(const MemberArgs&, MemberResult*) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr) return;
  MBListenCommand command;
  command.listenState = 4;
  command.repeatAddress = 253;
  channel->StartCommand(CommandCode(*channel, 20) + "|||", std::move(command), MBSendKind::kShort,
                        0x40, 0, -1);
}

}  // namespace

const std::vector<MemberBinding>& CommandMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"APPREQUD1", MemberKind::kMethod, APPREQUD1},
      {"APPREQUD2", MemberKind::kMethod, APPREQUD2},
      {"APPSNDNKE", MemberKind::kMethod, APPSNDNKE},
      {"APPSNDUDHex", MemberKind::kMethod, APPSNDUDHex},
      {"APPSNDUDDec", MemberKind::kMethod, APPSNDUDDec},
      {"APPSendHex", MemberKind::kMethod, APPSendHex},
      {"APPSendDec", MemberKind::kMethod, APPSendDec},
      {"APPSendHexNoReceive", MemberKind::kMethod, APPSendHexNoReceive},
      {"APPListenOnly", MemberKind::kMethod, APPListenOnly},
      {"APPDeSelect", MemberKind::kMethod, APPDeSelect},
  };
  return bindings;
}

}  // namespace mbus
