#pragma once

#include <string>

#include "platform/vb/variant.h"

// The tariff lists of a meter: one entry per tariff assignment (tazuordnung joined to its
// tariff ta and that tariff's group tagrp), in the order of the tariffs' Ta_Reihenfolge, each
// entry closed by ";". The first number serves the meter loaders as the meter's tariff for
// several source kinds.
namespace orvo {

// Over adobasis; the meter number is bound as a parameter. When the query cannot be opened
// (logged by the open) the four texts keep their values. Other errors reach the caller,
// also with the texts unchanged.
void ADO_ZaehlerTarifListeLaden(const platform::vb::Variant& zlznr, std::string& names,
                                std::string& units, std::string& colours, std::string& numbers);

// The same over daoBasis; every error (also daoBasis not open) reaches the caller with the
// texts unchanged.
void ZaehlerTarifListeLaden(const platform::vb::Variant& zlznr, std::string& names,
                            std::string& units, std::string& colours, std::string& numbers);

// The colour number a tariff without TA_Farbe is drawn in (entries of the standard 16-colour
// palette): 1 dark blue, 2 dark green, 3 dark cyan, 5 dark red, any other light cyan.
int32_t DefaultTariffColour(int32_t zta);

}  // namespace orvo
