#pragma once

#include <array>
#include <cstdint>
#include <string>

// The decoded M-Bus telegram of a meter behind a central station: what the four-channel
// control reported of it, record by record, and the meter it belongs to.
namespace orvo {

// One data record of a telegram. The last four fields keep the record's previous value and
// time, from which a rate per hour is formed when a decode is given a read time.
struct MBusSatzWert {
  std::string VIB;               // value-information text with the unit in square brackets
  double Wert = 0;               // the record's value
  std::string Einheit;           // the unit (the text between "[" and "]", or the whole VIB)
  uint8_t IndexGeschrieben = 0;  // 255 once an index-list row was added for the record
  double WertAlt = 0;            // Wert of the decode before
  int32_t TmWert = 0;            // read time given to the decode
  int32_t TmWertAlt = 0;         // TmWert of the decode before
  double ProStunde = 0;          // (Wert - WertAlt) per hour between the two read times
};

// The telegram decoded last. Records are numbered from 1 (entry 0 is not used); a decode
// overwrites only the records its telegram has, so entries beyond `AnzDR` keep older values.
struct MBusSatzTyp {
  std::string MB_Id;  // the meter's ident number as decimal text
  uint8_t AnzDR = 0;  // number of data records of the telegram
  std::array<MBusSatzWert, 256> Werte{};
  int32_t lznr = 0;  // the meter whose zaehler.MB_id is MB_Id; 0 when none has it
};

}  // namespace orvo
