#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The conversions of the ';'-fields of a station reply. Each writes its target only when the
// conversion succeeds and says whether it did, so that a field the station leaves empty or
// garbled keeps the target's previous value; the error text of a failure goes to `fault` when
// given. Numbers are read under the program's regional
// settings (German by default), whole numbers rounded half to even.
namespace orvo {

// "integer": the text as a Long (CLng); empty, non-numeric or out-of-range text fails.
bool ReadInteger(std::string_view text, int32_t& target, std::string* fault = nullptr);

// A number rounded to a Long; fails outside the Long range.
bool RoundToLong(double number, int32_t& target, std::string* fault = nullptr);

// The leading number of the text (Val: blanks skipped, "." as decimal point, 0 when the text does
// not begin with a number); fails only for a hexadecimal number outside the Long range.
bool ReadLeadingNumber(std::string_view text, double& target, std::string* fault = nullptr);

// "value": the leading number of the text (Val: "." as decimal point, 0 when the text does not
// begin with a number) rounded to a Long; fails only outside the Long range.
bool ReadValue(std::string_view text, int32_t& target, std::string* fault = nullptr);

// "real": the text as a Double (CDbl, "2,5" is 2.5 and "2.5" is 25 under German settings);
// empty or non-numeric text fails.
bool ReadReal(std::string_view text, double& target, std::string* fault = nullptr);

// "byte": the text as a Byte (CByte); empty, non-numeric or out-of-range text fails.
bool ReadByte(std::string_view text, uint8_t& target, std::string* fault = nullptr);

// "number text": ZahlAusText with an empty unit, 0 for an empty or non-numeric text; never
// fails.
bool ReadNumberText(std::string_view text, double& target, std::string* fault = nullptr);

// "station time": the value of the text taken as seconds since 01.01.1980 and turned into a
// Tm by Quelm_ZeitInText (station time 0 gives 0); fails outside the Tm range.
bool ReadStationTime(std::string_view text, int32_t& target, std::string* fault = nullptr);

}  // namespace orvo
