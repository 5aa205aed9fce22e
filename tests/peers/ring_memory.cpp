/*
 * Simulates an M-Bus ring-memory device. Records go byte by byte through Put into 512-byte blocks,
 * each created on first write and reading FFh until written. Receive cuts short (10h) and long
 * (68h) frames out of the arriving bytes and hands each to Answer. Answer replies through the sink
 * after 20 ms with E5h, with the newest-position frame from InfoAnswer, or with a block frame from
 * BlockAnswer, all built from the same blocks, write position and limit. Every public method takes
 * mutex_, so a test can store records and set faults while the server thread answers.
 */
#include "tests/peers/ring_memory.h"

#include <chrono>

namespace peers {

namespace {

constexpr int kBlockBytes = 512;
// 3840 blocks, so the ring holds 1,966,080 bytes before the write position wraps.
constexpr int kBlocks = 30 * 128;  // pages 2..1Fh
constexpr int64_t kRingBytes = static_cast<int64_t>(kBlocks) * kBlockBytes;

// Turns a linear index into a page-and-block address: index 129 is page 3 block 1, 0301h, and
// IndexOfAddress turns 0301h back into 129.
int32_t AddressOfIndex(int index) { return (index / 128 + 2) << 8 | index % 128; }
int IndexOfAddress(int32_t address) { return ((address >> 8) - 2) * 128 + (address & 0x7F); }

// Byte sum modulo 256, used as the frame checksum.
unsigned char Sum(const std::string& s, size_t from, size_t to) {
  unsigned char sum = 0;
  for (size_t i = from; i < to; ++i) sum = static_cast<unsigned char>(sum + s[i]);
  return sum;
}

// The 12-byte header of the device's answers.
std::string Header() { return std::string("\x78\x56\x34\x12\x24\x23\x90\x0E\x01\x00\x00\x00", 12); }

// Least significant byte first.
void AppendInt32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
}

}  // namespace

// Packs the minute from bit 0, the hour from bit 8 and the day from bit 16, then the year's low
// three bits at bits 21-23, the month from bit 24 and the rest of the year from bit 28. For 2024,
// y is 24, so bits 21-23 hold 0 and bit 28 on holds 3.
uint32_t StoredTime(int year, int month, int day, int hour, int minute) {
  const auto y = static_cast<uint32_t>(year % 100);
  return static_cast<uint32_t>(minute) | static_cast<uint32_t>(hour) << 8 |
         static_cast<uint32_t>(day) << 16 | (y & 7) << 21 | static_cast<uint32_t>(month) << 24 |
         (y >> 3) << 28;
}

RingMemoryDevice::RingMemoryDevice(unsigned char address) : address_(address) {}

void RingMemoryDevice::SetWritePosition(int32_t blockAddress, int offset) {
  std::lock_guard<std::mutex> lock(mutex_);
  write_ = static_cast<int64_t>(IndexOfAddress(blockAddress)) * kBlockBytes + offset;
}

// A new block is filled with FFh first, so its unwritten bytes read as erased. write_ wraps modulo
// kRingBytes, so page 2 block 0 follows page 1Fh block 7Fh.
void RingMemoryDevice::Put(unsigned char byte) {
  const int index = static_cast<int>(write_ / kBlockBytes);
  auto found = blocks_.find(index);
  if (found == blocks_.end()) {
    found = blocks_.emplace(index, std::array<unsigned char, kBlockBytes>{}).first;
    found->second.fill(0xFF);
  }
  found->second[static_cast<size_t>(write_ % kBlockBytes)] = byte;
  newest_ = write_;
  write_ = (write_ + 1) % kRingBytes;
}

std::vector<unsigned char> RingMemoryDevice::Store(const std::vector<unsigned char>& telegram,
                                                   uint32_t time) {
  std::vector<unsigned char> record = telegram;
  for (int i = 0; i < 4; ++i) record.push_back(static_cast<unsigned char>(time >> (8 * i)));
  // The length counts the whole record, its own two bytes included: a 10-byte telegram makes a
  // 16-byte record with length bytes 10h 00h.
  const size_t length = record.size() + 2;
  record.push_back(static_cast<unsigned char>(length & 0xFF));
  record.push_back(static_cast<unsigned char>(length >> 8));
  // WriteRaw takes the lock, so Store holds none itself.
  WriteRaw(record);
  return record;
}

void RingMemoryDevice::WriteRaw(const std::vector<unsigned char>& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (unsigned char b : bytes) Put(b);
}

void RingMemoryDevice::SetLimit(int limit) {
  std::lock_guard<std::mutex> lock(mutex_);
  limit_ = limit;
}

void RingMemoryDevice::SetFaults(const RingMemoryFaults& faults) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_ = faults;
}

std::vector<int32_t> RingMemoryDevice::BlocksRequested() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requested_;
}

void RingMemoryDevice::LineDropped() {
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_.clear();
}

std::string RingMemoryDevice::InfoAnswer() const {
  const int index = static_cast<int>(newest_ / kBlockBytes);
  const int32_t address = AddressOfIndex(index);
  std::string body = std::string("\x08", 1) + static_cast<char>(address_) + '\x72' + Header();
  body += std::string("\x04\xFD\x21", 3);
  // Encodes the page in bits 16 and up, the block within the page in bits 9-15 and the byte in
  // bits 0-8. For example, newest_ = 129*512+5 gives 30205h.
  AppendInt32(body, static_cast<uint32_t>((address >> 8) << 16 | (address & 0x7F) << 9 |
                                          newest_ % kBlockBytes));
  if (limit_ >= 0) {
    body += std::string("\x04\xFD\x2F", 3);
    AppendInt32(body, static_cast<uint32_t>(limit_));
  }
  std::string frame = "\x68";
  // The body is at most 29 bytes, so one length byte holds it.
  frame += static_cast<char>(body.size());
  frame += static_cast<char>(body.size());
  frame += '\x68';
  frame += body;
  frame += static_cast<char>(Sum(body, 0, body.size()));
  frame += '\x16';
  return frame;
}

std::string RingMemoryDevice::BlockAnswer(int32_t blockAddress, int dataBytes) const {
  std::string body = std::string("\x08", 1) + static_cast<char>(address_) + '\x72' + Header();
  body += '\x0F';
  // A block never written answers FFh throughout; a short answer carries only the block's first
  // 256 bytes.
  const auto found = blocks_.find(IndexOfAddress(blockAddress));
  for (int i = 0; i < dataBytes; ++i) {
    body +=
        static_cast<char>(found == blocks_.end() ? 0xFF : found->second[static_cast<size_t>(i)]);
  }
  // The body is 16 bytes plus the data, 528 for a full block; with six start bytes and two end
  // bytes that makes the 536-byte frame.
  const auto L = static_cast<char>(body.size() & 0xFF);
  const auto H = static_cast<char>(body.size() >> 8);
  std::string frame = {'\xD8', L, H, L, H, '\xD8'};
  frame += body;
  frame += static_cast<char>(Sum(body, 0, body.size()));
  frame += '\x16';
  return frame;
}

void RingMemoryDevice::Answer(const std::string& frame, Sink& sink) {
  using std::chrono::milliseconds;
  // A short frame is laid out as 10h C A, and a long one as 68h L L 68h C A CI.
  const auto c = static_cast<unsigned char>(frame[0] == '\x10' ? frame[1] : frame[4]);
  const auto a = static_cast<unsigned char>(frame[0] == '\x10' ? frame[2] : frame[5]);
  if (a != address_) return;
  const std::string e5 = "\xE5";
  if (frame[0] == '\x10') {
    // Masking with 4Fh clears the FCB and FCV bits, so both 5Bh and 7Bh match.
    if ((c & 0x4F) == 0x4B) {
      sink.Send(milliseconds(20), InfoAnswer());
    } else {
      sink.Send(milliseconds(20), e5);
    }
    return;
  }
  const auto ci = static_cast<unsigned char>(frame[6]);
  if (ci == 0x50 && frame.size() >= 11 && static_cast<unsigned char>(frame[7]) == 0xB0) {
    // Block address, high byte first.
    const int32_t block =
        static_cast<unsigned char>(frame[8]) << 8 | static_cast<unsigned char>(frame[9]);
    // Recorded before the faults are applied, so a request left unanswered still appears in
    // BlocksRequested.
    requested_.push_back(block);
    // Silent faults are used up before short ones.
    if (faults_.silentBlocks > 0) {
      --faults_.silentBlocks;
      return;
    }
    int bytes = kBlockBytes;
    if (faults_.shortBlocks > 0) {
      --faults_.shortBlocks;
      bytes = 256;
    }
    sink.Send(milliseconds(20), BlockAnswer(block, bytes));
    return;
  }
  sink.Send(milliseconds(20), e5);
}

void RingMemoryDevice::Receive(std::string_view bytes, PeerClock::time_point, Sink& sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_.append(bytes);
  for (;;) {
    while (!buffer_.empty() && buffer_[0] != '\x10' && buffer_[0] != '\x68') buffer_.erase(0, 1);
    if (buffer_.empty()) return;
    size_t size = 5;
    if (buffer_[0] == '\x68') {
      if (buffer_.size() < 2) return;
      // The frame length is L plus 6: start, L, L, start, checksum and stop.
      size = static_cast<unsigned char>(buffer_[1]) + 6u;
    }
    // An incomplete frame stays in buffer_ for the next bytes, or until LineDropped clears it.
    if (buffer_.size() < size) return;
    const std::string frame = buffer_.substr(0, size);
    buffer_.erase(0, size);
    Answer(frame, sink);
  }
}

}  // namespace peers
