/*
 * Emulates an M-Bus line for the master's tests. Receive appends bytes to buffer_, and TakeFrames
 * cuts whole frames, optionally echoes them and records the valid ones in heard_. Answer then asks
 * each slave through CheckAddress, ORs the answers together and applies any pending faults. Every
 * public entry takes mutex_, so the server's thread and the test thread see the same slaves,
 * faults and heard frames.
 */
#include "tests/peers/mbus_line.h"

#include <fstream>
#include <sstream>

namespace peers {

namespace {

constexpr unsigned char kAck = 0xE5;
constexpr unsigned char kShortStart = 0x10;
constexpr unsigned char kLongStart = 0x68;
constexpr unsigned char kStop = 0x16;

// Sums bytes [from, to) modulo 256, as the M-Bus checksum does.
unsigned char Sum(const std::string& bytes, size_t from, size_t to) {
  unsigned char sum = 0;
  for (size_t i = from; i < to; ++i) sum = static_cast<unsigned char>(sum + bytes[i]);
  return sum;
}

unsigned char Byte(const std::string& bytes, size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

// A selection by secondary address: a SND_UD to address 253 long enough to hold the address
// (CI, identification number, manufacturer, version, medium).
bool IsSelection(const std::string& frame) {
  // 17 bytes is 68 L L 68, C, A, CI, 8 address bytes, checksum and stop. Masking C with CFh clears
  // the FCB and FCV bits, so both 53h and 73h count as SND_UD.
  return frame.size() >= 17 && (Byte(frame, 4) & 0xCF) == 0x43 && Byte(frame, 5) == 253;
}

// Bytes OR-ed on the bus: the longer answer sets the length.
void OrInto(std::string& bus, const std::string& answer) {
  // For example E5h OR E5h stays E5h, while two different long answers mix into bytes that no
  // longer check.
  if (bus.size() < answer.size()) bus.resize(answer.size(), '\0');
  for (size_t i = 0; i < answer.size(); ++i) bus[i] = static_cast<char>(bus[i] | answer[i]);
}

// A long answer with one more byte before the checksum, checksum and L adjusted.
std::string WithByteBeforeChecksum(const std::string& frame, unsigned char extra) {
  // Drops checksum and stop, adds the byte, raises both L bytes by one, and recomputes the
  // checksum from C to the end.
  std::string out = frame.substr(0, frame.size() - 2);
  out += static_cast<char>(extra);
  out[1] = out[2] = static_cast<char>(Byte(out, 1) + 1);
  out += static_cast<char>(Sum(out, 4, out.size()));
  out += static_cast<char>(kStop);
  return out;
}

}  // namespace

int MBusLine::AddSlave(const mbus::MBSlaveValues& slave, SelectionCompare compare) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Each slave lives on the heap, so the reference WithSlave hands out stays at a fixed address
  // while slaves_ grows; compare_ keeps the same index.
  auto copy = std::make_unique<mbus::MBSlaveValues>();
  *copy = slave;
  slaves_.push_back(std::move(copy));
  compare_.push_back(compare);
  return static_cast<int>(slaves_.size()) - 1;
}

void MBusLine::SetEcho(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  echo_ = on;
}

void MBusLine::SetAnswerDelay(std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  answerDelay_ = delay;
}

void MBusLine::SetFaults(const MBusLineFaults& faults) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_ = faults;
}

void MBusLine::SetWholeByteWildcards(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  wholeByteWildcards_ = on;
}

size_t MBusLine::SelectionsHeard() {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t count = 0;
  for (const std::string& frame : heard_) {
    // A bool adds 0 or 1. Only long selections with CI 52h or 56h are counted.
    count += IsSelection(frame) && Byte(frame, 0) == kLongStart &&
             (Byte(frame, 6) == 0x52 || Byte(frame, 6) == 0x56);
  }
  return count;
}

std::vector<std::string> MBusLine::FramesHeard() {
  std::lock_guard<std::mutex> lock(mutex_);
  return heard_;
}

void MBusLine::LineDropped() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Drops a half-received frame, so bytes of the next connection do not join it.
  buffer_.clear();
}

void MBusLine::Receive(std::string_view bytes, PeerClock::time_point, Sink& sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_.append(bytes);
  TakeFrames(sink);
}

void MBusLine::TakeFrames(Sink& sink) {
  while (!buffer_.empty()) {
    const unsigned char start = Byte(buffer_, 0);
    size_t length = 0;
    bool valid = false;
    if (start == kAck) {
      length = 1;
      valid = true;
    } else if (start == kShortStart) {
      // An incomplete frame stays in buffer_ until more bytes arrive.
      if (buffer_.size() < 5) return;
      length = 5;
      // The short-frame checksum covers C and A, bytes 1 and 2.
      valid = Byte(buffer_, 3) == Sum(buffer_, 1, 3) && Byte(buffer_, 4) == kStop;
    } else if (start == kLongStart) {
      if (buffer_.size() < 4) return;
      const size_t l = Byte(buffer_, 1);
      // A header whose L bytes differ, whose second start is missing or whose L is below 3 (C, A,
      // CI) is not a frame. Dropping one byte lets the search resynchronise on the next 68h.
      if (Byte(buffer_, 2) != l || Byte(buffer_, 3) != kLongStart || l < 3) {
        buffer_.erase(0, 1);
        continue;
      }
      // L counts C through the last data byte, so L = 0Bh gives 17 bytes in all.
      length = l + 6;
      if (buffer_.size() < length) return;
      valid = Byte(buffer_, length - 2) == Sum(buffer_, 4, length - 2) &&
              Byte(buffer_, length - 1) == kStop;
    } else {
      buffer_.erase(0, 1);
      continue;
    }
    const std::string frame = buffer_.substr(0, length);
    buffer_.erase(0, length);
    // The echo is sent before the checksum check, so even a rejected frame is echoed.
    if (echo_) sink.Send(std::chrono::milliseconds(0), frame);
    if (!valid) continue;  // a slave ignores a frame with a wrong checksum
    heard_.push_back(frame);
    Answer(frame, sink);
  }
}

void MBusLine::Answer(const std::string& frame, Sink& sink) {
  if (frame.size() < 5) return;  // a single character addresses nobody
  const bool isShort = Byte(frame, 0) == kShortStart;
  const unsigned char C = Byte(frame, isShort ? 1 : 4);
  const unsigned char A = Byte(frame, isShort ? 2 : 5);
  const unsigned char CI = isShort ? 0 : Byte(frame, 6);
  // Masking the FCB and FCV bits makes both 5Bh and 7Bh a REQ_UD2.
  const bool requestsData = (C & 0xCF) == 0x4B;
  std::string bus;
  int answering = 0;
  for (size_t i = 0; i < slaves_.size(); ++i) {
    mbus::MBSlaveValues* slave = slaves_[i].get();
    // A slave that rejects the selection's whole bytes loses any earlier selection.
    if (!isShort && !WholeBytesMatch(i, frame)) {
      slave->selectState = 0;
      continue;
    }
    const int addressed =
        isShort
            ? slave->CheckAddress(1, C, A, 0, nullptr, 0)
            : slave->CheckAddress(3, C, A, CI, reinterpret_cast<const unsigned char*>(frame.data()),
                                  static_cast<int>(frame.size()));
    if (!addressed) continue;
    ++answering;
    // A slave that is addressed acknowledges with E5h unless it was asked for data.
    std::string answer(1, static_cast<char>(kAck));
    if (requestsData) {
      unsigned char out[mbus::kMaxSlaveAnswer];
      int len = 0;
      slave->PrepareRSPUD(C, A, out, sizeof out, &len);
      answer.assign(reinterpret_cast<const char*>(out), static_cast<size_t>(len));
      // The size check skips an answer too short to be a long frame.
      if (faults_.moreRecordsTimes > 0 && answer.size() > 6) {
        answer = WithByteBeforeChecksum(answer, 0x1F);
      }
    }
    OrInto(bus, answer);
  }
  if (answering == 0 || bus.empty()) return;
  // One data request uses up one count, however many slaves answered, and even if the silent fault
  // then swallows the answer.
  if (requestsData && faults_.moreRecordsTimes > 0) --faults_.moreRecordsTimes;
  if (faults_.silentTimes > 0) {
    --faults_.silentTimes;
    return;
  }
  // The checksum sits second to last; a single E5h is too short and is left as it is.
  if (faults_.badChecksumTimes > 0 && bus.size() > 2) {
    --faults_.badChecksumTimes;
    bus[bus.size() - 2] = static_cast<char>(Byte(bus, bus.size() - 2) + 1);
  }
  if (faults_.gapTimes > 0 && bus.size() > 1) {
    --faults_.gapTimes;
    // A 10-byte answer goes as 5 bytes after answerDelay_ and 5 more after answerDelay_ + gap.
    const size_t half = bus.size() / 2;
    sink.Send(answerDelay_, bus.substr(0, half));
    sink.Send(answerDelay_ + faults_.gap, bus.substr(half));
  } else {
    sink.Send(answerDelay_, bus);
  }
  if (faults_.quietTimeBytesTimes > 0) {
    --faults_.quietTimeBytesTimes;
    sink.Send(answerDelay_ + faults_.quietTimeDelay, std::string(1, static_cast<char>(kAck)));
  }
}

bool MBusLine::WholeBytesMatch(size_t i, const std::string& frame) const {
  const mbus::MBSlaveValues& slave = *slaves_[i];
  SelectionCompare compare = compare_[i];
  // kLine follows the line-wide setting at the time of each frame.
  if (compare == SelectionCompare::kLine) {
    compare = wholeByteWildcards_ ? SelectionCompare::kWholeBytes : SelectionCompare::kDigits;
  }
  // Digit comparison, a frame that is not a selection, or another CI is left to CheckAddress
  // alone.
  if (compare == SelectionCompare::kDigits || !IsSelection(frame) ||
      Byte(frame, 6) != slave.selectionCI) {
    return true;
  }
  // Manufacturer (lowest byte first unless the CI asks for the highest first), version, medium.
  const bool highFirst = (slave.selectionCI & 0x04) != 0;
  const auto low = static_cast<unsigned char>(slave.manufacturer & 0xFF);
  const auto high = static_cast<unsigned char>(slave.manufacturer >> 8 & 0xFF);
  const unsigned char own[4] = {highFirst ? high : low, highFirst ? low : high,
                                static_cast<unsigned char>(slave.version),
                                static_cast<unsigned char>(slave.medium)};
  // A word-comparing slave takes the manufacturer as one value: both bytes FFh or both its own.
  size_t first = 0;
  if (compare == SelectionCompare::kManufacturerWord) {
    // Frame bytes 11 and 12 hold the manufacturer, 13 the version and 14 the medium.
    const bool any = Byte(frame, 11) == 0xFF && Byte(frame, 12) == 0xFF;
    if (!any && (Byte(frame, 11) != own[0] || Byte(frame, 12) != own[1])) return false;
    first = 2;
  }
  for (size_t k = first; k < 4; ++k) {
    const unsigned char asked = Byte(frame, 11 + k);
    if (asked != 0xFF && asked != own[k]) return false;
  }
  return true;
}

mbus::MBSlaveValues SlaveFromTelegram(const std::vector<unsigned char>& t, unsigned char address) {
  mbus::MBSlaveValues slave;
  slave.primaryAddress = address;
  // A telegram shorter than the 21 bytes of a CI 72h header with checksum and stop, or of another
  // kind, yields a slave with only the primary address.
  if (t.size() < 21 || t[0] != kLongStart || t[6] != 0x72) return slave;
  slave.responseC = t[4];
  slave.responseCI = t[6];
  // t[10] is widened to uint32_t before the shift by 24, which int could overflow.
  slave.ident = static_cast<uint32_t>(t[7] | t[8] << 8 | t[9] << 16) | uint32_t{t[10]} << 24;
  slave.manufacturer = static_cast<uint32_t>(t[11] | t[12] << 8);
  slave.version = t[13];
  slave.medium = t[14];
  slave.accessNumber = t[15];
  slave.status = t[16];
  slave.signature = static_cast<uint32_t>(t[17] | t[18] << 8);
  // The records lie between the 12-byte fixed header after the CI and the checksum and stop.
  const std::vector<unsigned char> records(t.begin() + 19, t.end() - 2);
  slave.SetUserData(records, static_cast<uint32_t>(records.size() & 0xFF));
  return slave;
}

std::vector<unsigned char> ReadHexTelegram(const std::string& path) {
  std::ifstream in(path);
  std::vector<unsigned char> bytes;
  std::string pair;
  while (in >> pair) bytes.push_back(static_cast<unsigned char>(std::stoul(pair, nullptr, 16)));
  return bytes;
}

}  // namespace peers
