/*
 * Keeps a queue of faults, one per request, with a fallback fault, and turns a chosen fault into
 * the sends, drops or streams a simulated device puts on its Sink. A device calls Take once for
 * each request it answers. It then hands the result to Deliver, together with the answer it
 * already built.
 */
#include "tests/peers/faults.h"

#include <algorithm>

namespace peers {

void FaultPlan::Push(Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  next_.push_back(std::move(fault));
}

void FaultPlan::SetAlways(Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  always_ = std::move(fault);
}

void FaultPlan::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  next_.clear();
}

// Queued faults come out first, in the order they were pushed. Once the queue is empty, each call
// returns a copy of always_, which Clear leaves untouched.
Fault FaultPlan::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (next_.empty()) return always_;
  Fault fault = std::move(next_.front());
  next_.pop_front();
  return fault;
}

void Deliver(const Fault& fault, std::string_view request, const std::string& answer,
             std::chrono::milliseconds delay, Sink& sink) {
  switch (fault.kind) {
    case FaultKind::kSilence:
      return;
    case FaultKind::kDrop:
      sink.Drop();
      return;
    case FaultKind::kStream: {
      // Everything from the last 'x' onward is held back. With no 'x', the whole answer goes out
      // before the stream starts.
      size_t end_mark = answer.rfind('x');
      sink.Send(delay, answer.substr(0, end_mark == std::string::npos ? answer.size() : end_mark));
      // A zero or negative `every` falls back to 500 µs between words.
      auto every = fault.every.count() > 0 ? fault.every : std::chrono::microseconds(500);
      sink.Stream(delay, every, fault.word.empty() ? "0" : fault.word, fault.pause);
      return;
    }
    case FaultKind::kPieces: {
      size_t parts = static_cast<size_t>(std::max(1, fault.pieces));
      // Ceiling division: a 10-byte answer in 3 pieces gives 4, 4 and 2 bytes. A piece count below
      // 1 counts as 1, and an empty answer sends nothing.
      size_t size = (answer.size() + parts - 1) / parts;
      auto at = delay;
      for (size_t start = 0; start < answer.size(); start += size) {
        sink.Send(at, answer.substr(start, size));
        at += fault.pause;
      }
      return;
    }
    case FaultKind::kJunkFirst:
      sink.Send(delay, "\x01#~W\xff" + answer);
      return;
    case FaultKind::kLate:
      // The usual delay is ignored here; only `pause` decides when the answer leaves.
      sink.Send(fault.pause, answer);
      return;
    case FaultKind::kEcho:
      sink.Send(std::chrono::milliseconds(0), std::string(request));
      sink.Send(delay, answer);
      return;
    case FaultKind::kTrickle: {
      size_t end_mark = answer.rfind('x');
      sink.Send(delay,
                answer.substr(0, end_mark == std::string::npos ? answer.size() / 2 : end_mark));
      auto every = fault.pause.count() > 0 ? fault.pause : std::chrono::milliseconds(50);
      // The first trickled byte follows the partial answer by one interval.
      sink.Trickle(delay + every, every, "0");
      return;
    }
    default:
      sink.Send(delay, answer);
      return;
  }
}

}  // namespace peers
