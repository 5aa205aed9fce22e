// Decryption of wireless meter telegrams that radio converters forward as M-Bus long frames.
//
// Both check-and-decrypt routines work in place on a received long frame: buffer holds count
// bytes (b0 = 68h) in room for capacity bytes. A frame that does not qualify, or that is shorter
// than what the routine would read, is left untouched. The MBLayer2 members of the same names
// (no arguments) run them on layer 1's receiveBuffer and receivedCount, DES first, then PRIOS;
// the stored-telegram readout runs them on inner frames. They read the keys of options.h.
#ifndef MBUSCONTROL_ENGINE_WIRELESS_DECRYPT_H_
#define MBUSCONTROL_ENGINE_WIRELESS_DECRYPT_H_

#include <cstdint>

namespace mbus {

// Turns a 54-byte frame (L 30h) with a manufacturer block marked by (b19 AND 0Fh) = 0Fh into a
// plain 53-byte long frame: the 32 bytes b20..b51 are DES-CBC decrypted with MBusDESKey (version
// byte 41h, 54h or 91h) or descrambled (any other version). Nothing happens while MBusDESKey is
// eight bytes FFh.
void DESCheckAndDecryptRadioTelegram(unsigned char* buffer, int capacity, int32_t& count);

// Turns a frame carrying a "PRIOS100" block into a plain long frame: decrypts it with the PRIOS
// key stream (built-in key, or user key over it when MBusPRPasswordOption is 2) and re-encodes
// the payload as standard data records; sets a new count. Nothing happens while
// MBusPRPasswordOption is 0. The rebuilt frame may be longer than the received one (up to 77
// bytes); a capacity below that refuses the frame.
void PRIOSCheckAndDecryptRadioTelegram(unsigned char* buffer, int capacity, int32_t& count);

// Descrambles 32 bytes in place with the keyless XOR sequence of the radio converters; the first
// two bytes always become 02h 6Ch (the header of a date record).
void DescrambleRadioData(unsigned char* data);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_WIRELESS_DECRYPT_H_
