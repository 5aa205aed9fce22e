#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>

#include "tests/peers/peer_device.h"

namespace peers {

// What a simulated device does wrong with one answer.
enum class FaultKind {
  kNone,
  kSilence,       // no answer at all
  kPieces,        // the answer in `pieces` parts, `pause` between them
  kStream,        // the start of the answer, then `word` (else "0") every `every` for `pause`
                  // (0: until the next request), never an end mark: a streaming device
  kJunkFirst,     // noise before the answer
  kBadChecksum,   // the answer's check field is wrong
  kErrorWord,     // the device's error text `word` ("FEHLER", "TIMEOUT", "FALSCHE") instead
  kEcho,          // the request comes back first (a two-wire converter), then the answer
  kOtherAddress,  // the answer names another address (or, for a record, another slot)
  kDrop,          // the connection is dropped instead of answering
  kTrickle,       // the start of the answer, then one byte every `pause`, never an end mark
  kLate,          // the whole answer `pause` after the request, in place of the usual delay
};

struct Fault {
  FaultKind kind = FaultKind::kNone;
  std::chrono::milliseconds pause{0};
  int pieces = 3;
  std::string word;
  std::chrono::microseconds every{0};

  static Fault Of(FaultKind kind) {
    Fault fault;
    fault.kind = kind;
    return fault;
  }
};

// The faults a device applies: one for each coming request in order, then `always`.
class FaultPlan {
 public:
  void Push(Fault fault);
  void SetAlways(Fault fault);
  // Forgets the faults queued for coming requests.
  void Clear();
  // The fault for the request now answered.
  Fault Take();

 private:
  std::mutex mutex_;
  std::deque<Fault> next_;
  Fault always_;
};

// Puts `answer` on the line as `fault` says, after `delay`. Device-specific faults
// (kBadChecksum, kErrorWord, kOtherAddress) are already in `answer`; here they send it plainly.
void Deliver(const Fault& fault, std::string_view request, const std::string& answer,
             std::chrono::milliseconds delay, Sink& sink);

}  // namespace peers
