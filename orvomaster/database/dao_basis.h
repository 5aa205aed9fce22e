#pragma once

#include <cstdint>
#include <string>

#include "platform/db/dao_database.h"

// Opening and closing the basis database through DAO (the handle daoBasis and its flag
// BasisOffen, state.h). The file is opened shared, for reading and writing; a missing file is
// an error and is never created, and a file of 0 bytes fails as no database (3343).
namespace orvo {

// Opens folder & fileName into `database`, unless `isOpen` is already -1 (then nothing is
// touched and the result is true). Sets `isOpen` to -1 on success and 0 on failure. A failure
// keeps its text in LetzterFehler and logs "Fehler bei OeffneBasisMDB V3: ..."; only when the
// engine says its object is gone (3420) or unset (91) is the open tried once more, and an
// error of that second try reaches the caller.
bool OeffneBasisMDB(platform::db::dao::Database& database, const std::string& folder,
                    const std::string& fileName, int16_t& isOpen);

// Like OeffneBasisMDB with BasisOffen as the flag. With "FEHLERSUCHE" on the command line it
// logs what it did. A failure logs "Fehler bei OeffneBasisMDB V2: ..." and returns false.
bool V2OpenDatenbank(platform::db::dao::Database& database, const std::string& folder,
                     const std::string& fileName);

// Closes `database` and releases the handle when BasisOffen is not 0, then sets BasisOffen to
// 0. Returns 0, or the number of the error that stopped it (kept in LetzterFehler, logged,
// with a beep).
int32_t CloseDatenbankBasis(platform::db::dao::Database& database);

}  // namespace orvo
