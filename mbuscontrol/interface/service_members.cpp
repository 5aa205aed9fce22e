// The service-protocol members of the current channel, for a central unit on the line: the
// direct ESC commands (open, login, close, addresses, slave list, delete, clock, baud rate), the
// pass-through members that send their APP twin's frame through the unit, the raw sends, and
// the four downloads (memory image by YMODEM, record lines, stored telegrams, files by YMODEM in
// both directions). Each sends the first bytes and returns; the listen thread carries the rest.
// A channel without listen thread takes none.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mbuscontrol/engine/service_steps.h"
#include "mbuscontrol/engine/stored_telegrams.h"
#include "mbuscontrol/engine/ymodem_start.h"
#include "mbuscontrol/interface/channel_access.h"
#include "mbuscontrol/interface/command_text.h"
#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/text_helpers.h"
#include "platform/fs/path_map.h"

namespace mbus {
namespace {

constexpr unsigned char kEsc = 0x1B;
// Characters of a login that its log entry counts.
constexpr std::size_t kLoginLogChars = 22;
// Characters of a path argument that a file transfer takes.
constexpr std::size_t kPathChars = 250;

std::vector<unsigned char> EscCommand(unsigned char code) { return {kEsc, kEsc, kEsc, code}; }

// Clears the layer's expectation of an unknown service reply.
void ClearServiceReply(MBChannel& channel) {
  MBusLockGuard lock(MBusLockLayer);
  if (channel.layer) channel.layer->layer2.serviceReplyExpected = 0;
}

// Logs `text` with `logResult`, then sends `bytes` raw and hands `listenState` to the listen
// thread. `maskCount` bytes from position 4 show as "**" in the debug log.
void SendServiceBytes(MBChannel& channel, const std::string& text, int32_t logResult,
                      std::vector<unsigned char> bytes, int32_t listenState,
                      int32_t maskCount = 0) {
  ClearServiceReply(channel);
  MBListenCommand command;
  command.listenState = listenState;
  command.sendLength = static_cast<int32_t>(bytes.size());
  command.sendBuffer = std::move(bytes);
  command.logMaskStart = maskCount > 0 ? 4 : 0;
  command.logMaskCount = maskCount;
  channel.StartCommand(text, std::move(command), MBSendKind::kHex, 0, 0, -1, logResult);
}

void SP1Open(const MemberArgs&, MemberResult*) {
  if (MBChannel* channel = CommandChannel()) {
    SendServiceBytes(*channel, "124|||", 0, {0x08, 0x08, 0x08}, 0);
  }
}

// The password goes out whole; the telegram log shows one "*" per logged character, the debug
// log "**" for its bytes.
void SP1Login(const MemberArgs& args, MemberResult*) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr || !args[0].present) return;
  const std::string secret = LowBytes(args[0].text);
  auto bytes = EscCommand(0x02);
  bytes.insert(bytes.end(), secret.begin(), secret.end());
  bytes.push_back(0x0D);
  const std::string text = "123|||" + std::string(std::min(secret.size(), kLoginLogChars), '*');
  SendServiceBytes(*channel, text, 4, std::move(bytes), 6, static_cast<int32_t>(secret.size()));
}

void SP1Close(const MemberArgs&, MemberResult*) {
  if (MBChannel* channel = CommandChannel()) {
    auto bytes = EscCommand(0x03);
    bytes.push_back(0x0D);
    SendServiceBytes(*channel, "121|||", 4, std::move(bytes), 5);
  }
}

// Eight address characters: the first eight of the text, filled with "F".
void SP1ReadSecondaryAddress(const MemberArgs& args, MemberResult*) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr || !args[0].present) return;
  std::string address = LowBytes(args[0].text, 8);
  address.resize(8, 'F');
  auto bytes = EscCommand(0x15);
  bytes.insert(bytes.end(), address.begin(), address.end());
  SendServiceBytes(*channel, "126||" + address + "|", 4, std::move(bytes), 6);
}

void SP1ReadPrimaryAddress(const MemberArgs& args, MemberResult*) {
  const int32_t address = args[0].number;
  MBChannel* channel = CommandChannel();
  if (channel == nullptr || address < 0 || address > 255) return;
  auto bytes = EscCommand(0x14);
  bytes.push_back(static_cast<unsigned char>(address));
  SendServiceBytes(*channel, "125|" + std::to_string(address) + "||", 4, std::move(bytes), 6);
}

void SP1GetSlaveList(const MemberArgs&, MemberResult*) {
  if (MBChannel* channel = CommandChannel()) {
    SendServiceBytes(*channel, "122|||", 4, EscCommand(0x20), 0);
  }
}

// "123E" is the unit's fixed confirmation of the delete, not a secret.
void SP1DeleteAllData(const MemberArgs&, MemberResult*) {
  if (MBChannel* channel = CommandChannel()) {
    auto bytes = EscCommand(0x41);
    bytes.insert(bytes.end(), {0x31, 0x32, 0x33, 0x45});
    SendServiceBytes(*channel, "127|||", 4, std::move(bytes), 6);
  }
}

// The unit's clock is set to the local time of this machine.
void SP1SynchronizeClock(const MemberArgs&, MemberResult*) {
  if (MBChannel* channel = CommandChannel()) {
    SendServiceBytes(*channel, "128|||", 4, ServiceClockCommand(), 6);
  }
}

// The unit's baud code of a rate; -1 for a rate it does not know.
int32_t BaudCode(int32_t baud) {
  static const int32_t kRates[] = {300, 600, 1200, 2400, 4800, 9600};
  for (int32_t i = 0; i < 6; ++i) {
    if (kRates[i] == baud) return i;
  }
  return -1;
}

// Changes only the unit's speed. An unknown rate is logged and marks the answer pending, but
// nothing is sent.
void SP1ChangeBaudrate(const MemberArgs& args, MemberResult*) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr) return;
  const int32_t baud = args[0].number;
  const std::string text = "100||COM1," + std::to_string(baud) +
                           ",8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=50,TB=4,NoWait,Retries=3,"
                           "DT=11,HS=0";
  const int32_t code = BaudCode(baud);
  if (code < 0) {
    channel->LogCommand(text, 4);
    channel->lastReceiveCode = 4;
    channel->receivedSomething = 0;
    return;
  }
  auto bytes = EscCommand(0x31);
  bytes.push_back(static_cast<unsigned char>(code));
  SendServiceBytes(*channel, text, 4, std::move(bytes), 6);
}

// Calls the member `name` of this interface with `args`, as a container would.
void CallMember(const char* name, const MemberArgs& args, MemberResult* result) {
  if (MemberHandler handler = FindHandler(FindDispId(name), MemberKind::kMethod)) {
    handler(args, result);
  }
}

// Sets layer 1's pass-through flag (it stays set for the APP members too until something clears
// it) and the service-reply expectation, then calls the APP twin.
void Through(const char* twin, int32_t passThrough, int32_t serviceReply, const MemberArgs& args,
             MemberResult* result) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr) return;
  {
    MBusLockGuard lock(MBusLockLayer);
    if (channel->layer) {
      channel->layer->layer2.layer1.passThrough = passThrough;
      channel->layer->layer2.serviceReplyExpected = serviceReply;
    }
  }
  CallMember(twin, args, result);
}

void SP1DeSelect(const MemberArgs& a, MemberResult* r) { Through("APPDeSelect", 1, 0, a, r); }
void SP1Select(const MemberArgs& a, MemberResult* r) { Through("APPSelect", 1, 0, a, r); }
void SP1SelectFab(const MemberArgs& a, MemberResult* r) { Through("APPSelectFab", 1, 0, a, r); }
void SP1SelectPrim(const MemberArgs& a, MemberResult* r) { Through("APPSelectPrim", 1, 0, a, r); }
void SP1SelectSp(const MemberArgs& a, MemberResult* r) { Through("APPSelectSp", 1, 0, a, r); }
void SP1SelectCustom(const MemberArgs& a, MemberResult* r) {
  Through("APPSelectCustom", 1, 0, a, r);
}
void SP1SNDNKE(const MemberArgs& a, MemberResult* r) { Through("APPSNDNKE", 1, 0, a, r); }
void SP1SNDUDDec(const MemberArgs& a, MemberResult* r) { Through("APPSNDUDDec", 1, 0, a, r); }
void SP1SNDUDHex(const MemberArgs& a, MemberResult* r) { Through("APPSNDUDHex", 1, 0, a, r); }
void SP1REQUD1(const MemberArgs& a, MemberResult* r) { Through("APPREQUD1", 1, 0, a, r); }
void SP1REQUD2(const MemberArgs& a, MemberResult* r) { Through("APPREQUD2", 1, 0, a, r); }
// The raw sends go to the unit itself: an unknown reply of it is taken as its answer.
void SP1SendDec(const MemberArgs& a, MemberResult* r) { Through("APPSendDec", 0, 1, a, r); }
void SP1SendHex(const MemberArgs& a, MemberResult* r) { Through("APPSendHex", 0, 1, a, r); }

void SP1DownloadAllData(const MemberArgs&, MemberResult*) {
  if (MBChannel* channel = CommandChannel()) {
    ClearServiceReply(*channel);
    StartServiceDownload(*channel, true);
  }
}

void SP2DownloadAllData(const MemberArgs&, MemberResult*) {
  if (MBChannel* channel = CommandChannel()) StartServiceDownload(*channel, false);
}

void SP3DownloadAllData(const MemberArgs& args, MemberResult*) {
  if (MBChannel* channel = CommandChannel()) StartStoredReadout(*channel, args[0].number);
}

// The native path of a path argument: its first 250 characters, "\" read as "/".
std::string NativePath(const MemberArg& arg) {
  std::size_t end = 0;
  for (std::size_t chars = 0; end < arg.text.size(); ++end) {
    const bool lead = (static_cast<unsigned char>(arg.text[end]) & 0xC0) != 0x80;
    if (lead && chars++ == kPathChars) break;
  }
  return platform::fs::ResolvePath(std::string_view(arg.text).substr(0, end));
}

void SP4YMODEMDownload(const MemberArgs& args, MemberResult*) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr || !args[0].present) return;
  StartYmodemDownload(*channel, NativePath(args[0]));
}

void SP4YMODEMUpload(const MemberArgs& args, MemberResult*) {
  MBChannel* channel = CommandChannel();
  if (channel == nullptr || !args[0].present) return;
  StartYmodemUpload(*channel, NativePath(args[0]));
}

void SP1DownloadAllDataCurrentBlock(const MemberArgs&, MemberResult* result) {
  WithLayer([&](MBLayer7& layer) { result->number = layer.layer2.ymodemBlockNumber; });
}

// Per cent of the file transferred, 0 before a transfer knows the file's size.
void SP4YMODEMProgress(const MemberArgs&, MemberResult* result) {
  result->number = 0;
  WithLayer([&](MBLayer7& layer) {
    const MBLayer2& l = layer.layer2;
    if (l.ymodemFileSize <= 0) return;
    const int64_t percent = l.ymodemFileBytes * 100 / l.ymodemFileSize;
    result->number = static_cast<int32_t>(std::clamp<int64_t>(percent, 0, 100));
  });
}

// The empty block 0 that ends a batch; the raised try counter keeps the listen thread from
// repeating it.
void SP4YMODEMUploadEndCommand(const MemberArgs&, MemberResult* result) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  int32_t retries = 0;
  {
    MBusLockGuard lock(MBusLockLayer);
    retries = channel->currentSettings.COMRetries;
  }
  channel->tryCounter = retries + 10;
  MemberArg block;
  block.present = true;
  block.text = "0100FF";
  for (int i = 0; i < 130; ++i) block.text += "00";
  CallMember("APPSendHexNoReceive", {block}, result);
}

}  // namespace

const std::vector<MemberBinding>& ServiceMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"SP1Open", MemberKind::kMethod, SP1Open},
      {"SP1Login", MemberKind::kMethod, SP1Login},
      {"SP1Close", MemberKind::kMethod, SP1Close},
      {"SP1ReadSecondaryAddress", MemberKind::kMethod, SP1ReadSecondaryAddress},
      {"SP1ReadPrimaryAddress", MemberKind::kMethod, SP1ReadPrimaryAddress},
      {"SP1GetSlaveList", MemberKind::kMethod, SP1GetSlaveList},
      {"SP1DeleteAllData", MemberKind::kMethod, SP1DeleteAllData},
      {"SP1SynchronizeClock", MemberKind::kMethod, SP1SynchronizeClock},
      {"SP1ChangeBaudrate", MemberKind::kMethod, SP1ChangeBaudrate},
      {"SP1DeSelect", MemberKind::kMethod, SP1DeSelect},
      {"SP1Select", MemberKind::kMethod, SP1Select},
      {"SP1SelectFab", MemberKind::kMethod, SP1SelectFab},
      {"SP1SelectPrim", MemberKind::kMethod, SP1SelectPrim},
      {"SP1SelectSp", MemberKind::kMethod, SP1SelectSp},
      {"SP1SelectCustom", MemberKind::kMethod, SP1SelectCustom},
      {"SP1SNDNKE", MemberKind::kMethod, SP1SNDNKE},
      {"SP1SNDUDDec", MemberKind::kMethod, SP1SNDUDDec},
      {"SP1SNDUDHex", MemberKind::kMethod, SP1SNDUDHex},
      {"SP1REQUD1", MemberKind::kMethod, SP1REQUD1},
      {"SP1REQUD2", MemberKind::kMethod, SP1REQUD2},
      {"SP1SendDec", MemberKind::kMethod, SP1SendDec},
      {"SP1SendHex", MemberKind::kMethod, SP1SendHex},
      {"SP1DownloadAllData", MemberKind::kMethod, SP1DownloadAllData},
      {"SP1DownloadAllDataCurrentBlock", MemberKind::kGet, SP1DownloadAllDataCurrentBlock},
      {"SP2DownloadAllData", MemberKind::kMethod, SP2DownloadAllData},
      {"SP3DownloadAllData", MemberKind::kMethod, SP3DownloadAllData},
      {"SP4YMODEMDownload", MemberKind::kMethod, SP4YMODEMDownload},
      {"SP4YMODEMUpload", MemberKind::kMethod, SP4YMODEMUpload},
      {"SP4YMODEMProgress", MemberKind::kGet, SP4YMODEMProgress},
      {"SP4YMODEMUploadEndCommand", MemberKind::kMethod, SP4YMODEMUploadEndCommand},
  };
  return bindings;
}

}  // namespace mbus
