#pragma once

#include <string>

// The portal customer number of this Mandant: the Mandant number, but 9000 for Mandant 9004.
namespace orvo {

std::string PortalKundenNr();

}  // namespace orvo
