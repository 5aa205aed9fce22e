// Slave emulation: a program built on the engine can act as an M-Bus slave with it.
#ifndef MBUSCONTROL_ENGINE_MB_SLAVE_VALUES_H_
#define MBUSCONTROL_ENGINE_MB_SLAVE_VALUES_H_

#include <cstdint>
#include <vector>

#include "mbuscontrol/engine/port_settings.h"

namespace mbus {

// Longest RSP_UD a slave sends: a long frame of 252 data bytes after C, A and CI (L = FFh).
constexpr int kMaxSlaveAnswer = 261;

// The identity and data of one emulated meter. It decides whether a frame from a master
// addresses it (primary address, 254, or 253 after a selection by secondary address with
// wildcards, refined by fabrication number or customer numbers) and builds its RSP_UD answer.
// Not thread-safe: one caller at a time.
class MBSlaveValues {
 public:
  MBSlaveValues();
  virtual ~MBSlaveValues() = default;

  // Whether a frame addresses this slave (1) or not (0), with its effects on the slave. type 1 a
  // short frame (C, A); 2 a long frame whose CI is a command; 3 a long frame that may be a
  // selection, frame pointing at its first byte (68h) and len its length.
  int CheckAddress(int type, unsigned char C, unsigned char A, unsigned char CI,
                   const unsigned char* frame, int len);

  // Writes the RSP_UD into out (room for outSize bytes) and its length into *len; the access
  // number then counts up and the user-data part alternates. An answer that would not fit out,
  // or not a long frame, is not built: *len is 0 and nothing changes. The two first arguments
  // are not read.
  void PrepareRSPUD(unsigned char, unsigned char, unsigned char* out, int outSize, int* len);

  // Sets the data records and their layout: byte 0 the length of part 1 (from the start), byte 1
  // non-zero when a part 2 exists, byte 2 its length, byte 3 its offset. A layout that reaches
  // past the data is refused (0) and nothing changes; 1 when stored.
  int SetUserData(const std::vector<unsigned char>& data, uint32_t layout);

  int32_t selectState;    // 0 no, 1 by secondary address, 2 with fabrication number, 3 customer
  int32_t sendFirstPart;  // the next answer carries part 1 of the user data
  uint8_t primaryAddress;
  uint8_t selectionCI;    // CI of a selection; bit 2 set: highest byte first
  uint8_t responseC;      // C field of the answer
  uint8_t responseCI;     // CI field of the answer
  uint32_t ident;         // eight BCD digits
  uint32_t manufacturer;  // the three-letter code as 16 bits
  char manufacturerText[4];
  int32_t version;
  int32_t medium;
  char mediumText[32];
  int32_t accessNumber;                 // counts the answers; the low byte is sent
  int32_t status;                       // low byte sent
  uint32_t signature;                   // low two bytes sent
  char customerLocation[16];            // twelve decimal digits
  char customer[16];                    // twelve decimal digits
  char fabricationNumber[12];           // eight decimal digits
  std::vector<unsigned char> userData;  // the data records appended to every answer
  uint32_t userDataLayout;
  MBPortSettings portSettings;  // the slave's line settings
  int32_t requestedBaud;        // rate asked for by the master's last baud-rate command

 private:
  // 1 when a SND_UD-class frame to A addresses this slave; applies the command CI.
  int CheckCommand(unsigned char C, unsigned char A, unsigned char CI);
  // Compares the selection frame with the identity; sets selectState.
  int CheckSelection(const unsigned char* frame, int len);
  // The user-data part of the next answer: offset and length in userData; false when the layout
  // reaches past the data.
  bool NextPart(int& offset, int& length) const;
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_MB_SLAVE_VALUES_H_
