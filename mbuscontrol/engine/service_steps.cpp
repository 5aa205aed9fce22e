// Jobs 100, 121 to 129 and 229: the commands of a central unit's service protocol.
//
// Every command but 129 and 229 is logged with result 4 before it is sent (a login shows one
// "*" per character of its text instead of the text), sent raw and answered through the listen
// states 0, 5 or 6. Job 129 starts the unit's memory download by YMODEM (listen state 200),
// job 229 listens for the record download (listen state 300).
#include "mbuscontrol/engine/service_steps.h"

#include <cstdio>
#include <vector>

#include "mbuscontrol/engine/channel_handlers.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/service_listen.h"
#include "mbuscontrol/engine/ymodem.h"

namespace mbus {

namespace {

constexpr unsigned char kEsc = 0x1B;

// The rate byte of job 100 and its text in the log; other rates send 0 and log "300,".
struct ServiceRate {
  int32_t baud;
  unsigned char code;
  const char* text;
};
constexpr ServiceRate kServiceRates[] = {
    {600, 1, "600,"},   {1200, 2, "1200,"}, {2400, 3, "2400,"},
    {4800, 4, "4800,"}, {9600, 5, "9600,"},
};

// Sends `bytes` raw with the log text and listen state; the job's common frame.
int32_t SendServiceCommand(MBChannel& channel, const std::string& text,
                           std::vector<unsigned char> bytes, int32_t listenState,
                           int32_t maskStart = 0, int32_t maskCount = 0) {
  if (!channel.HasListenThread()) return 100;
  MBListenCommand command;
  command.listenState = listenState;
  command.sendLength = static_cast<int32_t>(bytes.size());
  command.sendBuffer = std::move(bytes);
  command.logMaskStart = maskStart;
  command.logMaskCount = maskCount;
  channel.StartCommand(text, std::move(command), MBSendKind::kHex, 0, 0, -1);
  return 100;
}

std::vector<unsigned char> EscCommand(unsigned char code) { return {kEsc, kEsc, kEsc, code}; }

int32_t ChangeRateJob(MBChannel& channel) {
  const int32_t p = channel.currentJob->parameter;
  unsigned char code = 0;
  const char* rate = "300,";
  for (const ServiceRate& r : kServiceRates) {
    if (r.baud == p) {
      code = r.code;
      rate = r.text;
    }
  }
  auto bytes = EscCommand(0x31);
  bytes.push_back(code);
  const std::string text =
      std::string("100||COM1,") + rate +
      "8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=50,TB=4,NoWait,Retries=3,DT=11,HS=0";
  return SendServiceCommand(channel, text, std::move(bytes), 6);
}

int32_t CloseJob(MBChannel& channel) {
  auto bytes = EscCommand(0x03);
  bytes.push_back(0x0D);
  return SendServiceCommand(channel, "121|||", std::move(bytes), 5);
}

int32_t SlaveListJob(MBChannel& channel) {
  return SendServiceCommand(channel, "122|||", EscCommand(0x20), 0);
}

// The login text never reaches a log: the telegram log shows one "*" per character, the debug
// log "**" in place of the text's bytes.
int32_t LoginJob(MBChannel& channel) {
  const std::string& secret = channel.currentJob->data;
  auto bytes = EscCommand(0x02);
  bytes.insert(bytes.end(), secret.begin(), secret.end());
  bytes.push_back(0x0D);
  const std::string text = "123|||" + std::string(secret.size(), '*');
  return SendServiceCommand(channel, text, std::move(bytes), 6, 4,
                            static_cast<int32_t>(secret.size()));
}

int32_t OpenJob(MBChannel& channel) {
  return SendServiceCommand(channel, "124|||", {0x08, 0x08, 0x08}, 0);
}

int32_t ParameterJob(MBChannel& channel) {
  const int32_t p = channel.currentJob->parameter;
  auto bytes = EscCommand(0x14);
  bytes.push_back(static_cast<unsigned char>(p & 0xFF));
  return SendServiceCommand(channel, "125|" + std::to_string(p) + "||", std::move(bytes), 6);
}

// Eight characters of the job's data; a shorter text is followed by zero bytes.
int32_t EightCharacterJob(MBChannel& channel) {
  const std::string data = channel.currentJob->data.substr(0, 8);
  auto bytes = EscCommand(0x15);
  bytes.insert(bytes.end(), data.begin(), data.end());
  bytes.resize(12, 0);
  return SendServiceCommand(channel, "126||" + data + "|", std::move(bytes), 6);
}

int32_t DeleteAllJob(MBChannel& channel) {
  auto bytes = EscCommand(0x41);
  bytes.insert(bytes.end(), {0x31, 0x32, 0x33, 0x45});
  return SendServiceCommand(channel, "127|||", std::move(bytes), 6);
}

int32_t SetClockJob(MBChannel& channel) {
  return SendServiceCommand(channel, "128|||", ServiceClockCommand(), 6);
}

}  // namespace

void StartServiceDownload(MBChannel& channel, bool memory) {
  if (!channel.HasListenThread()) return;
  MBListenCommand command;
  command.listenState = memory ? 200 : 300;
  if (memory) {
    command.sendBuffer = EscCommand(0x13);
    command.sendLength = 4;
  }
  {
    MBusLockGuard lock(MBusLockLayer);
    if (!channel.layer) return;
    MBLayer2& layer2 = channel.layer->layer2;
    if (memory) {
      layer2.EndYmodemFile(false);
      layer2.ymodemFileName.clear();
      layer2.ymodemBuffer.assign(static_cast<size_t>(kYmodemImageBufferSize), 0);
      layer2.ymodemBlockNumber = 0;
      layer2.ymodemBufferPos = 0;
      layer2.ymodemState = 0;
    }
  }
  const std::vector<unsigned char> bytes = command.sendBuffer;
  channel.SetListenCommand(std::move(command));
  channel.lastReceiveCode = 4;
  channel.receivedSomething = 0;
  int ok = 0;
  {
    MBusLockGuard lock(MBusLockLayer);
    if (channel.layer && !channel.layer->layer2.layer1.transmitActive) {
      MBLayer2& layer2 = channel.layer->layer2;
      ok = memory ? layer2.SendHex(bytes.data(), static_cast<int>(bytes.size()))
                  : layer2.SendNothing();
      if (ok && memory) {
        layer2.layer1.ymodemMode = 1;
        layer2.ymodemErrorCount = 0;
      } else if (ok) {
        layer2.layer1.textMode = 1;
        layer2.ymodemBlockNumber = 0;
      }
    }
  }
  if (ok) channel.ResumeListenThread();
}

namespace {

int32_t MemoryDownloadJob(MBChannel& channel) {
  StartServiceDownload(channel, true);
  return 100;
}
int32_t RecordDownloadJob(MBChannel& channel) {
  StartServiceDownload(channel, false);
  return 100;
}

}  // namespace

std::string ServiceClockText(const std::tm& local) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d%%%02d.%02d.%02d%%%d", local.tm_hour % 100,
                local.tm_min % 100, local.tm_sec % 100, local.tm_mday % 100,
                (local.tm_mon + 1) % 100, local.tm_year % 100, local.tm_wday % 7 + 1);
  return text;
}

std::vector<unsigned char> ServiceClockCommand() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string clock = ServiceClockText(local);
  auto bytes = EscCommand(0x33);
  bytes.insert(bytes.end(), clock.begin(), clock.end());
  bytes.push_back(0x0D);
  return bytes;
}

void RegisterServiceSteps(MBChannelHandlerTable& table) {
  table.jobs[100] = ChangeRateJob;
  table.jobs[121] = CloseJob;
  table.jobs[122] = SlaveListJob;
  table.jobs[123] = LoginJob;
  table.jobs[124] = OpenJob;
  table.jobs[125] = ParameterJob;
  table.jobs[126] = EightCharacterJob;
  table.jobs[127] = DeleteAllJob;
  table.jobs[128] = SetClockJob;
  table.jobs[129] = MemoryDownloadJob;
  table.jobs[229] = RecordDownloadJob;
  table.listenStates[200] = YmodemListenStep;
  table.listenStates[300] = RecordLineListenStep;
}

}  // namespace mbus
