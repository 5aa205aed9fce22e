// The stored-telegram readout of a channel: job 329 asks a ring-memory device (manufacturer
// bytes 24h 23h, medium 0Eh) where its newest stored telegram lies and how many to give, then
// the listen states 400 to 402 read its memory block by block from the newest backwards and log
// every stored telegram with the time the device stored it. The readout always ends with job
// result 4; the log holds what it found.
#ifndef MBUSCONTROL_ENGINE_STORED_TELEGRAMS_H_
#define MBUSCONTROL_ENGINE_STORED_TELEGRAMS_H_

#include <cstdint>

#include "mbuscontrol/engine/channel_handlers.h"

namespace mbus {

class MBChannel;

// Registers job 329, the listen states 400 to 402 and the unpacking of logged containers.
void AddStoredTelegramSteps(MBChannelHandlerTable& table);

// Sends the start record (VIFE 20h with value 0) to the device at `address` and hands listen
// state 400 to the listen thread; no log entry. Clears layer 1's pass-through flag. Nothing
// happens without a listen thread.
void StartStoredReadout(MBChannel& channel, int32_t address);

// Reads the answer to REQ_UD2: *blockAddress from the FDh 21h record (kept when there is none),
// *limit from the FDh 2Fh record (255 when there is none). Takes MBusLockTelegram; the caller
// holds MBusLockLog.
void ReadStoreInfo(const unsigned char* answer, int32_t length, int32_t* limit,
                   int32_t* blockAddress);

// Walks one block answer of the readout of `channel`, logging the stored telegrams it holds, and
// leaves the block to read next in *blockAddress. 1 when the readout goes on, 0 when it stops.
// The caller holds MBusLockLog.
int32_t ExtractStoredTelegrams(MBChannel& channel, const unsigned char* answer, int32_t length,
                               int32_t limit, int32_t* blockAddress);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_STORED_TELEGRAMS_H_
