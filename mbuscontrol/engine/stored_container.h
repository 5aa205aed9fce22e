// The stored-telegram container: the extended frame in which the control logs a telegram that a
// device kept in its ring memory, and its unpacking into the stored telegram with its stored
// time. Also the block stepping of the ring memory.
#ifndef MBUSCONTROL_ENGINE_STORED_CONTAINER_H_
#define MBUSCONTROL_ENGINE_STORED_CONTAINER_H_

#include <cstdint>
#include <string>
#include <vector>

namespace mbus {

struct MBChannelLogEntry;

// Bytes a container adds around its record: 25 in front, "HYC", checksum and stop byte behind.
constexpr int kStoredContainerOverhead = 30;

// The block before `address` in the ring: page in the high byte (2..1Fh), block in the low 7
// bits; block 0 of a page follows block 7Fh of the page before, page 2 follows page 1Fh.
int32_t StoredBlockBefore(int32_t address);

// The container of one stored record (the telegram, four bytes of stored time, two of length).
std::vector<unsigned char> StoredContainer(const unsigned char* record, int length);

// "YYYYMMDDhhmm00" of a stored time (date and time type F, least significant byte first).
std::string StoredTimeStamp(uint32_t time);

// When `entry` holds a container with a valid inner long or extended frame, the entry becomes
// that frame with its result, C, A, CI, long-frame type and the stored time; a long frame of
// type 1 is decrypted first. Anything else leaves the entry as it is.
void UnpackStoredTelegram(MBChannelLogEntry& entry);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_STORED_CONTAINER_H_
