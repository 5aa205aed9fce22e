#pragma once

#include <string>

// The guard against a second start for the same Mandant: a lock file in the Mandant's database
// folder, DBPath & "OrvoMaster" & Mandant & ".lock". Every instance holds a shared lock on it
// until its process ends (the kernel drops it then, so a crash leaves nothing stale); a start
// that tests tries an exclusive lock without waiting first, which fails while any other instance
// holds its shared lock. The descriptor is close-on-exec, so the scripts and programs the
// instance starts never hold the lock after it ended. The locks belong to the open file
// description (F_OFD_SETLK), so turning the exclusive lock into the shared one is atomic.
namespace orvo {

enum class InstanzPruefung {
  kFrei,        // no other instance: this one now holds the lock
  kBelegt,      // another instance holds it: this start must end
  kOhneSperre,  // no lock file could be opened (no DBPath, a missing folder): the start goes on
};

// The lock file of `dbPath` (a stored path, "\" read as "/") and `mandant`.
std::string InstanzSperrDatei(const std::string& dbPath, const std::string& mandant);

// Takes this instance's lock. With `pruefen` the exclusive test comes first; without it (the
// start with MULTISTART) the shared lock is taken directly, waiting for no one. kOhneSperre
// leaves the reason in LetzterFehler. A later call releases the lock of an earlier one first.
InstanzPruefung InstanzSperreNehmen(const std::string& dbPath, const std::string& mandant,
                                    bool pruefen);

// Releases this instance's lock (tests; the process end releases it anyway).
void InstanzSperreFreigeben();

}  // namespace orvo
