// The state of a channel's stored-telegram readout: the walk backwards through a device's ring
// memory, block by block.
#ifndef MBUSCONTROL_ENGINE_STORED_WALK_H_
#define MBUSCONTROL_ENGINE_STORED_WALK_H_

#include <cstdint>
#include <vector>

namespace mbus {

// Size of a memory block of the device.
constexpr int kStoredBlockSize = 512;

// Plain data, under MBusLockLog. `buffer` holds the block just read in bytes 0-511 and, above
// them, what the walk has not consumed of the newer blocks (the end of a record reaching across
// one or two block borders); it is empty while no readout runs.
struct MBStoredWalk {
  std::vector<unsigned char> buffer;
  int32_t position = 0;      // byte of the buffer the walk stands on (a record's last byte)
  int32_t errorCount = 0;    // bad block answers so far
  bool firstBlock = true;    // no block read yet: the walk starts below the erased space
  int32_t lastNumber = -1;   // stored-telegram number of the last record
  int32_t distinct = 0;      // distinct stored-telegram numbers met so far
  int32_t limit = 255;       // how many distinct stored telegrams to log; 0 all
  int32_t blockAddress = 0;  // page in the high byte, block in the low 7 bits
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_STORED_WALK_H_
