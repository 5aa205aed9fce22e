#include "orvomaster/readings/operator_presence.h"

#include "orvomaster/foundation/state.h"
#include "platform/ui/unattended.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

// Set while the scheduler's fetch cycle runs.
bool zeitplanLauf = false;

}  // namespace

void ZeitplanLaufMarkieren(bool markiert) { zeitplanLauf = markiert; }

bool KeinBedienerAnwesend() { return KeinBedienerAnwesend(platform::ui::ShowsDialogs()); }

bool KeinBedienerAnwesend(bool zeigtDialoge) {
  if (zeitplanLauf) return true;
  const std::string words = platform::vb::UCase(Kommandozeile);
  if (words.find("AUTO") != std::string::npos) return true;
  if (words.find("ZSTANDEINTRAGEN") != std::string::npos) return true;
  return !zeigtDialoge;
}

}  // namespace orvo
