// Layer 1 of the M-Bus engine: one serial port, its timing and the two worker threads that move
// the bytes.
//
// Layer 2 (MBLayer2) builds frames into `sendBuffer`, starts a transmission with
// SendBufferContent and a reception with ReceiveBufferContent, and polls `receiveActive`,
// `receivedCount` and `errorFlags`. The transmit thread writes the frame, waits until it has left
// the UART and swallows the echo of the level converter; the receive thread waits for the answer,
// collects it until the line goes quiet and classifies UART errors.
#ifndef MBUSCONTROL_ENGINE_MB_LAYER1_H_
#define MBUSCONTROL_ENGINE_MB_LAYER1_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "mbuscontrol/engine/mb_port.h"

namespace mbus {

// Size of each of the two byte buffers of layer 1.
constexpr int kMBL1BufferSize = 6144;
// Bytes the pass-through prefix (1B 1B 1B 16 n) puts in front of a frame.
constexpr int kMBL1PassThroughPrefix = 5;

// Layer-1 error flags (`errorFlags`); several can be set at once.
constexpr uint16_t kMBL1ErrorTimeout = 0x0001;     // no answer within the window, or read failed
constexpr uint16_t kMBL1ErrorParity = 0x0002;      // UART parity error alone
constexpr uint16_t kMBL1ErrorChecksum = 0x0004;    // checksum byte does not match
constexpr uint16_t kMBL1ErrorStartsign = 0x0008;   // unrecognised first byte or second start byte
constexpr uint16_t kMBL1ErrorLengthbyte = 0x0010;  // length fields disagree with the byte count
constexpr uint16_t kMBL1ErrorStopsign = 0x0020;    // last byte is not 16h
constexpr uint16_t kMBL1ErrorCollision = 0x0040;   // bytes in the quiet time after the answer
constexpr uint16_t kMBL1ErrorFrame = 0x0080;       // UART framing error alone
constexpr uint16_t kMBL1ErrorUART = 0x0100;        // any other UART error

// `openState` values besides the configuration failure codes 3..10.
constexpr int32_t kMBL1Open = 0;
constexpr int32_t kMBL1NeverOpened = 1;
constexpr int32_t kMBL1OpenFailed = 2;

// True when a frame of n bytes still fits the send buffer and the one-byte count of the
// pass-through prefix.
bool PassThroughFits(int n);

// One serial layer. Public fields, no base class; the destructor is its only virtual operation.
// The caller writes `sendBuffer`/`sendByteNum` only while `transmitActive` is 0 and reads
// `receiveBuffer` and the counts only while `receiveActive` is 0; the active flags carry the
// hand-over between the caller and the worker threads. One caller at a time.
class MBLayer1 {
 public:
  MBLayer1();
  // Stops and joins the worker threads, closes the port and frees the slot.
  virtual ~MBLayer1();
  MBLayer1(const MBLayer1&) = delete;
  MBLayer1& operator=(const MBLayer1&) = delete;

  // Opens port `port` (1..999, device by MBusPortDevice) exclusively and configures it. stopBits
  // -1 (taken as two), 1 or 2; parity 0 none, 1 even, 2 odd; rtsMode 0 off, 1 on, 2 handshake
  // (raised), 3 toggle (raised while writing); dtrMode 0 off, 1 on, 2 handshake (raised);
  // highSpeed programs an eighth of the rate; selectConverterBaud sends the converter its
  // rate-selection byte first. 1 on success; 0 on failure with `openState` giving the code.
  int CInit(int port, int baud, int dataBits, int stopBits, int parity, int rtsMode, int dtrMode,
            int highSpeed, int selectConverterBaud);
  // Closes the port if open; `openState` stays.
  void CClose();

  void SetIRDAOn() {}
  void SetIRDAOff() {}
  void SetDTR();
  void ResetDTR();
  void SetRTS();
  void ResetRTS();
  void Break();
  void BreakOff();
  // 1 when the input line is on; 0 when off or no port is open.
  int GetCTSStatus();
  int GetDSRStatus();
  int GetRIStatus();
  int GetDCDStatus();

  // Stores the timing parameters (TA bit times, TO ms, TB and DT bit times, wait mode 0 NoWait,
  // 1 FullWait, 2 PartWait, FIFO flag) and recomputes the derived times.
  void MInit(int TA, int TO, int TB, int DT, int waitMode, int fifoOn);
  // Recomputes the derived times from the timing parameters and `baudRate`.
  void TInit();

  // Starts sending the first `sendByteNum` bytes of `sendBuffer` (with the pass-through prefix
  // when `passThrough` is set). 1 when started; 0 without a port or slot, while a transmission
  // runs, or when a pass-through frame does not fit.
  int SendBufferContent();
  // Starts a reception: 0 while one is active; otherwise both counts become 0. Returns 1 when
  // the reception was started, 0 when refused (no port or no slot).
  int ReceiveBufferContent();

  bool PortIsOpen() const { return comHandle && comHandle->IsOpen(); }

  int32_t slotNumber;  // entry in MBusChannel; kMBusChannelCount = no slot, no threads
  std::atomic<int32_t> stopFlag;
  int32_t openState;  // kMBL1Open, kMBL1NeverOpened, kMBL1OpenFailed or failure code 3..10
  unsigned char sendBuffer[kMBL1BufferSize];
  int32_t sendByteNum;                  // bytes of the next (or last) transmission
  uint32_t bytesWritten;                // bytes the last write put out
  std::atomic<int32_t> transmitActive;  // 1 while a transmission runs
  unsigned char receiveBuffer[kMBL1BufferSize];
  // -1 after a transmission was started and no reception yet; 0 when a reception was started
  // or classified; otherwise the number of bytes received.
  int32_t receivedCount;
  int32_t lastReceivedCount;           // byte count of the last reception; kept by classification
  std::atomic<int32_t> receiveActive;  // 1 while a reception runs
  uint16_t errorFlags;                 // kMBL1Error... bits
  std::unique_ptr<MBPort> comHandle;   // the port; open between CInit and CClose
  int32_t TA, TO, TB, DT;              // timing parameters of MInit
  int32_t echoWaitMs;                  // time to swallow the echo after a transmission
  int32_t waitMode;                    // 0 NoWait, 1 FullWait, 2 PartWait
  int32_t baudRate;                    // nominal rate of the line; all timing follows it
  int32_t discardNextReception;        // the next reception is treated as empty, once
  int32_t fifoOn;                      // the UART's receive FIFO widens inter-byte and echo time
  int32_t interByteTimeoutMs, answerTimeoutMs, writeTimeoutPerByte, answerWindowMs;
  uint64_t transmitEndTime;  // clock when the last transmission ended; answer time counts from it
  int64_t counterFrequency;  // clock counts per second
  int32_t passThrough;       // wrap every transmission for a central unit's service protocol
  int32_t ymodemMode;        // received bytes are YMODEM answers and blocks
  int32_t textMode;          // received bytes are text answers of a modem or script
  int32_t echoOption;        // 0 none, 1 whole request echoed, 2 tail of the request echoed
  int32_t osKind;            // timing class of the system (11)
  int32_t rtsMode;           // RTS mode of the last CInit; 3 raises RTS only while writing
  // Bytes of the next transmission (positions of the frame, before any pass-through prefix)
  // that its SND line shows as "**": first position and count. Used up by that transmission.
  int32_t logMaskStart;
  int32_t logMaskCount;

 private:
  // The loop of a worker thread: waits until its start request is pending, runs `work`, then
  // clears the request and the active flag under the mutex a start request takes.
  void WorkerLoop(bool& pending, std::atomic<int32_t>& active, void (MBLayer1::*work)());
  void Transmit();
  // Echo option 0: reads what may still be the echo of the request, no further than the
  // request is long, and compares it byte by byte. Bytes that repeat the request are dropped as
  // its echo; the first byte that differs starts an answer, and what was read is kept for the
  // reception (`earlyCount_`). An echo is looked for in the echo time and while a begun echo's
  // bytes keep coming, also after the transmission (a converter may pass it on late). The
  // caller holds echoMutex_.
  void FollowEcho();
  void Receive();
  // Sleeps ms milliseconds; returns at once (false) when the layer stops.
  bool Pause(int ms);
  // Applies the UART error rule to the errors the port reports.
  void PollErrors();
  // Ends a failed CInit: closes the port, stores the code and reports it when messages are on.
  int OpenFailed(int32_t code, const std::string& reason);

  std::mutex workMutex_;
  std::condition_variable workCv_;
  bool transmitPending_ = false;
  int32_t sendMaskStart_ = 0;  // the mask of the running transmission
  int32_t sendMaskCount_ = 0;
  bool receivePending_ = false;
  // The echo of the last request under echo option 0, handed from the transmit thread to the
  // next reception: whether it may still come and until when (clock), how many of its bytes have
  // arrived (at the start of receiveBuffer), and how many bytes read there are an answer. The
  // reception may start while the transmission still follows the echo, so both threads touch
  // these (and read the port for them) only under echoMutex_.
  std::mutex echoMutex_;
  bool echoOpen_ = false;
  uint64_t echoUntil_ = 0;
  int echoHeld_ = 0;
  int earlyCount_ = 0;
  std::thread transmitThread;
  std::thread receiveThread;
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_MB_LAYER1_H_
