// The Data Encryption Standard (FIPS 46-3) on a single 64-bit block.
#ifndef MBUSCONTROL_ENGINE_DES_H_
#define MBUSCONTROL_ENGINE_DES_H_

#include <cstdint>

namespace mbus {

// Encrypts (mode not 0) or decrypts (mode 0) the eight bytes of block in place with the eight key
// bytes. Bytes are in the order of the standard: bit 1 is the most significant bit of byte 0.
// The parity bits of the key (the least significant bit of each byte) are ignored.
void DESCryptBlock(int mode, const uint8_t* key, uint8_t* block);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_DES_H_
