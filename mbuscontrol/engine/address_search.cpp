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

constexpr int kNumberDigits = 8;
constexpr int kFirstFabricationDigit = 17;
// The bytes of the walk of whole values in the order walked, as the mask position of their
// first digit: version, medium, manufacturer high byte, manufacturer low byte.
constexpr int kBytePosition[] = {13, 15, 9, 11};
constexpr int kLastByte = 3;

// The number of leading mask characters a secondary search walks: 16 of 16 or 18 (the last two
// are a bus address), 24 of 24; 0 for any other length.
int WalkedDigits(size_t length) {
  if (length == 16 || length == 18) return 16;
  return length == 24 ? 24 : 0;
}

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

// The walk of a search of job 9006 over its mask (positions 1 to n; see MBAddressWalk).
class SecondaryWalk {
 public:
  SecondaryWalk(std::string& mask, int n, MBAddressWalk& walk) : mask_(mask), n_(n), walk_(walk) {
    // A mask taken up with a byte already set goes on with the walk of whole values from there.
    for (int b = 0; b <= kLastByte; ++b) walk_.wholeValues |= ByteValue(b) != 0xFF;
  }

  // The selection at the mask collided: the next mask lies below it, unless the collision is
  // explained or gets its error line.
  void Deeper() {
    if (!walk_.wholeValues) {
      const int d = NumberDepth();
      if (d < kNumberDigits) {
        At(d + 1) = '0';
      } else {
        StartWholeValues();
      }
      return;
    }
    const int p = FabricationDepth();
    if (p != 0) {
      if (p < n_) {
        At(p + 1) = '0';
      } else {
        Unsplit(mask_);
        Next();
      }
      return;
    }
    const int b = ByteDepth();
    if (b < 0) {
      StartWholeValues();
      return;
    }
    switch (Judge(b)) {
      case Verdict::kSplit:
        if (b < kLastByte) {
          SetByte(b + 1, 0);
        } else if (n_ > 16) {
          At(kFirstFabricationDigit) = '0';
        } else {
          Unsplit(mask_);
          Next();
        }
        return;
      case Verdict::kLookForOwnValue:
        if (b < kLastByte) {
          SetByte(b + 1, 0);
        } else {
          Next();
        }
        return;
      case Verdict::kMayHide:
        UnsplitWithSharedMaker();
        Next();
        return;
      case Verdict::kExplained:
        Next();
        return;
    }
  }

  // The selection at the mask was answered by one meter or by none: the next value.
  void Next() {
    if (walk_.wholeValues) {
      WholeNext();
    } else {
      NumberNext();
    }
  }

  // A meter was read out at the mask. One that answered a value of the mask that is not its own
  // has shown that it takes F digits as wildcards.
  void Heard(const std::string& address) {
    if (std::find(walk_.known.begin(), walk_.known.end(), address) == walk_.known.end()) {
      walk_.known.push_back(address);
    }
    bool byDigit = false;
    for (int b = 0; b <= kLastByte; ++b) {
      const auto pos = static_cast<size_t>(kBytePosition[b] - 1);
      byDigit |= ByteValue(b) != 0xFF && mask_.compare(pos, 2, address, pos, 2) != 0;
    }
    if (byDigit && !IsDigitSlave(address)) walk_.digitSlaves.push_back(address);
  }

  // The masks that got an error line in this step.
  const std::vector<std::string>& ErrorMasks() const { return errors_; }

 private:
  // What a collision at a byte value asks of the walk.
  enum class Verdict {
    kSplit,            // walk below it: its meters are not told apart yet
    kLookForOwnValue,  // walk below it for a meter whose own value holds its F digit
    kMayHide,          // error line: a meter no selection hears alone may hide there
    kExplained,        // the meters read out account for it
  };

  char& At(int pos) { return mask_[static_cast<size_t>(pos - 1)]; }

  int ByteValue(int b) {
    const int pos = kBytePosition[b];
    return HexValue(At(pos)) << 4 | HexValue(At(pos + 1));
  }

  void SetByte(int b, int value) {
    const int pos = kBytePosition[b];
    At(pos) = HexChar(value >> 4);
    At(pos + 1) = HexChar(value);
  }

  bool HoldsF(int b) {
    const int pos = kBytePosition[b];
    return At(pos) == 'F' || At(pos + 1) == 'F';
  }

  // The deepest digit of the number that holds a value; 0 when it is all wildcards.
  int NumberDepth() {
    for (int pos = kNumberDigits; pos >= 1; --pos) {
      if (At(pos) != 'F') return pos;
    }
    return 0;
  }

  // The deepest byte of the walk of whole values that holds a value; -1 when none does.
  int ByteDepth() {
    for (int b = kLastByte; b >= 0; --b) {
      if (ByteValue(b) != 0xFF) return b;
    }
    return -1;
  }

  // The deepest digit of the fabrication number that holds a value; 0 when none does.
  int FabricationDepth() {
    for (int pos = n_; pos >= kFirstFabricationDigit; --pos) {
      if (At(pos) != 'F') return pos;
    }
    return 0;
  }

  // The meters read out and the masks with an error line that a slave taking F digits as
  // wildcards would hear at a mask.
  struct Hearers {
    std::vector<std::string> meters;
    std::vector<std::string> unsplit;
    // The meters that account for a collision there: each meter once, each mask with an error
    // line twice (a collision that no selection split).
    int Accounted() const { return static_cast<int>(meters.size() + 2 * unsplit.size()); }
  };

  Hearers HeardAt(const std::string& mask) const {
    Hearers heard;
    for (const std::string& a : walk_.known) {
      if (DigitsMatch(mask, a)) heard.meters.push_back(a);
    }
    for (const std::string& m : walk_.unsplit) {
      if (DigitsMatch(mask, m)) heard.unsplit.push_back(m);
    }
    return heard;
  }

  int Accounted(const std::string& mask) const { return HeardAt(mask).Accounted(); }

  // What to do with a collision at byte b of the walk of whole values:
  // - at values without an F digit, or where fewer than two meters read out account for it, the
  //   walk goes below it to tell its meters apart;
  // - a value with an F digit is heard by every meter that takes F as the wildcard of that digit
  //   and whose own value it stands for (0Fh by 00h .. 0Eh): the meters read out account for
  //   its collision, but a meter whose own value it is may answer beside them. The walk goes
  //   below the first and the second byte with an F to look for that meter, except where the
  //   meters there share one value of the byte (at the first, and have shown that they take F
  //   as a wildcard): below it the walk would hear them again at every F value of every byte;
  // - right below such a byte, a collision at a value without an F digit is where a meter of
  //   that own value would answer no selection alone: the mask gets its error line, as does a
  //   second byte with an F that is the last byte;
  // - any other collision below a value with an F digit is explained by the meters read out.
  Verdict Judge(int b) {
    int withF = 0;
    for (int k = 0; k <= b; ++k) withF += HoldsF(k) ? 1 : 0;
    const Hearers heard = HeardAt(mask_);
    if (withF == 0 || heard.Accounted() < 2) return Verdict::kSplit;
    if (!HoldsF(b)) {
      return b > 0 && HoldsF(b - 1) ? Verdict::kMayHide : Verdict::kExplained;
    }
    if (SharedByte(heard, b) && (withF > 1 || ShownDigitWildcards(heard))) {
      return Verdict::kExplained;
    }
    if (withF == 1) return Verdict::kLookForOwnValue;
    if (withF == 2) return b < kLastByte ? Verdict::kLookForOwnValue : Verdict::kMayHide;
    return Verdict::kExplained;
  }

  bool IsDigitSlave(const std::string& address) const {
    return std::find(walk_.digitSlaves.begin(), walk_.digitSlaves.end(), address) !=
           walk_.digitSlaves.end();
  }

  // Whether what was heard answers where it matches by an F digit: a mask with an error line
  // stands for meters the walk could not tell apart, which the walk below would not tell apart
  // either; otherwise every meter must have shown that it takes F digits as wildcards.
  bool ShownDigitWildcards(const Hearers& heard) const {
    return !heard.unsplit.empty() ||
           std::all_of(heard.meters.begin(), heard.meters.end(),
                       [&](const std::string& m) { return IsDigitSlave(m); });
  }

  // Whether the meters and masks heard share one value of byte b, not FFh.
  static bool SharedByte(const Hearers& heard, int b) {
    const auto pos = static_cast<size_t>(kBytePosition[b] - 1);
    std::vector<std::string> values;
    for (const auto* list : {&heard.meters, &heard.unsplit}) {
      for (const std::string& m : *list) values.push_back(m.substr(pos, 2));
    }
    if (values.empty() || values.front() == "FF") return false;
    return std::all_of(values.begin(), values.end(),
                       [&](const std::string& v) { return v == values.front(); });
  }

  // The error line of a mask where a meter no selection hears alone may hide: a manufacturer
  // byte the mask leaves open names the byte that the meters colliding there share, as that
  // meter would have it.
  void UnsplitWithSharedMaker() {
    const Hearers heard = HeardAt(mask_);
    std::string mask = mask_;
    if (heard.Accounted() == 0) {
      Unsplit(mask);
      return;
    }
    const std::string& any = heard.meters.empty() ? heard.unsplit.front() : heard.meters.front();
    for (int b = 2; b <= kLastByte; ++b) {
      const auto pos = static_cast<size_t>(kBytePosition[b] - 1);
      if (ByteValue(b) == 0xFF && SharedByte(heard, b)) mask.replace(pos, 2, any, pos, 2);
    }
    Unsplit(mask);
  }

  // A collision at a number: its bytes are walked as whole values.
  void StartWholeValues() {
    walk_.wholeValues = true;
    SetByte(0, 0);
  }

  // The next whole value or fabrication digit. A byte or digit that has run through leaves the
  // mask at the collision it was walked below; one whose meters are still not accounted for gets
  // its error line. Once the version has run through, the number's digits go on.
  void WholeNext() {
    for (;;) {
      const int p = FabricationDepth();
      if (p != 0) {
        if (MBChannel::StepDecimalDigit(At(p))) return;
        CloseCollision();
        continue;
      }
      const int b = ByteDepth();
      if (b < 0) break;
      const int value = ByteValue(b);
      if (value < 0xFE) {
        SetByte(b, value + 1);
        return;
      }
      SetByte(b, 0xFF);
      CloseCollision();
    }
    walk_.wholeValues = false;
    NumberNext();
  }

  // The number's next value after a selection answered by one meter or by none. A digit that
  // has run through leaves the mask at the collision it was walked below: one whose meters are
  // not all read out holds meters with F digits in their number, and its bytes are walked with
  // those F digits kept as values.
  void NumberNext() {
    for (;;) {
      const int d = NumberDepth();
      if (d == 0) break;
      if (MBChannel::StepDecimalDigit(At(d))) return;
      if (d == 1) break;
      if (Accounted(mask_) < 2) {
        StartWholeValues();
        return;
      }
    }
    // The mask has run through: a next bus address starts with nothing known.
    walk_ = MBAddressWalk();
  }

  void CloseCollision() {
    if (Accounted(mask_) < 2) Unsplit(mask_);
  }

  void Unsplit(const std::string& mask) {
    walk_.unsplit.push_back(mask);
    errors_.push_back(mask);
  }

  std::string& mask_;
  const int n_;
  MBAddressWalk& walk_;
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
