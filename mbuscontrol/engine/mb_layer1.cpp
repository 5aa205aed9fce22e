// Layer 1: construction, port, timing and the hand-over to the two worker threads.
#include "mbuscontrol/engine/mb_layer1.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "mbuscontrol/engine/channel_slots.h"
#include "mbuscontrol/engine/deadline.h"
#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/engine/options.h"

namespace mbus {

namespace {

// Timing class of every Linux system: as an NT of another major version.
constexpr int32_t kOsKind = 11;

// Only a FIFO that is on widens the timing, and only for OS kinds 10..12; with kOsKind 11 that is
// every open with the FIFO on.
bool FifoWidensTiming(int32_t fifoOn, int32_t osKind) {
  return fifoOn && osKind >= 10 && osKind <= 12;
}

// The rate programmed into the UART for a nominal rate; 0 when not accepted.
int32_t ProgrammedBaud(int32_t baud, bool highSpeed) {
  // Only listed nominal rates are accepted. High speed programs an eighth of the rate, for example
  // 9600 as 1200, and refuses 300; a 0 result makes CInit fail with code 4.
  static const int32_t kRates[] = {300,   600,   1200,   2400,   4800,   9600,   19200,
                                   38400, 57600, 115200, 230400, 256000, 460800, 921600};
  for (int32_t rate : kRates) {
    if (rate != baud) continue;
    if (!highSpeed) return rate;
    return rate == 300 ? 0 : rate / 8;
  }
  return 0;
}

// The byte that selects the converter's rate.
unsigned char ConverterRateByte(int32_t baud) {
  switch (baud) {
    case 1200:
      return 12;
    case 2400:
      return 10;
    case 4800:
      return 8;
    case 19200:
      return 3;
    case 38400:
      return 2;
    case 57600:
      return 1;
    case 115200:
      return 0;
    default:
      // Rates outside the list, among them 300, 600 and 9600, all select byte 6.
      return 6;
  }
}

}  // namespace

bool PassThroughFits(int n) {
  // The count must fit the prefix's length byte (0..255), and the frame, once moved behind the
  // prefix, must fit the send buffer.
  return n >= 0 && n <= 255 && n + kMBL1PassThroughPrefix <= kMBL1BufferSize;
}

MBLayer1::MBLayer1()
    : slotNumber(kMBusChannelCount),
      stopFlag(0),
      openState(kMBL1NeverOpened),
      sendByteNum(0),
      bytesWritten(0),
      transmitActive(0),
      receivedCount(-1),
      lastReceivedCount(-1),
      receiveActive(0),
      errorFlags(0),
      comHandle(MakeMBPort()),
      TA(0),
      TO(0),
      TB(0),
      DT(0),
      echoWaitMs(0),
      waitMode(0),
      baudRate(2400),
      discardNextReception(0),
      fifoOn(1),
      interByteTimeoutMs(0),
      answerTimeoutMs(0),
      writeTimeoutPerByte(0),
      answerWindowMs(0),
      transmitEndTime(0),
      counterFrequency(kMBClockFrequency),
      passThrough(0),
      ymodemMode(0),
      textMode(0),
      echoOption(0),
      osKind(kOsKind),
      rtsMode(0),
      logMaskStart(0),
      logMaskCount(0) {
  std::memset(sendBuffer, 0, sizeof sendBuffer);
  std::memset(receiveBuffer, 0, sizeof receiveBuffer);
  // Slots run out at kMBusChannelCount; a layer without a slot starts no worker threads, and its
  // send and receive requests then return 0.
  slotNumber = ClaimChannelSlot();
  if (slotNumber < kMBusChannelCount) {
    receiveThread =
        std::thread([this] { WorkerLoop(receivePending_, receiveActive, &MBLayer1::Receive); });
    transmitThread =
        std::thread([this] { WorkerLoop(transmitPending_, transmitActive, &MBLayer1::Transmit); });
  }
  // Defaults at 2400 baud with the FIFO widening: a bit lasts 0.4167 ms, giving inter-byte timeout
  // trunc(133 × 0.4167) + 1 = 56 ms, echo wait trunc(61 × 0.4167) = 25 ms and answer timeout 138 +
  // 50 = 188 ms.
  MInit(330, 50, 1, 11, 2, 1);
}

MBLayer1::~MBLayer1() {
  {
    std::lock_guard<std::mutex> lock(workMutex_);
    // The flag is set under workMutex_ so that a worker or Pause waiting on workCv_ cannot miss it
    // between its check and its wait.
    stopFlag = 1;
  }
  workCv_.notify_all();
  // Both workers are joined before the port closes and the slot is freed, so no worker still uses
  // either.
  if (transmitThread.joinable()) transmitThread.join();
  if (receiveThread.joinable()) receiveThread.join();
  CClose();
  FreeChannelSlot(slotNumber);
}

int MBLayer1::OpenFailed(int32_t code, const std::string& reason) {
  if (comHandle) comHandle->Close();
  openState = code;
  if (MBusOption.OPTMessagesOn) {
    std::fprintf(stderr, "MBus\n%s%s\n", TableText(PortOpenMessage, 0), reason.c_str());
  }
  // Returning 0 lets CInit hand the failure straight back, with openState holding the code.
  return 0;
}

int MBLayer1::CInit(int port, int baud, int dataBits, int stopBits, int parity, int rts, int dtr,
                    int highSpeed, int selectConverterBaud) {
  // Every early return leaves openState at kMBL1OpenFailed, or at the code OpenFailed stores.
  openState = kMBL1OpenFailed;
  if (port < 1 || port > 999 || !comHandle) return 0;
  // A port still open is closed and opened anew, so the layer never keeps a stale device.
  CClose();
  const int error = comHandle->Open(MBusPortDevice(port));
  if (error != 0) return OpenFailed(2, std::to_string(error));
  auto settingFailed = [&](int32_t code) {
    // Setting codes 4..10 pick message entries 1..7.
    return OpenFailed(code, TableText(PortSettingMessages, code - 3));
  };
  const int32_t programmed = ProgrammedBaud(baud, highSpeed != 0);
  if (programmed == 0) return settingFailed(4);
  // The nominal rate, not the programmed one, is kept, so TInit's bit time follows the nominal
  // rate also in high speed.
  baudRate = baud;
  if (dataBits < 5 || dataBits > 8) return settingFailed(5);
  if (stopBits != -1 && stopBits != 1 && stopBits != 2) return settingFailed(6);
  if (parity < 0 || parity > 2) return settingFailed(7);
  if (rts < 0 || rts > 3) return settingFailed(8);
  if (dtr < 0 || dtr > 2) return settingFailed(9);
  // termios knows no one and a half stop bits: two keep the gap at least as long.
  MBLineSettings settings{programmed, dataBits, stopBits == 1 ? 1 : 2, parity};
  // Converter selection: both lines low at 9600 without parity, DTR raised, the rate byte sent,
  // then 20 ms before the real settings are applied.
  if (selectConverterBaud) {
    MBLineSettings selection{9600, dataBits, settings.stopBits, 0};
    comHandle->SetLine(MBPortLine::kDTR, false);
    comHandle->SetLine(MBPortLine::kRTS, false);
    if (!comHandle->Configure(selection)) return settingFailed(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    comHandle->SetLine(MBPortLine::kDTR, true);
    if (!comHandle->Configure(selection)) return settingFailed(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const unsigned char rateByte = ConverterRateByte(baud);
    comHandle->Write(&rateByte, 1, 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!comHandle->Configure(settings)) return settingFailed(10);
  rtsMode = rts;
  comHandle->SetLine(MBPortLine::kDTR, dtr != 0);
  // RTS is raised for options 1 and 2 only; rtsMode keeps the option for later use.
  comHandle->SetLine(MBPortLine::kRTS, rts == 1 || rts == 2);
  TInit();
  openState = kMBL1Open;
  return 1;
}

void MBLayer1::CClose() {
  if (comHandle) comHandle->Close();
}

void MBLayer1::SetDTR() {
  if (PortIsOpen()) comHandle->SetLine(MBPortLine::kDTR, true);
}
void MBLayer1::ResetDTR() {
  if (PortIsOpen()) comHandle->SetLine(MBPortLine::kDTR, false);
}
void MBLayer1::SetRTS() {
  if (PortIsOpen()) comHandle->SetLine(MBPortLine::kRTS, true);
}
void MBLayer1::ResetRTS() {
  if (PortIsOpen()) comHandle->SetLine(MBPortLine::kRTS, false);
}
void MBLayer1::Break() {
  if (PortIsOpen()) comHandle->SetBreak(true);
}
void MBLayer1::BreakOff() {
  if (PortIsOpen()) comHandle->SetBreak(false);
}
int MBLayer1::GetCTSStatus() { return PortIsOpen() && comHandle->LineState(MBPortLine::kCTS); }
int MBLayer1::GetDSRStatus() { return PortIsOpen() && comHandle->LineState(MBPortLine::kDSR); }
int MBLayer1::GetRIStatus() { return PortIsOpen() && comHandle->LineState(MBPortLine::kRI); }
int MBLayer1::GetDCDStatus() { return PortIsOpen() && comHandle->LineState(MBPortLine::kDCD); }

void MBLayer1::MInit(int ta, int to, int tb, int dt, int mode, int fifo) {
  TA = ta;
  TO = to;
  TB = tb;
  DT = dt;
  waitMode = mode;
  fifoOn = fifo;
  TInit();
}

void MBLayer1::TInit() {
  const double bit = 1000.0 / baudRate;
  const bool wide = FifoWidensTiming(fifoOn, osKind);
  // The inter-byte allowance is 11 bit times without the FIFO, and 132 or 88 with it, depending on
  // whether the timing is widened.
  const int k = fifoOn == 0 ? 11 : (wide ? 132 : 88);
  interByteTimeoutMs = static_cast<int32_t>(std::trunc((TB + k) * bit)) + 1;
  const int e = wide ? 50 : 15;
  // A dead time of 0 disables the echo wait.
  echoWaitMs = DT == 0 ? 0 : static_cast<int32_t>(std::trunc((DT + e) * bit));
  answerWindowMs = static_cast<int32_t>(std::trunc(TA * bit)) + 1;
  answerTimeoutMs = answerWindowMs + TO;
  writeTimeoutPerByte = 1 + static_cast<int32_t>(std::trunc(12 * bit));
}

int MBLayer1::SendBufferContent() {
  // A frame is refused while the port is closed or the previous frame still transmits.
  if (!PortIsOpen() || transmitActive) return 0;
  sendMaskStart_ = logMaskStart;
  sendMaskCount_ = logMaskCount;
  logMaskStart = 0;
  // The log mask is taken over for this frame only and cleared, so the next frame is logged
  // unmasked unless a new mask is set.
  logMaskCount = 0;
  if (passThrough) {
    if (!PassThroughFits(sendByteNum)) return 0;
    std::memmove(sendBuffer + kMBL1PassThroughPrefix, sendBuffer, static_cast<size_t>(sendByteNum));
    const unsigned char prefix[kMBL1PassThroughPrefix] = {0x1B, 0x1B, 0x1B, 0x16,
                                                          static_cast<unsigned char>(sendByteNum)};
    std::memcpy(sendBuffer, prefix, sizeof prefix);
    sendByteNum += kMBL1PassThroughPrefix;
    // The mask start moves with the frame, so the same frame bytes stay masked behind the prefix.
    sendMaskStart_ += kMBL1PassThroughPrefix;
  }
  receivedCount = -1;
  lastReceivedCount = -1;
  bytesWritten = 0;
  if (slotNumber >= kMBusChannelCount) return 0;
  // transmitActive is set before the worker is woken, so a second call is refused until the
  // transmit ends.
  transmitActive = 1;
  {
    std::lock_guard<std::mutex> lock(workMutex_);
    transmitPending_ = true;
  }
  workCv_.notify_all();
  return 1;
}

int MBLayer1::ReceiveBufferContent() {
  // While a receive runs, a new request is refused without touching the counts.
  if (receiveActive) return 0;
  receivedCount = 0;
  lastReceivedCount = 0;
  if (!PortIsOpen() || slotNumber >= kMBusChannelCount) return 0;
  receiveActive = 1;
  errorFlags = 0;
  {
    std::lock_guard<std::mutex> lock(workMutex_);
    receivePending_ = true;
  }
  workCv_.notify_all();
  return 1;
}

bool MBLayer1::Pause(int ms) {
  std::unique_lock<std::mutex> lock(workMutex_);
  // Returns true when the full time passed, and false as soon as the destructor sets stopFlag.
  return !workCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopFlag != 0; });
}

}  // namespace mbus
