#pragma once

#include "platform/vb/variant.h"

// Two lookups in the tariff-group table of the basis database through daoBasis.
namespace orvo {

// The base unit of tariff group `tagrpNr`: column BasisEinheit for `which` 0, BasisEinheitLst
// for 1, read with GetTabllenFeld (table TAGRP, key TAGRP_NR) and returned as that gives it.
// Any other `which` gives Empty without reading the database. Errors reach the caller.
platform::vb::Variant GetBasisEinheit(const platform::vb::Variant& tagrpNr,
                                      const platform::vb::Variant& which);

// The column basistarif of tariff group `taGrpNr` in table TaGrp; -1 when the group is missing
// or its basistarif is Null. An error keeps its text in LetzterFehler and gives -1.
platform::vb::Variant GetBasisTarif(const platform::vb::Variant& taGrpNr);

}  // namespace orvo
