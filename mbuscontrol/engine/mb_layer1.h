// Layer 1 of the M-Bus engine: the buffers and hand-over flags of one serial port.
//
// Layer 2 (MBLayer2) builds frames into `sendBuffer` and classifies what arrives in
// `receiveBuffer`. The port, its timing and the two worker threads that move the bytes are not
// part of this object yet; until they are, a reception is placed into `receiveBuffer` by the
// caller (as the interpret members of the control do) and `receivedCount` says how many bytes it
// holds.
#ifndef MBUSCONTROL_ENGINE_MB_LAYER1_H_
#define MBUSCONTROL_ENGINE_MB_LAYER1_H_

#include <cstdint>

namespace mbus {

// Size of each of the two byte buffers of layer 1.
constexpr int kMBL1BufferSize = 6144;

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

// One serial layer. Public fields, no base class; the destructor is its only virtual operation.
// The caller writes `sendBuffer`/`sendByteNum` only while `transmitActive` is 0 and reads
// `receiveBuffer` and the counts only while `receiveActive` is 0.
class MBLayer1 {
 public:
  MBLayer1();
  virtual ~MBLayer1();
  MBLayer1(const MBLayer1&) = delete;
  MBLayer1& operator=(const MBLayer1&) = delete;

  // Starts a reception: 0 while one is active; otherwise both counts become 0. Returns 1 when
  // the reception was started, 0 when refused (always 0 while no port is open).
  int ReceiveBufferContent();

  int32_t slotNumber;  // entry in the slot table; 130 = no slot
  unsigned char sendBuffer[kMBL1BufferSize];
  int32_t sendByteNum;     // bytes of the next (or last) transmission
  int32_t transmitActive;  // 1 while a transmission runs
  unsigned char receiveBuffer[kMBL1BufferSize];
  // -1 after a transmission was started and no reception yet; 0 when a reception was started
  // or classified; otherwise the number of bytes received.
  int32_t receivedCount;
  int32_t lastReceivedCount;     // byte count of the last reception; kept by classification
  int32_t receiveActive;         // 1 while a reception runs
  uint16_t errorFlags;           // kMBL1Error... bits
  int32_t discardNextReception;  // the next reception is treated as empty, once
  int32_t ymodemMode;            // received bytes are YMODEM answers and blocks
  int32_t textMode;              // received bytes are text answers of a modem or script
  int32_t echoOption;            // 0 none, 1 whole request echoed, 2 tail of the request echoed
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_MB_LAYER1_H_
