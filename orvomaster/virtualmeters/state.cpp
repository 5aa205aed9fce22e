/*
 * Yields to a test hook or the event loop, and holds the program-wide busy mark.
 */
#include "orvomaster/virtualmeters/state.h"

#include "platform/ui/event_pump.h"

namespace orvo {

void VbzEreignisse() {
  if (VbzEreignisseHook) {
    VbzEreignisseHook();
    return;
  }
  static platform::ui::EventPacer pacer;
  pacer.DoEvents();
}

VbzBelegung::VbzBelegung() {
  if (VbzBerechnungBelegt) return;
  VbzBerechnungBelegt = true;
  erhalten_ = true;
}

VbzBelegung::~VbzBelegung() {
  // Only the holder clears the mark, so a refused second computation cannot free the first's.
  if (erhalten_) VbzBerechnungBelegt = false;
}

}  // namespace orvo
