#pragma once

#include <cstdint>
#include <functional>

// The program-wide state of the virtual-meter computation: the cancel request, the busy mark
// that lets one computation run at a time, and the yield to the event loop. Tests reset it
// with ResetVirtualMeterState (zaehler_werte.h).
namespace orvo {

// 1 asks a running computation of all rows to stop after the current row; the computation
// sets it to 0 when it starts.
inline uint8_t AlleBerechnenAbbrechen = 0;

// True while a computation or a command that changes virtual-meter files runs (VbzBelegung).
inline bool VbzBerechnungBelegt = false;

// What a computation runs where it yields (once per slot, and once per part where a row is
// taken); empty: the event loop, at most every 10 ms. Tests put a step of their own here.
inline std::function<void()> VbzEreignisseHook;

// Yields as above.
void VbzEreignisse();

// Holds the busy mark while it lives, when it was free. Single-threaded: a computation that
// yields lets the event loop start another command, which finds the mark held.
class VbzBelegung {
 public:
  VbzBelegung();
  ~VbzBelegung();
  VbzBelegung(const VbzBelegung&) = delete;
  VbzBelegung& operator=(const VbzBelegung&) = delete;

  // False when another computation held the mark: the caller returns at once.
  bool Erhalten() const { return erhalten_; }

 private:
  bool erhalten_ = false;
};

}  // namespace orvo
