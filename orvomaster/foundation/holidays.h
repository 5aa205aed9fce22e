#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vb/vb_date.h"

// The yearly list of 65 named days behind the holiday tables of the basis database: public
// holidays, church feasts and memorial days, the Advent Sundays, the starts of the seasons
// and the two summer-time switch Sundays. A day's position in the list is its holiday number
// (column FTgNr) and never changes. The Sunday searches go by the culture's weekday name
// "So", as the summer-time rule does.
namespace orvo {

// One named day of a year.
struct FeiertagEintrag {
  std::string Tag;             // the day's name
  platform::vb::VbDate Datum;  // 00:00:00 of the day in the requested year
  bool Feiertag = false;       // taken into the holiday tables as a public holiday
  bool Bundesweit = false;     // holds in every federal state
};

// The number of entries of the list, positions 0 to 64.
inline constexpr int kFeiertagAnzahl = 65;

// Replaces `liste` with the 65 days of `jahr`. A date that cannot be read for the year
// raises the reading's error; the positions filled before it stay filled.
void FeiertageListe(int32_t jahr, std::vector<FeiertagEintrag>& liste);

// Easter Sunday of the year by Gauss's formula for the Gregorian calendar (years 1583 to
// 4099).
platform::vb::VbDate Ostersonntag(int32_t jahr);

// The last Sunday on or before 24 December; the zero date when no day is named "So".
platform::vb::VbDate VierterAdvent(int32_t jahr);
// The first Sunday of October; the zero date as above.
platform::vb::VbDate ErsterSonntagOktober(int32_t jahr);
// The second Sunday of May; the zero date as above.
platform::vb::VbDate ZweiterSonntagMai(int32_t jahr);

}  // namespace orvo
