/*
 * Maps Mandant 9004 to portal customer 9000; every other Mandant keeps its number.
 */
#include "orvomaster/readings/portal_customer.h"

#include "orvomaster/foundation/state.h"

namespace orvo {

std::string PortalKundenNr() { return MandantNr == "9004" ? "9000" : MandantNr; }

}  // namespace orvo
