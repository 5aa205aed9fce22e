#pragma once

#include <cstdint>
#include <string>

// The import of the basis database's meters (table Zaehler on adobasis, level stufe above 0)
// into the portal meters (lumio_meters on adoExport) of the Mandant's portal customer: all of
// them ("Alle", linked into a tree by level) or those of one source (ZQuelle). New meters are
// inserted, known ones refreshed; the portal's meter_id goes back into Zaehler, and every meter
// gets its index row from its tariff.
namespace orvo {

// Imports the meters of `source` ("Alle" or a ZQuelle). The result is existing * 1000 + new,
// with LetzterFehler "Sync mit <source> : <new> Zähler eingetragen. <existing> Zähler waren
// bereits eingetragen." (also logged); -1 no portal connection or no customer for MandantNr;
// -3 the customer's portal meters could not be read; -4 the source rows could not be read (also
// when reading them fails part-way; LetzterFehler the error text). A step of a meter that
// fails is logged as "Fehler LumioImportZaehlerAusBasisMdb : <text>  <context>" and skipped; a
// meter whose portal row cannot be written gets nothing further. A source row with an empty
// lznr or eingnr, and a level above 8 in the tree, are logged and left out.
int32_t LumioImportZaehlerAusBasisMdb(const std::string& source);

}  // namespace orvo
