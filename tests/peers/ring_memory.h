#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peers/peer_device.h"

namespace peers {

// What the ring-memory device does wrong with its coming block answers; each count is used up
// one answer at a time.
struct RingMemoryFaults {
  int silentBlocks = 0;  // no answer to a block request
  int shortBlocks = 0;   // a well-formed block answer of 256 bytes instead of 512
};

// An M-Bus device (manufacturer bytes 24h 23h, medium 0Eh) that keeps the telegrams it received
// in a ring memory of 512-byte blocks: pages 2..1Fh of 128 blocks each, page 1Fh block 7Fh
// followed by page 2 block 0. A record is the telegram, four bytes of stored time (type F) and
// two bytes of record length, least significant byte first; records are written one after the
// other and may cross block borders. Erased memory reads FFh.
//
// On the line it answers E5h to the start record (SND_UD CI 51h), an RSP_UD with the newest
// block (FDh 21h) and the limit of stored telegrams to give (FDh 2Fh) to REQ_UD2, and the
// 536-byte extended frame of a block to an application reset with subcode B0h and the block
// address; other frames to its address get E5h.
class RingMemoryDevice : public PeerDevice {
 public:
  explicit RingMemoryDevice(unsigned char address);

  void Receive(std::string_view bytes, PeerClock::time_point now, Sink& sink) override;
  void LineDropped() override;

  // Where the next record is written: block address and byte within the block.
  void SetWritePosition(int32_t blockAddress, int offset);
  // Writes a record of `telegram` stored at `time` at the write position; returns the record.
  std::vector<unsigned char> Store(const std::vector<unsigned char>& telegram, uint32_t time);
  // Writes raw bytes at the write position (a broken record, say).
  void WriteRaw(const std::vector<unsigned char>& bytes);
  // The limit the REQ_UD2 answer names; a negative limit leaves its record out.
  void SetLimit(int limit);
  void SetFaults(const RingMemoryFaults& faults);
  // The block addresses asked for so far, in order.
  std::vector<int32_t> BlocksRequested();

 private:
  void Answer(const std::string& frame, Sink& sink);
  std::string InfoAnswer() const;
  std::string BlockAnswer(int32_t blockAddress, int dataBytes) const;
  // Writes one byte at the write position and moves it on (caller holds mutex_).
  void Put(unsigned char byte);

  std::mutex mutex_;
  unsigned char address_;
  std::map<int32_t, std::array<unsigned char, 512>> blocks_;  // by linear block index
  int64_t write_ = 0;   // linear byte position of the next record
  int64_t newest_ = 0;  // linear byte position of the last byte written
  int limit_ = 0;
  RingMemoryFaults faults_;
  std::string buffer_;
  std::vector<int32_t> requested_;
};

// The stored time (date and time type F) of a date and time.
uint32_t StoredTime(int year, int month, int day, int hour, int minute);

}  // namespace peers
