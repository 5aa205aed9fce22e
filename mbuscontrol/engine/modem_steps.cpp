// The modem jobs, their check and the modem listen states.
#include "mbuscontrol/engine/modem_steps.h"

#include "mbuscontrol/engine/deadline.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {

namespace {

// The line end of a modem command by TELCommandNewLineCharacter.
std::string LineEnd(int32_t newLine) {
  switch (newLine) {
    case 1:
      return "\r";
    case 2:
      return "\n";
    case 3:
      return "\n\r";
    default:
      return "\r\n";
  }
}

// The layer's modem status; 0 without a layer.
int32_t ModemStatus(MBChannel& channel) {
  MBusLockGuard lock(MBusLockLayer);
  return channel.layer ? channel.layer->modemStatus : kModemIdle;
}

void SetModemStatus(MBChannel& channel, int32_t status) {
  MBusLockGuard lock(MBusLockLayer);
  if (channel.layer) channel.layer->modemStatus = status;
}

// The carrier-detect line of the channel's port; off without an open port.
bool CarrierOn(MBChannel& channel) {
  MBusLockGuard lock(MBusLockLayer);
  return channel.layer && channel.layer->layer2.layer1.GetDCDStatus() != 0;
}

// Drops DTR for `ms` milliseconds.
void PulseDtr(MBChannel& channel, int ms) {
  {
    MBusLockGuard lock(MBusLockLayer);
    if (channel.layer) channel.layer->layer2.layer1.ResetDTR();
  }
  channel.Sleep(ms);
  MBusLockGuard lock(MBusLockLayer);
  if (channel.layer) channel.layer->layer2.layer1.SetDTR();
}

// Jobs 30 (modem command) and 31 (dial): open the modem port with the job's settings, saving the
// channel's own, and send the command.
int32_t ModemJob(MBChannel& channel) {
  const MBChannelJob& job = *channel.currentJob;
  const bool dial = job.code == 31;
  MBPortSettings settings;
  int32_t newLine = channel.TELCommandNewLineCharacter;
  int32_t toneDial = 1;
  {
    MBusLockGuard lock(MBusLockLayer);
    if (!channel.HasListenThread() || !channel.layer || channel.layer->modemStatus != kModemIdle) {
      return 100;
    }
    const MBLayer7& layer = *channel.layer;
    channel.savedSettings = channel.currentSettings;
    ApplyModemLineSetting(channel.currentSettings, job.parameter, job.parameter2, layer.modemMode);
    channel.currentSettings.COMTimeoutOffset += layer.additionalTelegramTimeout;
    channel.currentSettings.COMTimeoutByte += layer.additionalTimeoutByte;
    channel.currentSettings.COMFIFOOn = 1;
    settings = channel.currentSettings;
    toneDial = layer.toneOrPulseDial;
  }
  const std::string text = std::to_string(job.code) + "|COM" + std::to_string(job.parameter) + "|" +
                           std::to_string(job.parameter2) + "|" + job.data;
  const int32_t logResult = dial ? 4 : 0;
  if (channel.OpenPort(nullptr, &settings, 0) != 0) {
    ++channel.modemRetryCounter;
    if (channel.modemRetryCounter < channel.SCRMakeCallTrial) return 500;
    channel.modemRetryCounter = 0;
    channel.LogCommand(text, logResult);
    return 1;
  }
  channel.modemRetryCounter = 0;
  channel.lastReceiveCode = 4;
  channel.receivedSomething = 0;
  const std::string bytes =
      dial ? DialCommandBytes(job.data, toneDial, newLine) : ModemCommandBytes(job.data, newLine);
  channel.LogCommand(text, logResult);
  MBListenCommand command;
  command.listenState = dial ? 100 : 104;
  command.sendBuffer.assign(bytes.begin(), bytes.end());
  command.sendLength = static_cast<int32_t>(bytes.size());
  SendModemCommand(channel, std::move(command), dial ? kModemDialling : kModemCommandSent);
  return 100;
}

// Job 32: hang up; the listen states 101 to 104 do the rest.
int32_t HangUpJob(MBChannel& channel) {
  StartHangUp(channel);
  return 100;
}

// The executor's check after jobs 30, 31 and 32: a lost carrier restores the saved port, a call
// that did not come through is tried again, a modem still busy keeps the script waiting.
int32_t ModemCheck(MBChannel& channel) {
  bool reopen = false;
  MBPortSettings saved;
  {
    MBusLockGuard lock(MBusLockLayer);
    const int32_t state = channel.ListenCommand().listenState;
    if (channel.layer && channel.layer->modemStatus == kModemConnected &&
        (state < 101 || state > 103)) {
      channel.modemRetryCounter = 0;
      if (!channel.layer->layer2.layer1.GetDCDStatus() && channel.savedSettings.COMPort > 0) {
        channel.currentSettings = channel.savedSettings;
        saved = channel.savedSettings;
        reopen = true;
      }
    }
  }
  if (reopen) channel.OpenPort(nullptr, &saved, 0);
  {
    MBusLockGuard lock(MBusLockLayer);
    const int32_t status = channel.layer ? channel.layer->modemStatus : kModemIdle;
    if (channel.currentJob->code == 31 && status == kModemIdle) {
      channel.currentSettings = channel.savedSettings;
      channel.modemRetryCounter += 200;
      if (channel.modemRetryCounter >= channel.SCRMakeCallTrial) channel.modemRetryCounter = 0;
    }
    if (status != kModemIdle && status != kModemConnected) {
      if (channel.scriptBreakFlag) channel.listenBreakFlag = 1;
      return 100;
    }
  }
  if (channel.scriptBreakFlag) {
    channel.modemRetryCounter = 0;
    channel.ClearJobQueue();
    return 0;
  }
  return kJobCheckAdvance;
}

// Listen state 100: waits for the carrier until the connect time-out; a call without carrier
// drops DTR for 200 ms. Every wait returns at once when the channel stops.
int32_t ConnectWait(MBChannel& channel, int32_t) {
  int32_t timeoutSeconds = 0;
  {
    MBusLockGuard lock(MBusLockLayer);
    if (channel.layer) timeoutSeconds = channel.layer->connectTimeout;
  }
  const uint32_t deadline = MBTickCount() + static_cast<uint32_t>(timeoutSeconds) * 1000u;
  bool carrier = false;
  bool running = channel.Sleep(1000);
  if (running) {
    CarrierOn(channel);  // read and forgotten: the modem settles after the dial
    running = channel.Sleep(3000);
  }
  while (running) {
    carrier = CarrierOn(channel);
    running = channel.Sleep(10);
    bool reached = false;
    {
      MBusLockGuard lock(MBusLockTimer);
      reached = channel.TickDeadlineReached(deadline) != 0;
    }
    if (carrier || reached || channel.listenBreakFlag) break;
  }
  if (carrier) {
    {
      MBusLockGuard lock(MBusLockLog);
      channel.CompleteLogEntry(nullptr, 0, nullptr, 0, 0, 0, 0, 0, 0, 0);
    }
    SetModemStatus(channel, kModemConnected);
  } else {
    PulseDtr(channel, 200);
    if (!channel.listenBreakFlag) channel.Sleep(1000);
    SetModemStatus(channel, kModemIdle);
  }
  return 0;
}

// Sends `bytes` raw after a pause of 1200 ms and moves the hang-up on to `nextState`.
int32_t HangUpSend(MBChannel& channel, const std::string& bytes, int32_t nextState) {
  channel.Sleep(1200);
  channel.receivedSomething = 0;
  {
    MBusLockGuard layerLock(MBusLockLayer);
    MBusLockGuard lock(MBusLockSendHex);
    if (channel.layer) {
      channel.layer->layer2.SendHex(reinterpret_cast<const unsigned char*>(bytes.data()),
                                    static_cast<int>(bytes.size()));
    }
  }
  MBListenCommand command = channel.ListenCommand();
  command.listenState = nextState;
  channel.ContinueListenCommand(std::move(command));
  return kListenGoOn;
}

int32_t HangUpEscape(MBChannel& channel, int32_t) { return HangUpSend(channel, "+++", 102); }

int32_t HangUpAth(MBChannel& channel, int32_t) { return HangUpSend(channel, "ATH0\r\n", 103); }

// Listen state 104: the port saved by job 30 or 31 comes back on a new layer; the modem is idle.
int32_t RestorePort(MBChannel& channel, int32_t) {
  MBusLockGuard lock(MBusLockLayer);
  if (channel.savedSettings.COMPort > 0) {
    channel.currentSettings = channel.savedSettings;
    const MBPortSettings& s = channel.currentSettings;
    channel.RenewLayer();
    MBLayer1& l1 = channel.layer->layer2.layer1;
    if (l1.CInit(s.COMPort, s.COMBaudrate, s.COMDatabits, s.COMStopbits, s.COMParity,
                 s.COMRTSOption, s.COMDTROption, s.COMHighSpeed, 0)) {
      l1.MInit(s.COMTimeout, s.COMTimeoutOffset, s.COMTimeoutByte, s.COMDeadtime, s.COMTimeoutParam,
               s.COMFIFOOn);
    }
    channel.savedSettings.COMPort = -1;
  }
  if (channel.layer) channel.layer->modemStatus = kModemIdle;
  return 0;
}

// Listen state 103: DTR drops for 100 ms, then the saved port comes back.
int32_t HangUpDtr(MBChannel& channel, int32_t code) {
  PulseDtr(channel, 100);
  return RestorePort(channel, code);
}

}  // namespace

bool SendModemCommand(MBChannel& channel, MBListenCommand command, int32_t status) {
  const MBListenCommand sent = command;
  channel.SetListenCommand(std::move(command));
  bool ok = false;
  {
    MBusLockGuard lock(MBusLockLayer);
    if (channel.layer) {
      ok = channel.layer->layer2.SendHex(sent.sendBuffer.data(), sent.sendLength) != 0;
      if (ok) channel.layer->modemStatus = status;
    }
  }
  if (ok) channel.ResumeListenThread();
  return ok;
}

void StartHangUp(MBChannel& channel) {
  const int32_t status = ModemStatus(channel);
  if (!channel.HasListenThread() || (status != kModemIdle && status != kModemConnected)) return;
  channel.lastReceiveCode = 4;
  channel.receivedSomething = 0;
  MBListenCommand command;
  command.listenState = 101;
  command.sendBuffer = {0x0D, 0x0A};
  command.sendLength = 2;
  channel.LogCommand("32|||", 0);
  SendModemCommand(channel, std::move(command), kModemHangingUp);
}

std::string ModemCommandBytes(const std::string& text, int32_t newLine) {
  return text + LineEnd(newLine);
}

std::string DialCommandBytes(const std::string& data, int32_t toneDial, int32_t newLine) {
  std::string command = "AT";
  std::string number = data;
  if (data.size() >= 3 && data[0] == '<' && (data[1] == 'A' || data[1] == 'a') &&
      (data[2] == 'T' || data[2] == 't')) {
    const size_t close = data.find('>', 1);
    command = data.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    number = close == std::string::npos ? std::string() : data.substr(close + 1);
  }
  char letter = toneDial != 0 ? 'T' : 'P';
  if (!number.empty()) {
    const char first = number[0];
    if (first == 'P' || first == 'p' || first == 'T' || first == 't') {
      letter = (first == 'P' || first == 'p') ? 'P' : 'T';
      number.erase(0, 1);
    }
  }
  return command + "D" + letter + number + LineEnd(newLine);
}

void ApplyModemLineSetting(MBPortSettings& settings, int32_t port, int32_t second,
                           int32_t modemMode) {
  if (port >= 1 && port <= 999) settings.COMPort = port;
  const int32_t baud = second % 1000000;
  if (baud >= 300 && baud <= 921600) settings.COMBaudrate = baud;
  // Codes 1..11: RTS set for 1, 2, 6, 7, 8; DTR set for 1..5; parity none, even, odd in turn
  // (codes 1 and 2 start at even).
  const int32_t code = second / 1000000;
  if (code >= 1 && code <= 11) {
    settings.COMRTSOption = (code <= 2 || (code >= 6 && code <= 8)) ? 1 : 0;
    settings.COMDTROption = code <= 5 ? 1 : 0;
    settings.COMParity = code <= 2 ? code : (code - 3) % 3;
  } else {
    settings.COMRTSOption = 1;
    settings.COMDTROption = 1;
    if (modemMode == 1) settings.COMParity = 0;
  }
}

void AddModemSteps(MBChannelHandlerTable& table) {
  table.jobs[30] = ModemJob;
  table.jobs[31] = ModemJob;
  table.jobs[32] = HangUpJob;
  table.jobChecks[30] = ModemCheck;
  table.jobChecks[31] = ModemCheck;
  table.jobChecks[32] = ModemCheck;
  table.listenStates[100] = ConnectWait;
  table.listenStates[101] = HangUpEscape;
  table.listenStates[102] = HangUpAth;
  table.listenStates[103] = HangUpDtr;
  table.listenStates[104] = RestorePort;
}

}  // namespace mbus
