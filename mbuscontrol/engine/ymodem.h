// YMODEM as the control speaks it with a central unit: the block layout, its CRC, the receive
// codes of the block store (MBLayer2::YMODEMStoreAndTestBlock) and the rule that turns the file
// name a peer announces in block 0 into a name inside the target folder.
//
// A block is the lead byte (SOH for 128 data bytes, STX for 1024), the block number modulo 256,
// its complement, the data and the CRC-16 of the data, high byte first.
#ifndef MBUSCONTROL_ENGINE_YMODEM_H_
#define MBUSCONTROL_ENGINE_YMODEM_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace mbus {

constexpr unsigned char kYmodemSoh = 0x01;
constexpr unsigned char kYmodemStx = 0x02;
constexpr unsigned char kYmodemEot = 0x04;
constexpr unsigned char kYmodemAck = 0x06;
constexpr unsigned char kYmodemNak = 0x15;
constexpr unsigned char kYmodemCan = 0x18;
constexpr unsigned char kYmodemC = 0x43;
constexpr unsigned char kYmodemPad = 0x1A;

// Whole blocks of 128 and 1024 data bytes.
constexpr int kYmodemShortBlock = 133;
constexpr int kYmodemLongBlock = 1029;
// A memory image is stored up to this position; later blocks are acknowledged and dropped.
constexpr int32_t kYmodemImageLimit = 0x40800;
// The buffer of a memory download (the limit and one long block).
constexpr int32_t kYmodemImageBufferSize = 0x41000;

// Receive codes of the block store.
constexpr int kYmodemStartSignal = 10;  // 13h: the central unit starts sending
constexpr int kYmodemShortStored = 11;  // good 128-byte block
constexpr int kYmodemLongStored = 12;   // good 1024-byte block
constexpr int kYmodemEndOfFile = 13;    // EOT
constexpr int kYmodemCancel = 14;       // CAN
constexpr int kYmodemBad = 15;          // bad block or unexpected answer
constexpr int kYmodemAckReceived = 16;  // ACK
constexpr int kYmodemNakReceived = 17;  // NAK
constexpr int kYmodemReady = 18;        // "C"
constexpr int kYmodemAckReady = 19;     // ACK and "C"

// CRC-16 with polynomial 1021h, initial value 0, no final XOR ("123456789" gives 31C3h).
uint16_t YmodemCrc16(const unsigned char* data, size_t n);

// Writes a whole block of `size` data bytes (128 or 1024) to `out`: `count` bytes of `data`
// (at most `size`), the rest filled with `fill`. `out` holds size + 5 bytes.
void BuildYmodemBlock(unsigned char number, const unsigned char* data, int count, int size,
                      unsigned char fill, unsigned char* out);

// The name under which a file announced as `announced` is created in the target folder: the
// part after the last "/" or "\", control characters as "_", at most 255 bytes. Empty when
// nothing usable is left (an empty name, "." or "..").
std::string YmodemTargetName(const std::string& announced);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_YMODEM_H_
