/*
 * Decides whether no operator can answer: first the unattended call-chain mark, then words on the
 * command line, then whether dialogs would show.
 */
#include "orvomaster/readings/operator_presence.h"

#include "orvomaster/foundation/state.h"
#include "platform/ui/unattended.h"
#include "platform/vb/strings.h"

namespace orvo {

bool KeinBedienerAnwesend() { return KeinBedienerAnwesend(platform::ui::ShowsDialogs()); }

bool KeinBedienerAnwesend(bool zeigtDialoge) {
  if (platform::ui::InUnattendedChain()) return true;
  // Upper-casing lets both words match in any letter case, and substring search also matches them
  // inside longer words.
  const std::string words = platform::vb::UCase(Kommandozeile);
  if (words.find("AUTO") != std::string::npos) return true;
  if (words.find("ZSTANDEINTRAGEN") != std::string::npos) return true;
  return !zeigtDialoge;
}

}  // namespace orvo
