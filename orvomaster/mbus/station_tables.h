#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"

// The M-Bus table of a central station in the raw-data database ("<collector>_MB": one row per
// stored telegram) and the store run that decodes a station job's telegrams into it and into
// the meters' index lists.
namespace orvo {

// The station table of collector `name` as SQL names it on the engine (quoted; Oracle upper
// case); empty when the name is no plain table name (letters, digits, "_", "-").
std::string StationMBusTable(const std::string& name, int16_t engineType);

// Creates the M-Bus table of every collector of `liste` (rows from 1; row 0 is the header)
// whose name begins with a capital "Z", or adds lznr and MB_Id where an older table lacks
// them. `engineType` 0 is the raw-data database's. Errors of single steps are skipped.
void Quelm_MBusTabelle_ErzeugenADO(std::vector<TolvTyp>& liste, int16_t engineType = 0);

// The store run of a station job: creates the control (MBusCtrl), decodes every fetched
// telegram (texts and read times per channel from 0; the count from `zeiten`), writes the
// meter's index list on adobasis and adds one row per telegram (KanalNr from 1, Anz 1) with a
// bound INSERT on `rohdatenDb`. A channel with read time 0 or less, a text of 6 characters or
// fewer, or a telegram the control refuses is skipped. The number of rows added; -1 the
// basis database cannot be opened; -2 an error (LetzterFehler, logged; rows added stay).
int32_t Quelm_MBus_LetzteAuslesungEingangAlleSpeichern(platform::db::Connection& rohdatenDb,
                                                       TolvTyp& tolv,
                                                       std::vector<std::string>& texte,
                                                       std::vector<int32_t>& zeiten,
                                                       StatusLabel& status);

// Stores one channel's telegram of the read-dates path (KanalNr from 0): a new row with Anz 1,
// or, for a row of that channel and read time, a new store time and Anz + 1. 1 written; 0
// nothing to write (read time 0 or less, 6 characters or fewer) or the table not opened; -2
// an error (logged).
int32_t Quelm_MBus_LetzteAuslesungEingangSpeichern(platform::db::Connection& rohdatenDb,
                                                   TolvTyp& tolv, int32_t kanal,
                                                   const std::string& telegramm, int32_t zeit,
                                                   int32_t lznr, StatusLabel& status);

}  // namespace orvo
