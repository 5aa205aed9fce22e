// The search control of the slave searches: after each search step the executor evaluates the
// answer, writes slave-list lines and steps the primary address or the secondary-address mask
// with its wildcards until the whole address space is searched.
#include <algorithm>
#include <cstdio>

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/media_manufacturers.h"
#include "mbuscontrol/engine/slave_list_line.h"

namespace mbus {

namespace {

constexpr int kFirstHexDigit = 9;
constexpr int kLastHexDigit = 16;

// The number of leading mask characters a secondary search walks: 16 of 16 or 18 (the last two
// are a bus address), 24 of 24; 0 for any other length.
int WalkedDigits(size_t length) {
  if (length == 16 || length == 18) return 16;
  return length == 24 ? 24 : 0;
}

uint32_t Bit(int pos) { return 1u << pos; }
bool IsHexDigit(int pos) { return pos >= kFirstHexDigit && pos <= kLastHexDigit; }
int ByteOf(int pos) { return (pos - kFirstHexDigit) / 2; }
int HighDigit(int k) { return kFirstHexDigit + 2 * k; }
int LowDigit(int k) { return kFirstHexDigit + 1 + 2 * k; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 15;
}

char HexChar(int v) { return "0123456789ABCDEF"[v & 15]; }

// Whether a slave with `address` (16 characters) answers `mask` when it takes every F digit of
// the mask as a wildcard.
bool DigitsMatch(const std::string& mask, const std::string& address) {
  for (size_t i = 0; i < 16 && i < mask.size() && i < address.size(); ++i) {
    if (mask[i] != 'F' && mask[i] != address[i]) return false;
  }
  return true;
}

// The walk of a search of job 9006 over its mask (positions 1 to n; see MBDigitWalk). The
// identification number (1 to 8) and a fabrication number (17 to 24) are decimal digits.
class SecondaryWalk {
 public:
  SecondaryWalk(std::string& mask, int n, MBDigitWalk& walk) : mask_(mask), n_(n), walk_(walk) {
    if (!WholeWalkRuns()) TakeUpMask();
  }

  // The selection at the mask collided: the next mask is one digit (or byte) deeper.
  void Deeper() {
    if (WholeWalkRuns()) {
      WholeDeeper();
    } else {
      DigitDeeper();
    }
    CloseLeftCollisions();
  }

  // The selection at the mask was answered by one meter or by none: the next value.
  void Next() {
    if (WholeWalkRuns()) {
      WholeNext();
    } else {
      DigitNext();
    }
    CloseLeftCollisions();
  }

  // A meter was read out at the mask.
  void Heard(const std::string& address) {
    if (std::find(walk_.known.begin(), walk_.known.end(), address) == walk_.known.end()) {
      walk_.known.push_back(address);
    }
    if (walk_.digitWildcards) return;
    for (int k = 0; k < 4; ++k) {
      const std::string own = address.substr(static_cast<size_t>(HighDigit(k) - 1), 2);
      const std::string asked = mask_.substr(static_cast<size_t>(HighDigit(k) - 1), 2);
      if (asked != "FF" && asked.find('F') != std::string::npos && asked != own) {
        walk_.digitWildcards = true;
      }
    }
  }

  // The masks that got an error line in this step.
  const std::vector<std::string>& ErrorMasks() const { return errors_; }

 private:
  char& At(int pos) { return mask_[static_cast<size_t>(pos - 1)]; }

  // The digit walk one step deeper below a collision at the mask; the collision stays open
  // while the walk is below it.
  void DigitDeeper() {
    if (Explained()) {
      DigitNext();
      return;
    }
    const MBWalkedCollision heard{mask_, walk_.kept};
    const int d = Depth();
    if (d < 8) {
      At(d + 1) = '0';
    } else if (d == 8) {
      EnterByte(0);
    } else if (IsHexDigit(d) && d == HighDigit(ByteOf(d))) {
      const int k = ByteOf(d);
      walk_.lowWalked[k] = static_cast<uint16_t>(walk_.lowWalked[k] | 1u << HexValue(At(d)));
      At(LowDigit(k)) = '0';
    } else if (!GoBelowWholeByte(d)) {
      DigitNext();
      return;
    }
    walk_.open.push_back(heard);
  }

  // The digit walk's next value after a selection answered by one meter or by none.
  void DigitNext() {
    for (;;) {
      const int d = Depth();
      if (d == 0) {
        RunThrough();
        return;
      }
      if (!IsHexDigit(d)) {
        if (MBChannel::StepDecimalDigit(At(d))) return;
        continue;
      }
      if (StepByte(ByteOf(d))) return;
    }
  }

  bool WholeWalkRuns() const { return !walk_.whole.base.empty(); }

  // The meters that account for a collision at `mask`: each meter read out that a slave taking
  // F digits as wildcards would answer there counts once, each mask with an error line there
  // twice (a collision that no selection split). An F held as a value may stand for the wildcard
  // or for the digit F, so it is taken as the wildcard.
  int Accounted(const std::string& mask) const {
    int count = 0;
    for (const std::string& a : walk_.known) count += DigitsMatch(mask, a) ? 1 : 0;
    for (const std::string& m : walk_.unsplit) count += DigitsMatch(mask, m) ? 2 : 0;
    return count;
  }

  // Whether the walk's mask still lies below the open collision `c`.
  bool StillBelow(const MBWalkedCollision& c) {
    for (int pos = 1; pos <= n_ && pos <= static_cast<int>(c.mask.size()); ++pos) {
      const char own = c.mask[static_cast<size_t>(pos - 1)];
      const bool kept = (c.kept & Bit(pos)) != 0;
      if (own == 'F' && !kept) continue;
      if (At(pos) != own || (kept && (walk_.kept & Bit(pos)) == 0)) return false;
    }
    return true;
  }

  // Closes the open collisions the digit walk has left, innermost first. One whose meters are
  // not accounted for gets a walk of whole values (the digit walk's next mask waits for it) or,
  // with nothing left to walk, its error line.
  void CloseLeftCollisions() {
    while (!WholeWalkRuns() && !walk_.open.empty() && !StillBelow(walk_.open.back())) {
      const MBWalkedCollision c = walk_.open.back();
      walk_.open.pop_back();
      if (Accounted(c.mask) < 2) StartWholeWalk(c);
    }
    if (WholeWalkRuns() || mask_[0] != 'F') return;
    // The mask has run through: a next bus address starts with nothing known.
    walk_.known.clear();
    walk_.unsplit.clear();
    walk_.open.clear();
  }

  // The bytes that are a wildcard in the collision's mask.
  static std::vector<int> WildcardBytes(const MBWalkedCollision& c) {
    std::vector<int> bytes;
    for (int k = 0; k < 4; ++k) {
      const auto high = static_cast<size_t>(HighDigit(k) - 1);
      const bool wildcard = c.mask.size() > high + 1 && c.mask[high] == 'F' &&
                            c.mask[high + 1] == 'F' &&
                            (c.kept & (Bit(HighDigit(k)) | Bit(LowDigit(k)))) == 0;
      if (wildcard) bytes.push_back(k);
    }
    return bytes;
  }

  // Starts the walk of whole values below the collision `c` (see MBWholeValueWalk), or writes
  // its error line when no byte is left that could tell its meters apart.
  void StartWholeWalk(const MBWalkedCollision& c) {
    const std::vector<int> wildcards = WildcardBytes(c);
    std::vector<int> first;
    std::vector<int> then;
    // Without digit wildcards the digit walk has tried every whole value of these bytes.
    if (walk_.digitWildcards) first = wildcards;
    if (wildcards.size() >= 2 && wildcards[0] == 0 && wildcards[1] == 1) {
      then.assign(wildcards.begin() + 2, wildcards.end());
    }
    if (first.empty()) first.swap(then);
    if (first.empty()) {
      Unsplit(c.mask);
      return;
    }
    MBWholeValueWalk& w = walk_.whole;
    w.base = c.mask;
    w.bytes = first;
    w.then = then;
    w.resume = mask_;
    mask_ = c.mask;
    EnterWholeLevel(0);
  }

  // Byte k of the mask as a whole value (FFh: the wildcard).
  void SetByte(int k, int value) {
    At(HighDigit(k)) = HexChar(value >> 4);
    At(LowDigit(k)) = HexChar(value);
  }

  int ByteValue(int k) { return HexValue(At(HighDigit(k))) << 4 | HexValue(At(LowDigit(k))); }

  void EnterWholeLevel(int level) {
    walk_.whole.level = level;
    SetByte(walk_.whole.bytes[static_cast<size_t>(level)], 0);
  }

  // A collision at a whole value: the next byte, or at the last one the error line.
  void WholeDeeper() {
    MBWholeValueWalk& w = walk_.whole;
    if (w.level + 1 < static_cast<int>(w.bytes.size())) {
      EnterWholeLevel(w.level + 1);
      return;
    }
    Unsplit(mask_);
    WholeNext();
  }

  // The next whole value; a byte that has run through closes the collision above it, and the
  // walk that has run through hands back to the digit walk's waiting mask.
  void WholeNext() {
    MBWholeValueWalk& w = walk_.whole;
    for (;;) {
      const int k = w.bytes[static_cast<size_t>(w.level)];
      const int value = ByteValue(k);
      if (value < 0xFE) {
        SetByte(k, value + 1);
        return;
      }
      SetByte(k, 0xFF);
      if (w.level == 0) break;
      --w.level;
      if (Accounted(mask_) < 2) Unsplit(mask_);
    }
    if (!w.then.empty() && Accounted(w.base) < 2) {
      w.bytes.swap(w.then);
      w.then.clear();
      EnterWholeLevel(0);
      return;
    }
    if (Accounted(w.base) < 2) Unsplit(w.base);
    mask_ = w.resume;
    w = MBWholeValueWalk();
  }

  bool IsSet(int pos) {
    return At(pos) != 'F' || (IsHexDigit(pos) && (walk_.kept & Bit(pos)) != 0);
  }

  // The deepest position that holds a value; 0 when the mask is all wildcards.
  int Depth() {
    for (int pos = n_; pos >= 1; --pos) {
      if (IsSet(pos)) return pos;
    }
    return 0;
  }

  int KeptDigits() const {
    int count = 0;
    for (uint32_t bits = walk_.kept; bits != 0; bits &= bits - 1) ++count;
    return count;
  }

  // A mask taken up without the walk that led to it (a search started on it): its bytes read as
  // the phase their digits show.
  void TakeUpMask() {
    for (int k = 0; k < 4; ++k) {
      if (walk_.phase[k] != 0) continue;
      const char high = At(HighDigit(k));
      const char low = At(LowDigit(k));
      if (high == 'F' && low == 'F') continue;
      walk_.phase[k] = 1;
      if (high == 'F') {
        walk_.phase[k] = 2;
        walk_.kept |= Bit(HighDigit(k));
      } else if (low != 'F') {
        walk_.lowWalked[k] = static_cast<uint16_t>(walk_.lowWalked[k] | 1u << HexValue(high));
      }
    }
  }

  // Digits held as F values in the bytes before the one of position d (all of them for a
  // position past the bytes).
  int KeptBefore(int d) const {
    const int first = IsHexDigit(d) ? HighDigit(ByteOf(d)) : d;
    int count = 0;
    for (uint32_t bits = walk_.kept & (Bit(first) - 1); bits != 0; bits &= bits - 1) ++count;
    return count;
  }

  // A collision above the last digit that digit-wildcard slaves explain: two meters read out
  // (or masks with an error line) answer the mask, and it holds F as a value in two digits, or
  // in one of an earlier byte. Below an F value the walk looks for the meters that have that F,
  // and only where the meters it knows leave room for them: it does not walk the bytes below
  // such a mask. A collision at the last digit is never explained away: it gets its error line,
  // since a further meter may hide behind the two known ones there. Only once such slaves have
  // shown themselves.
  bool Explained() {
    const int d = Depth();
    if (d >= n_ || !walk_.digitWildcards) return false;
    if (KeptDigits() < 2 && KeptBefore(d) < 1) return false;
    int heard = 0;
    for (const std::string& a : walk_.known) heard += DigitsMatch(mask_, a) ? 1 : 0;
    for (const std::string& a : walk_.unsplit) heard += DigitsMatch(mask_, a) ? 1 : 0;
    return heard >= 2;
  }

  // Goes below the whole value of the byte at position d (or the decimal digit d past the
  // bytes): false when there is nothing deeper, the mask then has its error line.
  bool GoBelowWholeByte(int d) {
    if (IsHexDigit(d) && ByteOf(d) < 3) {
      EnterByte(ByteOf(d) + 1);
      return true;
    }
    if (d < n_) {
      At(d + 1) = '0';
      return true;
    }
    Unsplit(mask_);
    return false;
  }

  void Unsplit(const std::string& mask) {
    walk_.unsplit.push_back(mask);
    errors_.push_back(mask);
  }

  void EnterByte(int k) {
    walk_.phase[k] = 1;
    walk_.lowWalked[k] = 0;
    At(HighDigit(k)) = '0';
  }

  void ByteDone(int k) {
    At(HighDigit(k)) = 'F';
    At(LowDigit(k)) = 'F';
    walk_.kept &= ~(Bit(HighDigit(k)) | Bit(LowDigit(k)));
    walk_.phase[k] = 0;
    walk_.lowWalked[k] = 0;
  }

  // The next value of byte k; false when the byte has run through (it is the wildcard again).
  bool StepByte(int k) {
    char& high = At(HighDigit(k));
    char& low = At(LowDigit(k));
    const uint32_t keptLow = Bit(LowDigit(k));
    switch (walk_.phase[k]) {
      case 1:
        if ((walk_.kept & keptLow) != 0) {
          walk_.kept &= ~keptLow;
          return NextHighDigit(k);
        }
        if (low == 'F') return NextHighDigit(k);
        if (low != 'E') {
          low = HexChar(HexValue(low) + 1);
          return true;
        }
        // Below h0 .. hE the selection hF collided: F is walked as the value of the low digit.
        low = 'F';
        walk_.kept |= keptLow;
        if (!Explained() && GoBelowWholeByte(LowDigit(k))) return true;
        walk_.kept &= ~keptLow;
        return NextHighDigit(k);
      case 2:
        if (low != 'E') {
          low = HexChar(HexValue(low) + 1);
          return true;
        }
        walk_.kept &= ~Bit(HighDigit(k));
        walk_.phase[k] = 3;
        high = low = 'F';
        return NextWholeValue(k);
      case 3:
        return NextWholeValue(k);
      default:
        ByteDone(k);
        return false;
    }
  }

  // After the high digit h F: (h + 1) F, or past E the low digit behind an F.
  bool NextHighDigit(int k) {
    char& high = At(HighDigit(k));
    if (high != 'E') {
      high = HexChar(HexValue(high) + 1);
      return true;
    }
    high = 'F';
    walk_.kept |= Bit(HighDigit(k));
    walk_.phase[k] = 2;
    At(LowDigit(k)) = '0';
    return true;
  }

  // The next byte value without an F whose high digit had no walk of its low digit; none once
  // the slaves are known to take F as the wildcard of a digit.
  bool NextWholeValue(int k) {
    char& high = At(HighDigit(k));
    char& low = At(LowDigit(k));
    if (!walk_.digitWildcards) {
      int h = high == 'F' ? 0 : HexValue(high);
      int l = high == 'F' ? 0 : HexValue(low) + 1;
      for (; h < 15; ++h, l = 0) {
        if ((walk_.lowWalked[k] & 1u << h) != 0 || l > 14) continue;
        high = HexChar(h);
        low = HexChar(l);
        return true;
      }
    }
    ByteDone(k);
    return false;
  }

  // The mask has run through: the walk starts afresh for a next bus address, knowing what the
  // line's slaves showed of their F digits (its open collisions are closed first).
  void RunThrough() {
    mask_[0] = 'F';
    for (int k = 0; k < 4; ++k) {
      walk_.phase[k] = 0;
      walk_.lowWalked[k] = 0;
    }
    walk_.kept = 0;
  }

  std::string& mask_;
  const int n_;
  MBDigitWalk& walk_;
  std::vector<std::string> errors_;
};

}  // namespace

std::string MeterAddress(const MBTelegram& answer) {
  char text[24];
  std::snprintf(text, sizeof text, "%08X%04X%02X%02X", answer.ident,
                static_cast<unsigned>(answer.manufacturerCode & 0xFFFF),
                static_cast<unsigned>(answer.version & 0xFF),
                static_cast<unsigned>(answer.medium & 0xFF));
  return text;
}

int32_t MBChannel::StepDecimalDigit(char& c) {
  if (c >= '0' && c <= '8') {
    ++c;
    return 1;
  }
  if (c == '9') c = 'F';
  return 0;
}

int32_t MBChannel::SearchKind() const { return jobQueue.empty() ? 0 : jobQueue[0]->code; }

void MBChannel::StepSecondaryMask(std::string& mask, int32_t length, int32_t next) {
  const int n = WalkedDigits(static_cast<size_t>(length));
  if (n == 0 || static_cast<int>(mask.size()) < n) return;
  if (SearchKind() == 9006) {
    SecondaryWalk walk(mask, n, jobQueue[0]->walk);
    if (next == 0) {
      walk.Deeper();
    } else {
      walk.Next();
    }
    AppendErrorLines(walk.ErrorMasks());
    return;
  }
  // Every other search steps each position as a decimal digit.
  if (next == 0) {
    for (int pos = 1; pos <= n; ++pos) {
      if (mask[static_cast<size_t>(pos - 1)] == 'F') {
        mask[static_cast<size_t>(pos - 1)] = '0';
        return;
      }
    }
    // No wildcard left: the mask names one slave that could not be told apart.
    AppendErrorLines({mask});
  }
  for (int pos = n; pos >= 1; --pos) {
    if (StepDecimalDigit(mask[static_cast<size_t>(pos - 1)])) return;
  }
  mask[0] = 'F';
}

void MBChannel::NoteMeterHeard(const std::string& mask, const std::string& address) {
  const int n = WalkedDigits(mask.size());
  if (n == 0 || SearchKind() != 9006) return;
  std::string walked = mask;
  SecondaryWalk walk(walked, n, jobQueue[0]->walk);
  walk.Heard(address);
}

void MBChannel::AppendErrorLines(const std::vector<std::string>& masks) {
  if (!SCRSlaveSearchListWithErrorMessages) return;
  for (const std::string& mask : masks) AppendResultLine(SecondaryErrorLine(SearchKind(), mask));
}

void MBChannel::StepIdentMask(std::string& mask, int32_t length, int32_t next) {
  if (length != 16 || mask.size() < 16) return;
  if (next == 0) {
    for (size_t i = 0; i < 8; ++i) {
      if (mask[i] == 'F') {
        mask[i] = '0';
        return;
      }
    }
  }
  for (int i = 7; i >= 0; --i) {
    if (StepDecimalDigit(mask[static_cast<size_t>(i)])) return;
  }
  mask[0] = 'F';
}

void MBChannel::AppendResultLine(const std::string& line) {
  MBusLockGuard lock(MBusLockResultList);
  resultList.push_back(line);
}

// A slave that keeps its wildcard behaviour per digit answers every mask that holds F where its
// own digit stands, so one meter can answer several masks of a search: it is listed once.
void MBChannel::AppendSlaveLine(const std::string& line) {
  MBusLockGuard lock(MBusLockResultList);
  if (std::find(resultList.begin(), resultList.end(), line) != resultList.end()) return;
  resultList.push_back(line);
}

int32_t MBChannel::ExecuteAfter(int32_t delayMs) {
  if (delayMs > 0) {
    executePending_ = true;
    return delayMs;
  }
  return ExecuteCurrentJob();
}

int32_t MBChannel::PrimarySearchEnd(MBChannelJob& job1) {
  if (job1.parameter > 250) return EndScript(true);
  currentJob = &job1;
  return ExecuteCurrentJob();
}

bool MBChannel::MaskContinuation(MBChannelJob& job1) {
  std::string& mask = job1.data;
  if (!mask.empty() && mask[0] != 'F') {
    currentJob = &job1;
    return true;
  }
  if (mask.size() == 18) {
    unsigned char address = 0;
    HexAscToByte(mask.c_str() + 16, &address);
    const int next = address + 1;
    if (next <= 250) {
      char pair[3];
      std::snprintf(pair, sizeof pair, "%02X", next);
      mask = std::string("0FFFFFFFFFFFFFFF") + pair;
      currentJob = &job1;
      return true;
    }
  }
  return ChooseSearchEnd();
}

bool MBChannel::IdentContinuation(MBChannelJob& job1) {
  const std::string& mask = job1.data;
  const bool atEnd = mask.compare(0, mask.size(), job1.data2, 0, mask.size()) == 0;
  if (mask.empty() || mask[0] == 'F' || atEnd) return ChooseSearchEnd();
  currentJob = &job1;
  return true;
}

bool MBChannel::ChooseSearchEnd() {
  if (jobQueue.size() < 3) {
    EndScript(true);
    return false;
  }
  currentJob = jobQueue[2].get();
  return true;
}

int32_t MBChannel::SearchAdvance(int32_t c) {
  if (jobQueue.size() < 2) return EndScript(true);
  MBChannelJob& job1 = *jobQueue[0];
  MBChannelJob& job2 = *jobQueue[1];
  const int32_t retries = SCRSlaveSearchTimeoutRetries;
  const bool flag = receivedSomething != 0;
  const auto length = static_cast<int32_t>(job1.data.size());
  // A search counter reaches the retries at or above them: after an answered selection it
  // stands at retries + 10.
  const auto countSilence = [&] {
    ++searchRepeatCounter;
    if (searchRepeatCounter < retries) return false;
    searchRepeatCounter = 0;
    return true;
  };
  const auto step = [&](int32_t next) {
    if (job1.code == 9008) {
      StepIdentMask(job1.data, length, next);
    } else {
      StepSecondaryMask(job1.data, length, next);
    }
  };
  // Picks the next job after a mask step and executes it, after `delay` ms when given.
  const auto continuation = [&](int32_t delay) {
    const bool chosen = job1.code == 9008 ? IdentContinuation(job1) : MaskContinuation(job1);
    return chosen ? ExecuteAfter(delay) : 0;
  };

  if (c == 9005) {
    if (flag) {
      searchRepeatCounter = 0;
      job2.parameter = job1.parameter;
      currentJob = &job2;
      return ExecuteCurrentJob();
    }
    if (countSilence()) ++job1.parameter;
    return PrimarySearchEnd(job1);
  }
  if (c >= 9006 && c <= 9008) {
    if (jobResult != 4) {
      searchRepeatCounter = retries + 10;
      currentJob = &job2;
      return ExecuteCurrentJob();
    }
    if (flag) {
      searchRepeatCounter = 0;
      step(0);
      return continuation(SCRSlaveSearchDelay);
    }
    if (countSilence()) step(1);
    return continuation(0);
  }
  // c == 9000: the read-out of a search.
  bool good = false;
  std::string address;
  {
    MBusLockGuard lock(MBusLockTelegram);
    good = jobResult == 3 && telegram;
    if (good) {
      AppendSlaveLine(SlaveListLine(*telegram));
      address = MeterAddress(*telegram);
    }
  }
  if (good) NoteMeterHeard(job1.data, address);
  currentJob = &job1;
  switch (job1.code) {
    case 9005: {
      int32_t delay = 0;
      if (!good && flag) {
        delay = SCRSlaveSearchDelay;
        if (SCRSlaveSearchListWithErrorMessages) {
          AppendResultLine(PrimaryErrorLine(job1.parameter));
        }
      }
      if (flag) {
        searchRepeatCounter = 0;
        ++job1.parameter;
      } else if (countSilence()) {
        ++job1.parameter;
      }
      if (job1.parameter > 250) return EndScript(true);
      return ExecuteAfter(delay);
    }
    case 9006:
    case 9007:
    case 9008:
      if (!good) {
        searchRepeatCounter = 0;
        step(0);
        return continuation(SCRSlaveSearchDelay);
      }
      if (countSilence()) step(1);
      return continuation(0);
    default:
      return 0;
  }
}

}  // namespace mbus
