#pragma once

#include <cstdint>
#include <string>

// The import of the basis database's collectors (table IER on adobasis) into the portal's
// databoxes (adoExport) of one customer: each collector becomes, or refreshes, the customer's
// databox of the same name (names compare without regard to case, as on the server). Nothing
// is deleted; other customers' databoxes are never touched.
namespace orvo {

// The databox_type of a collector type text: 3, then in this order, the last match winning:
// "IER" 4; "Quelm" or "Multi" 5; "Kesk" or "Brask" 3 (these three exactly); upper-cased
// "KESK08 MB" 13, "KESK08 MOD" 14, "VBZ" 1, "VIRTUELL" 1.
int32_t DataboxTypAusIerTyp(const std::string& ier_typ);

// Imports every IER row into the databoxes of customer `customer_number`. The result is the
// number of collectors written (inserted or refreshed); -1 no portal connection (LetzterFehler
// "Keine Verbindung zur Lumio Datenbank! > ...") or no such customer ("Customer ID nicht
// gefunden ..."); -3 the customer's databoxes could not be read; -5 IER could not be read. An
// error while writing ends the import with -4, the line "Fehler LumioImportZaehlerAusBasisMdb :
// " and the error text logged; the databoxes written before stay.
int32_t LumioImportDataboxenAusBasisMdb(const std::string& customer_number);

}  // namespace orvo
