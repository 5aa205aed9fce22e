// Slave emulation: addressing, selection and the RSP_UD answer.
#include "mbuscontrol/engine/mb_slave_values.h"

#include <cstring>

namespace mbus {

namespace {

// A frame byte matches an own byte; an F nibble in the frame matches any nibble.
bool WildMatch(unsigned char frameByte, unsigned char own) {
  // Where the frame has an F nibble, the own nibble is forced to F, so that nibble matches
  // anything: frame 1Fh matches own 12h.
  if ((frameByte & 0x0F) == 0x0F) own |= 0x0F;
  if ((frameByte & 0xF0) == 0xF0) own |= 0xF0;
  return frameByte == own;
}

// The n lowest bytes of value, lowest first unless highFirst.
void ValueBytes(uint32_t value, int n, bool highFirst, unsigned char* out) {
  for (int i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(value >> (8 * i));
    // 12345678h with n 4 gives 78 56 34 12, or 12 34 56 78 when highFirst.
    out[highFirst ? n - 1 - i : i] = b;
  }
}

// A decimal digit text as BCD bytes (the last two digits form the lowest byte), lowest byte first
// unless highFirst. Missing leading digits count as 0.
void BcdBytes(const char* digits, int n, bool highFirst, unsigned char* out) {
  // At most 2n characters are read, so a longer text contributes only its first 2n.
  const int count = static_cast<int>(strnlen(digits, static_cast<size_t>(2 * n)));
  for (int i = 0; i < n; ++i) {
    auto digit = [&](int fromEnd) {
      const int at = count - 1 - fromEnd;
      return at >= 0 ? static_cast<unsigned char>((digits[at] - '0') & 0x0F) : 0;
    };
    // Byte i packs digit 2i from the end into the low nibble and digit 2i+1 into the high nibble:
    // "123" with n 2 gives 23 01.
    const unsigned char b = static_cast<unsigned char>(digit(2 * i) | (digit(2 * i + 1) << 4));
    out[highFirst ? n - 1 - i : i] = b;
  }
}

bool BytesMatch(const unsigned char* frame, const unsigned char* own, int n) {
  for (int i = 0; i < n; ++i) {
    if (!WildMatch(frame[i], own[i])) return false;
  }
  return true;
}

// Bits 4 and 5 (FCB, FCV) are masked off, so 43h, 53h, 63h and 73h all count.
bool IsSndUd(unsigned char C) { return (C & 0xCF) == 0x43; }

}  // namespace

MBSlaveValues::MBSlaveValues()
    : selectState(0),
      sendFirstPart(1),
      primaryAddress(0),
      selectionCI(0x52),
      responseC(0x08),
      responseCI(0x72),
      ident(0x12345678),
      manufacturer(0x2EB6),
      manufacturerText("KUV"),
      version(1),
      medium(0x0E),
      mediumText("Bus/System"),
      accessNumber(0),
      status(0),
      signature(0),
      customerLocation("123456789012"),
      customer("777777777777"),
      fabricationNumber("12345678"),
      userDataLayout(0),
      portSettings{1, 300, 8, 1, 1, 0, 0, 330, 50, 4, 2, 11, 3, 1, 0},
      requestedBaud(0) {}

int MBSlaveValues::SetUserData(const std::vector<unsigned char>& data, uint32_t layout) {
  // Example: layout 0A060110h gives part 1 as 16 bytes from the start and part 2 as 6 bytes at
  // offset 10, so data needs at least 16 bytes.
  const uint32_t part1 = layout & 0xFF;
  const bool hasPart2 = ((layout >> 8) & 0xFF) != 0;
  const uint32_t part2 = (layout >> 16) & 0xFF;
  const uint32_t offset2 = (layout >> 24) & 0xFF;
  if (part1 > data.size()) return 0;
  if (hasPart2 && offset2 + part2 > data.size()) return 0;
  userData = data;
  userDataLayout = layout;
  return 1;
}

bool MBSlaveValues::NextPart(int& offset, int& length) const {
  const bool hasPart2 = ((userDataLayout >> 8) & 0xFF) != 0;
  // The bound is checked again here because userData and userDataLayout are public fields.
  if (!sendFirstPart && hasPart2) {
    offset = static_cast<int>((userDataLayout >> 24) & 0xFF);
    length = static_cast<int>((userDataLayout >> 16) & 0xFF);
  } else {
    offset = 0;
    length = static_cast<int>(userDataLayout & 0xFF);
  }
  return static_cast<size_t>(offset + length) <= userData.size();
}

int MBSlaveValues::CheckCommand(unsigned char C, unsigned char A, unsigned char CI) {
  if (!IsSndUd(C)) return 0;
  const bool addressed = (A == 253 && selectState != 0) || A == primaryAddress || A == 254;
  if (!addressed) return 0;
  // CI 50h restarts the answer sequence at part 1 and access number 0. CI B8h..BFh stores the rate
  // at index CI-B8h, so BAh gives 1200. Any other CI is accepted without effect.
  if (CI == 0x50) {
    sendFirstPart = 1;
    accessNumber = 0;
  } else if (CI >= 0xB8 && CI <= 0xBF) {
    static const int32_t kRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
    requestedBaud = kRates[CI - 0xB8];
  }
  return 1;
}

int MBSlaveValues::CheckAddress(int type, unsigned char C, unsigned char A, unsigned char CI,
                                const unsigned char* frame, int len) {
  if (type == 1) {
    // C 4Bh with bits 4 and 5 masked (for example 5Bh or 7Bh) is accepted on the same addresses as
    // a command and changes nothing.
    if ((C & 0xCF) == 0x4B) {
      return (A == 253 && selectState != 0) || A == primaryAddress || A == 254;
    }
    if (C != 0x40) return 0;
    if (A == primaryAddress || A == 254 || A == 255) {
      sendFirstPart = 1;
      accessNumber = 0;
    }
    // 253 deselects. The reset applies, and the frame counts as addressed, only if a selection was
    // active. 255 resets but gets no answer.
    if (A == 253) {
      const int wasSelected = selectState != 0;
      if (wasSelected) {
        sendFirstPart = 1;
        accessNumber = 0;
      }
      selectState = 0;
      return wasSelected;
    }
    return A != 255 && (A == 254 || A == primaryAddress);
  }
  if (type == 2) return CheckCommand(C, A, CI);
  if (type != 3 || !IsSndUd(C)) return 0;
  const int result = CheckCommand(C, A, CI);
  // A frame that is not a selection (another CI, not address 253, or shorter than the 17 bytes of
  // the identity plus checksum and stop byte) keeps the command result.
  if (CI != selectionCI || A != 253 || len < 17 || frame == nullptr) return result;
  return CheckSelection(frame, len);
}

int MBSlaveValues::CheckSelection(const unsigned char* f, int len) {
  const bool highFirst = (selectionCI & 0x04) != 0;
  unsigned char own[6];
  // The slave is marked selected first and cleared on the first mismatch, so a failed selection
  // also deselects a slave that was selected earlier.
  selectState = 1;
  auto mismatch = [this] {
    selectState = 0;
    return 0;
  };
  // The identity sits at fixed offsets after 68 L L 68 C A CI: ident at bytes 7..10, manufacturer
  // at 11..12, version at 13, medium at 14.
  ValueBytes(ident, 4, highFirst, own);
  if (!BytesMatch(f + 7, own, 4)) return mismatch();
  ValueBytes(manufacturer, 2, highFirst, own);
  if (!BytesMatch(f + 11, own, 2)) return mismatch();
  own[0] = static_cast<unsigned char>(version);
  own[1] = static_cast<unsigned char>(medium);
  if (!BytesMatch(f + 13, own, 2)) return mismatch();

  // A fabrication-number record (0Ch 78h) needs 23 bytes: 17, plus 4 data bytes, plus checksum and
  // stop byte. A match refines the state to 2.
  if (len >= 23 && f[15] == 0x0C && f[16] == 0x78) {
    BcdBytes(fabricationNumber, 4, highFirst, own);
    if (!BytesMatch(f + 17, own, 4)) return mismatch();
    selectState = 2;
    return 1;
  }
  // A matching customer record sets state 3. Any other record leaves state 1, and the selection
  // still succeeds.
  if (len >= 26 && f[15] == 0x06 && f[16] == 0xFD && (f[17] == 0x10 || f[17] == 0x11)) {
    const bool locationFirst = f[17] == 0x10;
    const char* first = locationFirst ? customerLocation : customer;
    const char* second = locationFirst ? customer : customerLocation;
    BcdBytes(first, 6, highFirst, own);
    if (!BytesMatch(f + 18, own, 6)) return mismatch();
    selectState = 3;
    const unsigned char secondVife = locationFirst ? 0x11 : 0x10;
    if (len >= 35 && f[24] == 0x06 && f[25] == 0xFD && f[26] == secondVife) {
      BcdBytes(second, 6, highFirst, own);
      if (!BytesMatch(f + 27, own, 6)) return mismatch();
    }
  }
  return 1;
}

void MBSlaveValues::PrepareRSPUD(unsigned char, unsigned char, unsigned char* out, int outSize,
                                 int* len) {
  *len = 0;
  int partOffset = 0;
  int partLength = 0;
  // A layout that reaches past userData gives no answer, with *len already 0.
  if (!NextPart(partOffset, partLength)) return;
  const bool highFirst = (selectionCI & 0x04) != 0;
  // Header identity is lowest byte first only for selection CI 51h or 52h, while the extended
  // records follow bit 2 instead.
  const bool headerLowFirst = selectionCI == 0x51 || selectionCI == 0x52;
  unsigned char frame[7 + 12 + 18 + 255 + 2];
  int n = 0;
  frame[n++] = 0x68;
  frame[n++] = 0;
  frame[n++] = 0;
  frame[n++] = 0x68;
  frame[n++] = responseC;
  frame[n++] = primaryAddress;
  frame[n++] = responseCI;
  ValueBytes(ident, 4, !headerLowFirst, frame + n);
  n += 4;
  ValueBytes(manufacturer, 2, !headerLowFirst, frame + n);
  n += 2;
  frame[n++] = static_cast<unsigned char>(version);
  frame[n++] = static_cast<unsigned char>(medium);
  frame[n++] = static_cast<unsigned char>(accessNumber);
  frame[n++] = static_cast<unsigned char>(status);
  ValueBytes(signature, 2, false, frame + n);
  n += 2;
  if (selectState == 2) {
    frame[n++] = 0x0C;
    frame[n++] = 0x78;
    BcdBytes(fabricationNumber, 4, highFirst, frame + n);
    n += 4;
  } else if (selectState == 3) {
    for (int k = 0; k < 2; ++k) {
      frame[n++] = 0x0E;
      frame[n++] = 0xFD;
      frame[n++] = k == 0 ? 0x10 : 0x11;
      BcdBytes(k == 0 ? customerLocation : customer, 6, highFirst, frame + n);
      n += 6;
    }
  }
  // The length is checked before the copy, so nothing changes on refusal. At 261 bytes, L reaches
  // FFh.
  const int total = n + partLength + 2;
  if (total > kMaxSlaveAnswer || total > outSize) return;
  if (partLength > 0) std::memcpy(frame + n, userData.data() + partOffset, partLength);
  n += partLength;
  unsigned char cs = 0;
  // The checksum is the sum of C (index 4) through the last data byte, modulo 256.
  for (int i = 4; i < n; ++i) cs = static_cast<unsigned char>(cs + frame[i]);
  frame[n++] = cs;
  frame[n++] = 0x16;
  // L counts C through the data. For example, 21 bytes without records or data give L 0Fh.
  frame[1] = frame[2] = static_cast<unsigned char>(n - 6);
  std::memcpy(out, frame, static_cast<size_t>(n));
  *len = n;
  // The part toggles even when there is no part 2. Only the access number's low byte is sent.
  sendFirstPart = sendFirstPart ? 0 : 1;
  ++accessNumber;
}

}  // namespace mbus
