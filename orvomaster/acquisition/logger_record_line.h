#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"

// The text line that one record of a logger's memory becomes: appended to the day file and
// handed to the raw record store, which finds the position in field 1, the Tm in field 3 and
// the values from field 4 on (the column numbers of a logger's memory file 0).
namespace orvo {

// What a value slot holds until a record read fills it: a slot still holding it after the
// read was not in the answer (no logger writes the smallest Long as a counter value).
inline constexpr int32_t kValueNotRead = std::numeric_limits<int32_t>::min();

// "name;position;date and time;Tm;value 1;...;value n;" with n = AnzEing + AnalogEingaenge:
// the record time shown as the short date, a blank and the long time (the date alone at
// midnight), then as a decimal Tm; the values of `values` from element 1 on (element 0, the
// record time of the record reads, is not used). The values end at the first element that
// holds kValueNotRead or lies past `values`: the line of an answer without every value is
// short, which the judgement of record_answers.h refuses.
std::string LoggerRecordLine(const TolvTyp& record, int32_t position, Tm tm,
                             const std::vector<int32_t>& values);

}  // namespace orvo
