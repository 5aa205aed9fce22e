/*
 * Simulates a central unit's service protocol for tests. Receive appends bytes to a buffer under a
 * mutex and hands them to the handler of the current mode. Command mode parses open and ESC ESC
 * ESC commands, records them and answers; an acknowledgement can switch to an armed YMODEM upload
 * or record download. The sending mode is a YMODEM sender driven by C, ACK and NAK, with one-shot
 * faults and optional pacing. Pass-through frames go to the MBusLine with their answers wrapped by
 * EnvelopeSink.
 */
#include "tests/peers/central_unit.h"

namespace peers {

namespace {

using std::chrono::milliseconds;

constexpr char kEsc = '\x1B';
constexpr char kSoh = '\x01';
constexpr char kStx = '\x02';
constexpr char kEot = '\x04';
constexpr char kAck = '\x06';
constexpr char kNak = '\x15';
constexpr char kCan = '\x18';
// Delay before ordinary replies; paced blocks and the 600 ms starts of upload and record download
// use their own delays.
constexpr milliseconds kReplyDelay{20};

// Reads a byte as unsigned so it compares correctly with values above 7Fh.
unsigned char Byte(const std::string& bytes, size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

// A YMODEM block of `data` (at most `size` bytes, the rest `fill`).
std::string Block(int number, const std::string& data, size_t size, char fill, bool badCrc) {
  // The data is cut to `size` bytes, then padded with `fill` to exactly `size`.
  std::string payload = data.substr(0, size);
  payload.resize(size, fill);
  unsigned crc = YmodemCheck(payload);
  // Flipping the lowest bit is enough to make the receiver's check fail.
  if (badCrc) crc ^= 1;
  std::string block;
  block += size == 128 ? kSoh : kStx;
  block += static_cast<char>(number & 0xFF);
  // The number and its complement always add up to 255; receivers check this pair.
  block += static_cast<char>(255 - (number & 0xFF));
  block += payload;
  // CRC high byte first.
  block += static_cast<char>((crc >> 8) & 0xFF);
  block += static_cast<char>(crc & 0xFF);
  return block;
}

// Wraps every answer of the slaves behind the unit in the unit's envelope.
class EnvelopeSink : public Sink {
 public:
  // Holds the outer sink by reference, so it must not outlive the call that builds it.
  EnvelopeSink(Sink& line, CentralEnvelope envelope) : line_(line), envelope_(envelope) {}
  void Send(milliseconds delay, std::string bytes) override {
    // The answer's size as one byte, used by the two length envelopes.
    const char length = static_cast<char>(bytes.size());
    switch (envelope_) {
      case CentralEnvelope::kLength:
        bytes = std::string("\x16") + length + bytes;
        break;
      case CentralEnvelope::kEscLength:
        bytes = std::string("\x1B\x16") + length + bytes;
        break;
      case CentralEnvelope::kHeader14:
        // The trailer NUL is built by count, since a NUL inside a literal would end it.
        bytes = std::string("\x14\x01\x02", 3) + bytes + std::string(1, '\0');
        break;
      case CentralEnvelope::kHeader15:
        // The literal is split because a hex escape takes every hex digit after it, so "\x15123…"
        // would not give 15h. The length of 10 keeps exactly 15h and the nine digits.
        bytes = std::string(
                    "\x15"
                    "123456789",
                    10) +
                bytes + "\r\n";
        break;
    }
    line_.Send(delay, std::move(bytes));
  }
  // Only Send wraps; the other Sink calls pass through unchanged.
  void CancelPending() override { line_.CancelPending(); }
  void Trickle(milliseconds delay, milliseconds every, std::string bytes) override {
    line_.Trickle(delay, every, std::move(bytes));
  }
  void Drop() override { line_.Drop(); }

 private:
  Sink& line_;
  CentralEnvelope envelope_;
};

}  // namespace

// Each byte is XORed into the high byte and shifted out over eight steps, then the value is masked
// back to 16 bits.
unsigned YmodemCheck(const std::string& data) {
  unsigned crc = 0;
  for (char c : data) {
    crc ^= static_cast<unsigned>(static_cast<unsigned char>(c)) << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1);
    crc &= 0xFFFF;
  }
  return crc;
}

// The slave line is created here and answers after 20 ms.
CentralUnit::CentralUnit() : slaves_(std::make_shared<MBusLine>()) {
  slaves_->SetAnswerDelay(milliseconds(20));
}

void CentralUnit::SetEnvelope(CentralEnvelope envelope) {
  std::lock_guard<std::mutex> lock(mutex_);
  envelope_ = envelope;
}

void CentralUnit::SetSlaveList(std::vector<std::string> entries) {
  std::lock_guard<std::mutex> lock(mutex_);
  slaveList_ = std::move(entries);
}

void CentralUnit::SetImage(std::string image) {
  std::lock_guard<std::mutex> lock(mutex_);
  image_ = std::move(image);
}

void CentralUnit::SetYmodemFaults(const CentralYmodemFaults& faults) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_ = faults;
}

void CentralUnit::SetPacing(int baud) {
  std::lock_guard<std::mutex> lock(mutex_);
  pacingBaud_ = baud;
}

// Resets the sender to wait for "C". The buffer is cleared so earlier bytes are not taken as a
// sender answer.
void CentralUnit::OfferFile(std::string name, std::string data) {
  std::lock_guard<std::mutex> lock(mutex_);
  sendName_ = std::move(name);
  sendData_ = std::move(data);
  sentBlock_ = -1;
  mode_ = Mode::kSending;
  buffer_.clear();
}

// Clears the previous upload result so Upload shows only the next transfer.
void CentralUnit::ArmUpload() {
  std::lock_guard<std::mutex> lock(mutex_);
  armUpload_ = true;
  upload_ = CentralUpload{};
}

CentralUpload CentralUnit::Upload() {
  std::lock_guard<std::mutex> lock(mutex_);
  return upload_;
}

void CentralUnit::ArmRecordDownload(std::vector<std::string> lines) {
  std::lock_guard<std::mutex> lock(mutex_);
  armRecords_ = true;
  records_ = std::move(lines);
  nextRecord_ = 0;
  recordEchoes_.clear();
}

std::vector<std::string> CentralUnit::RecordEchoes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return recordEchoes_;
}

std::vector<std::string> CentralUnit::Logins() {
  std::lock_guard<std::mutex> lock(mutex_);
  return logins_;
}

std::vector<unsigned char> CentralUnit::Commands() {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

// Clears partial input so it cannot join the next connection's bytes.
void CentralUnit::LineDropped() {
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_.clear();
  // A transfer under way ends with the line; a file still waiting for its "C" stays offered.
  if (mode_ != Mode::kSending || sentBlock_ >= 0) mode_ = Mode::kCommands;
}

// The time point is not used; pass-through uses the current clock instead.
void CentralUnit::Receive(std::string_view bytes, PeerClock::time_point, Sink& sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_.append(bytes);
  switch (mode_) {
    case Mode::kCommands:
      // Stops when the buffer is empty, when a command is incomplete, or when a command switched
      // the mode; later bytes then go to the new mode's handler.
      while (!buffer_.empty() && mode_ == Mode::kCommands && TakeCommand(sink)) {
      }
      break;
    case Mode::kSending:
      TakeSenderAnswer(sink);
      break;
    case Mode::kReceiving:
      TakeUploadBlock(sink);
      break;
    case Mode::kRecords:
      TakeRecordEcho(sink);
      break;
  }
}

// Only acknowledged commands reach AfterAnswer; pass-through, 20h, 13h and unknown codes leave an
// armed mode waiting.
void CentralUnit::Acknowledge(unsigned char code, Sink& sink) {
  sink.Send(kReplyDelay, std::string(1, kEsc) + static_cast<char>(code));
  AfterAnswer(sink);
}

// An armed upload or record download starts once the command is answered.
void CentralUnit::AfterAnswer(Sink& sink) {
  if (armUpload_) {
    armUpload_ = false;
    mode_ = Mode::kReceiving;
    buffer_.clear();
    // The request "C" goes out through Trickle, starting at 600 ms with a 1000 ms period.
    sink.Trickle(milliseconds(600), milliseconds(1000), "C");
  } else if (armRecords_) {
    armRecords_ = false;
    mode_ = Mode::kRecords;
    buffer_.clear();
    sink.Send(milliseconds(600), "START\r");
  }
}

// True when bytes were taken (a command or one noise byte), false when more input is needed.
bool CentralUnit::TakeCommand(Sink& sink) {
  const unsigned char first = Byte(buffer_, 0);
  if (first == 0x08) {
    if (buffer_.size() < 3) return false;
    // A wrong open sequence drops only its first byte, so a real sequence right after it is still
    // found.
    if (buffer_.compare(0, 3, "\x08\x08\x08") != 0) {
      buffer_.erase(0, 1);
      return true;
    }
    buffer_.erase(0, 3);
    commands_.push_back(0x08);
    Acknowledge(0x01, sink);
    return true;
  }
  if (first != 0x1B) {
    buffer_.erase(0, 1);
    return true;
  }
  // ESC ESC ESC and the code byte are the least any command has.
  if (buffer_.size() < 4) return false;
  if (buffer_.compare(0, 3, "\x1B\x1B\x1B") != 0) {
    buffer_.erase(0, 1);
    return true;
  }
  const unsigned char code = Byte(buffer_, 3);
  // Bytes a command with a fixed length needs; 0 for one that ends with CR.
  size_t need = 4;
  switch (code) {
    case 0x03:
    case 0x14:
    case 0x31:
      need = 5;
      break;
    case 0x15:
      need = 12;
      break;
    case 0x41:
      need = 8;
      break;
    case 0x16:
      // The length byte must be there before the total is known; L = 3 needs 5 + 3 = 8 bytes.
      if (buffer_.size() < 5) return false;
      need = 5 + Byte(buffer_, 4);
      break;
    case 0x02:
    case 0x33: {
      // The search starts after the code, so the CR must follow it.
      const size_t cr = buffer_.find('\r', 4);
      if (cr == std::string::npos) return false;
      need = cr + 1;
      break;
    }
    default:
      break;
  }
  if (buffer_.size() < need) return false;
  const std::string command = buffer_.substr(0, need);
  buffer_.erase(0, need);
  commands_.push_back(code);
  switch (code) {
    case 0x02:
      // The login text drops the three ESCs, the code and the CR; "\x1B\x1B\x1B\x02abc\r" gives
      // "abc".
      logins_.push_back(command.substr(4, command.size() - 5));
      Acknowledge(0x02, sink);
      break;
    case 0x03:
      Acknowledge(0x03, sink);
      break;
    case 0x31:
      // 31h and 33h are the characters '1' and '3', so these codes are echoed like 02h and 03h.
      Acknowledge('1', sink);
      break;
    case 0x33:
      Acknowledge('3', sink);
      break;
    case 0x14:
    case 0x15:
    case 0x41:
      Acknowledge(0x01, sink);
      break;
    case 0x16:
      // The frame starts after the length byte. Its answer is the slaves' reply in the envelope,
      // with no acknowledgement of its own.
      PassThrough(command.substr(5), sink);
      break;
    case 0x20: {
      std::string list;
      // All entries go out in one Send, each behind ESC ESC ESC 20h; an empty list sends an empty
      // string.
      for (const std::string& entry : slaveList_) list += std::string("\x1B\x1B\x1B\x20") + entry;
      sink.Send(kReplyDelay, list);
      break;
    }
    case 0x13:
      sink.Send(kReplyDelay, "\x13");
      // The image is offered like OfferFile but without clearing the buffer.
      sendName_ = "image";
      sendData_ = image_;
      sentBlock_ = -1;
      mode_ = Mode::kSending;
      break;
    default:
      break;
  }
  return true;
}

void CentralUnit::PassThrough(const std::string& frame, Sink& sink) {
  // Wraps with the envelope current at this call.
  EnvelopeSink wrapped(sink, envelope_);
  slaves_->Receive(frame, PeerClock::now(), wrapped);
}

// The sender's block `sentBlock_`: block 0, a data block, or EOT past the data.
void CentralUnit::SendCurrentBlock(Sink& sink) {
  // Rounds up to whole 1024-byte blocks: 2500 bytes make 3, and 0 bytes make 0, so block 1 is
  // already EOT.
  const int blocks = static_cast<int>((sendData_.size() + 1023) / 1024);
  if (sentBlock_ == 0) {
    // Name, NUL, decimal size and a space, padded with NULs to 128. Block 0 is neither paced nor
    // subject to faults.
    const std::string header = sendName_ + '\0' + std::to_string(sendData_.size()) + ' ';
    sink.Send(kReplyDelay, Block(0, header, 128, '\0', false));
    return;
  }
  if (sentBlock_ > blocks) {
    sink.Send(kReplyDelay, std::string(1, kEot));
    return;
  }
  const int k = sentBlock_;
  // Each fault is reset when used, so the resend after a NAK goes out normally.
  if (faults_.silentAt == k) {
    faults_.silentAt = 0;
    return;
  }
  if (faults_.cancelAt == k) {
    faults_.cancelAt = 0;
    sink.Send(kReplyDelay, std::string(2, kCan));
    mode_ = Mode::kCommands;
    return;
  }
  const bool bad = faults_.badCrcAt == k;
  if (bad) faults_.badCrcAt = 0;
  // Block k holds bytes (k-1)*1024 onward; for 2500 bytes, block 3 holds 452 bytes and 572 bytes
  // of 1Ah.
  SendBlock(Block(k, sendData_.substr(static_cast<size_t>(k - 1) * 1024, 1024), 1024, '\x1A', bad),
            sink);
}

void CentralUnit::SendBlock(const std::string& block, Sink& sink) {
  if (pacingBaud_ <= 0) {
    sink.Send(kReplyDelay, block);
    return;
  }
  // The whole block goes out once its time on a line of that rate has passed: the pace is the
  // nominal one, and no scheduling gap can fall between two of its bytes (the control takes a
  // gap longer than its inter-byte time as the end of a telegram).
  constexpr long long kTurnaroundMs = 5;
  // A 1029-byte block at 9600 baud is due after 5 + 1029*11000/9600 = 5 + 1179 = 1184 ms.
  const long long due =
      kTurnaroundMs + static_cast<long long>(block.size()) * 11000 / pacingBaud_;
  sink.Send(milliseconds(due), block);
}

void CentralUnit::TakeSenderAnswer(Sink& sink) {
  const int blocks = static_cast<int>((sendData_.size() + 1023) / 1024);
  // Every buffered byte is acted on in order, and all other bytes are ignored. The "C" that
  // follows the ACK of block 0 is ignored because a block was already sent.
  for (char c : buffer_) {
    if (c == 'C' && sentBlock_ == -1) {
      sentBlock_ = 0;
      SendCurrentBlock(sink);
    } else if (c == kAck && sentBlock_ >= 0) {
      // An ACK after EOT ends the transfer; the bytes after it are dropped with the buffer.
      if (sentBlock_ > blocks) {
        mode_ = Mode::kCommands;
        break;
      }
      ++sentBlock_;
      SendCurrentBlock(sink);
    } else if (c == kNak && sentBlock_ >= 0) {
      // A NAK resends the current block, EOT included.
      SendCurrentBlock(sink);
    }
  }
  buffer_.clear();
}

void CentralUnit::TakeUploadBlock(Sink& sink) {
  while (!buffer_.empty()) {
    const char lead = buffer_[0];
    if (lead == kEot) {
      buffer_.erase(0, 1);
      upload_.ended = true;
      mode_ = Mode::kCommands;
      sink.Send(kReplyDelay, std::string(1, kAck));
      return;
    }
    // Bytes that cannot start a block are skipped one at a time.
    if (lead != kSoh && lead != kStx) {
      buffer_.erase(0, 1);
      continue;
    }
    const size_t size = lead == kSoh ? 128 : 1024;
    // A block is the lead byte, the number, its complement, the data and two CRC bytes; an
    // incomplete one waits for more input.
    if (buffer_.size() < size + 5) return;
    const std::string block = buffer_.substr(0, size + 5);
    buffer_.erase(0, size + 5);
    const std::string data = block.substr(3, size);
    const unsigned crc = YmodemCheck(data);
    const int number = Byte(block, 1);
    if (Byte(block, 2) != 255 - number || Byte(block, size + 3) != (crc >> 8) ||
        Byte(block, size + 4) != (crc & 0xFF)) {
      sink.Send(kReplyDelay, std::string(1, kNak));
      continue;
    }
    // Every accepted number is kept, so a resent block appears twice and its data is appended
    // again.
    upload_.blocks.push_back(number);
    if (upload_.blocks.size() == 1 && number == 0) {
      // The name ends at the first NUL of block 0.
      upload_.name = data.c_str();
      const size_t sizeAt = upload_.name.size() + 1;
      // The size runs from after the name's NUL to the first space, or to the end if there is
      // none. The leading "0" keeps stoll working on an empty field: "0" + "1234" gives 1234, and
      // "0" alone gives 0.
      upload_.announced = std::stoll("0" + data.substr(sizeAt, data.find(' ', sizeAt) - sizeAt));
      // ACK then "C" asks the sender for the data blocks.
      sink.Send(kReplyDelay, std::string(1, kAck) + 'C');
    } else {
      upload_.data += data;
      sink.Send(kReplyDelay, std::string(1, kAck));
    }
  }
}

void CentralUnit::TakeRecordEcho(Sink& sink) {
  // Only complete lines are taken; a partial one stays in the buffer for the next Receive.
  for (size_t lf = buffer_.find('\n'); lf != std::string::npos; lf = buffer_.find('\n')) {
    const std::string echo = buffer_.substr(0, lf);
    buffer_.erase(0, lf + 1);
    recordEchoes_.push_back(echo);
    // Echoes keep their CR but not the LF. The echo of ENDE ends the download, and each other echo
    // triggers the next record or ENDE.
    if (echo == "ENDE\r") {
      mode_ = Mode::kCommands;
      return;
    }
    if (nextRecord_ < records_.size()) {
      sink.Send(kReplyDelay, records_[nextRecord_++] + "\r");
    } else {
      sink.Send(kReplyDelay, "ENDE\r");
    }
  }
}

}  // namespace peers
