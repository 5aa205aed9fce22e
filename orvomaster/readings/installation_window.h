#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// A meter's installation and removal at its place applied to its stored readings before
// new ones are added: readings before the installation and after the removal go.
namespace orvo {

// The rows of one meter and tariff in zaehlerstaende: the key and index columns of the
// table's layout, their values and the meter's name for the question.
struct ReadingsKey {
  std::string key_column;
  std::string index_column;
  int32_t lznr = 0;
  int32_t tarif = 0;
  std::string zname;
};

// The installation of meter `lznr` as a reading's tm (UTC: raw rows are stored in standard
// time, and a reading's tm is the raw Tm less an hour): its installation date (local time) of
// the place assignment in the basis database, turned into standard time as the counter files
// do, less 3600. The first raw row after the installation is thus the first with a tm above
// it, in the counter file, in zaehlerstaende and in the portal alike. 0 when the meter has no
// place assignment with an installation date.
int32_t InstallationReadingTm(int32_t lznr);

// With a place assignment of the meter in the basis database: when `last` (a reading's tm)
// lies before the installation (InstallationReadingTm), `last` becomes that tm and `reading`
// 0, and the rows up to it are deleted once the operator agrees (asked only when an operator
// is present; otherwise the question is logged and the rows go). A removal date sets
// `removal` to its Tm (else 0) and deletes the rows after it. False when the operator said No
// (nothing deleted).
bool ApplyInstallationWindow(platform::db::Connection& target, const ReadingsKey& key,
                             int32_t& last, double& reading, int32_t& removal);

}  // namespace orvo
