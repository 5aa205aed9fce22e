#pragma once

// Compacting and repairing the base database file DBPath & BasisDBName from the settings form,
// with the messages the operator gets and the DAO handle daoBasis opened again afterwards.
namespace orvo {

enum class BasisWartungArt { kKomprimieren, kReparieren };

// Closes every handle of the program on the base database file, keeps a backup copy with a
// name of its own beside it and then compacts it (ADO_CompressDB) or repairs it (integrity
// check, REINDEX and the same compaction); the file is replaced only by a finished copy, and
// never while another process of the installation runs on the database folder. A refused or
// failed backup shows "Datenbank konnte nicht gesichert werden. ..." and a failed compaction
// or repair its error message; the action then ends with daoBasis closed. The ADO
// connections that were open on the file are open again afterwards. Done, it says so, sets
// BasisOffen to 0 and opens daoBasis again (OeffneBasisMDB); when that fails it shows
// "Datenbank konnte nicht geöffnet werden. ..." and ends the program. True when done and
// open again.
bool BasisDatenbankWarten(BasisWartungArt art);

}  // namespace orvo
