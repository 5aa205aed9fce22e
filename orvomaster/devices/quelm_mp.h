#pragma once

#include <cstdint>
#include <string>

// The measuring-period record of a Quelm central station: the state of its current quarter
// hour as the station's momentary-value read (command G9) and the measuring-period parse
// (command G5) leave it, with the columns of the portal's online table. Plain data; Tm is
// seconds since 01.01.1970 of the program's wall clock. The values as the G9 answer gives them
// (MPNummer to EingStatusByte) feed the whole-number columns and the read's trace line.
namespace orvo {

struct QuelmMPTyp {
  int32_t Tm = 0;
  int16_t MPNummer = 0;  // measuring period of the day
  double PTrendWert = 0;
  double PMomWert = 0;
  double TRestWert = 0;  // seconds left
  double PMaxWert = 0;
  double WMomWert = 0;
  double PAbgeschaltetWert = 0;  // power switched off
  double PRestWert = 0;
  double MPZusatz16 = 0;
  double MPZusatz19 = 0;
  double MPZusatz20 = 0;
  double MPZusatz18 = 0;
  double MPZusatz17 = 0;
  uint8_t EingStatusByte = 0;  // the input states as one byte
  int32_t P_Max = 0;           // power limit
  int32_t P_Mom = 0;
  int32_t P_Trend = 0;
  int32_t P_TrendLZ = 0;
  int32_t P_Rest = 0;  // average power that may still be drawn in the period
  int32_t P_KorrPlus = 0;
  int32_t P_KorrMinus = 0;
  int32_t P_Diff = 0;
  int32_t P_EigenErz = 0;
  int32_t W_Mom = 0;  // energy drawn so far in the period
  int32_t W_EigenErz = 0;
  int32_t P_Max_Trafo = 0;
  int32_t MPNr = 0;   // number of the measuring period
  int32_t TgNr = 0;   // day number: (Tm - 1) \ 86400
  int32_t TRest = 0;  // seconds left in the period
  int32_t P_LastMP = 0;
  std::string Reihenfolge;
  int32_t P_RestzuRegeln = 0;
  int32_t P_AlleZugeschaltet = 0;
  int32_t P_AlleAbgeschaltet = 0;
  int32_t P_Reserve = 0;
  int32_t AusgStatusAlle = 0;
  int32_t EingStatusAlle = 0;  // bit 31 follows the period's status flag
  int32_t QuelmStatus = 0;
  int32_t RestZuRegelnEingeschalteteGM = 0;
  int32_t P_Zugeschaltet = 0;
  double St_b = 0;
  double St_r = 0;
  double St_b_NextMP = 0;
  double St_r_NextMP = 0;

  bool operator==(const QuelmMPTyp&) const = default;
};

}  // namespace orvo
