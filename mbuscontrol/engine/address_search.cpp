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

// In a search of job 9006 the manufacturer, version and medium (positions 9 to 16) are
// hexadecimal digits; every other position is a decimal digit.
bool IsHexDigitPosition(bool hexDigits, int pos) { return hexDigits && pos >= 9 && pos <= 16; }

// The number of leading mask characters a secondary search walks: 16 of 16 or 18 (the last two
// are a bus address), 24 of 24; 0 for any other length.
int WalkedDigits(size_t length) {
  if (length == 16 || length == 18) return 16;
  return length == 24 ? 24 : 0;
}

uint32_t Bit(int pos) { return 1u << pos; }

// The position the walk stands on: the last digit that holds a value (F kept as a value too);
// 0 when every digit is the wildcard.
int WalkDepth(const std::string& mask, int n, const MBDigitWalk& walk) {
  for (int pos = n; pos >= 1; --pos) {
    if (mask[static_cast<size_t>(pos - 1)] != 'F' || (walk.keptWildcard & Bit(pos)) != 0) {
      return pos;
    }
  }
  return 0;
}

// Begins the walk over the values of digit `pos`, entered because the mask above it collided.
void OpenDigit(MBDigitWalk& walk, int pos, bool hexDigit) {
  walk.heard[pos] = 0;
  if (hexDigit) walk.opened |= Bit(pos);
}

}  // namespace

int32_t MBChannel::StepDecimalDigit(char& c) {
  if (c >= '0' && c <= '8') {
    ++c;
    return 1;
  }
  if (c == '9') c = 'F';
  return 0;
}

// A slave takes an F in any digit of a selection as the wildcard of that digit, whatever the
// digit's place in its byte, so F is no value of its own: a hexadecimal digit counts 0 to E and
// then is the wildcard again, and the walk carries on to the left. (Counting whole bytes through
// 00..FE would select the slaves of a byte once more with every value that holds an F digit,
// each time walking the next byte again.) A meter whose digit is F answers only the wildcard of
// that digit; `KeepWildcard` walks the digits after it for such meters.
int32_t MBChannel::StepHexDigit(char& c) {
  if ((c >= '0' && c <= '8') || (c >= 'A' && c <= 'D')) {
    ++c;
    return 1;
  }
  if (c == '9') {
    c = 'A';
    return 1;
  }
  if (c == 'E') c = 'F';
  return 0;
}

int32_t MBChannel::SearchKind() const { return jobQueue.empty() ? 0 : jobQueue[0]->code; }

void MBChannel::StepSecondaryMask(std::string& mask, int32_t length, int32_t next) {
  const int n = WalkedDigits(static_cast<size_t>(length));
  if (n == 0 || static_cast<int>(mask.size()) < n) return;
  MBDigitWalk none;
  MBDigitWalk& walk = jobQueue.empty() ? none : jobQueue[0]->walk;
  const bool hexDigits = SearchKind() == 9006;
  if (next == 0) {
    // A collision: two meters or more answer the value the walk stands on.
    walk.heard[WalkDepth(mask, n, walk)] = 2;
    for (int pos = 1; pos <= n; ++pos) {
      if (mask[static_cast<size_t>(pos - 1)] == 'F' && (walk.keptWildcard & Bit(pos)) == 0) {
        mask[static_cast<size_t>(pos - 1)] = '0';
        OpenDigit(walk, pos, IsHexDigitPosition(hexDigits, pos));
        return;
      }
    }
    // No wildcard left: the mask names one slave that could not be told apart.
    if (SCRSlaveSearchListWithErrorMessages) {
      AppendResultLine(SecondaryErrorLine(SearchKind(), mask));
    }
    StepSecondaryMask(mask, length, 1);
    return;
  }
  for (int pos = n; pos >= 1; --pos) {
    char& c = mask[static_cast<size_t>(pos - 1)];
    if ((walk.keptWildcard & Bit(pos)) != 0) {
      // The meters with F in this digit are walked: carry on to the left.
      walk.keptWildcard &= ~Bit(pos);
      continue;
    }
    if (!IsHexDigitPosition(hexDigits, pos)) {
      if (StepDecimalDigit(c)) return;
      continue;
    }
    if (StepHexDigit(c) || KeepWildcard(mask, n, pos)) return;
  }
  mask[0] = 'F';
}

// Digit `pos` has run through 0 to E below a collision. When it heard one meter at most there,
// the others answer only the wildcard of this digit: their digit is F. The walk then keeps F as
// the value of this digit and walks the digits after it, which tell those meters apart; a meter
// found before answers there again but is listed once. True when the walk goes on there.
bool MBChannel::KeepWildcard(std::string& mask, int n, int pos) {
  MBDigitWalk& walk = jobQueue[0]->walk;
  if ((walk.opened & Bit(pos)) == 0) return false;
  walk.opened &= ~Bit(pos);
  if (walk.heard[pos] > 1) return false;
  if (pos == n) {
    // No digit after this one: the meters with F here cannot be told apart.
    if (SCRSlaveSearchListWithErrorMessages) {
      AppendResultLine(SecondaryErrorLine(SearchKind(), mask));
    }
    return false;
  }
  walk.keptWildcard |= Bit(pos);
  mask[static_cast<size_t>(pos)] = '0';
  OpenDigit(walk, pos + 1, IsHexDigitPosition(true, pos + 1));
  return true;
}

void MBChannel::NoteMeterHeard(const std::string& mask) {
  const int n = WalkedDigits(mask.size());
  if (n == 0 || jobQueue.empty()) return;
  MBDigitWalk& walk = jobQueue[0]->walk;
  uint8_t& heard = walk.heard[WalkDepth(mask, n, walk)];
  if (heard < 2) ++heard;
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
  {
    MBusLockGuard lock(MBusLockTelegram);
    good = jobResult == 3 && telegram;
    if (good) AppendSlaveLine(SlaveListLine(*telegram));
  }
  if (good) NoteMeterHeard(job1.data);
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
