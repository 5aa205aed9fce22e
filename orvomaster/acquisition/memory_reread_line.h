#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"

// The text line one record of a logger's memory file 0 becomes when the memory is read again:
// the line the raw record store takes (position in field 1, Tm in field 3, values from 4).
namespace orvo {

// "name;position;date and time;Tm;value 1;...;value n;" with n = AnzEing + AnalogEingaenge,
// `werte` as the record reads fill it (element 0 the Tm, elements 1 to n the values; the
// values end at a missing element or one holding kValueNotRead, as in LoggerRecordLine). The
// date and time text is VB's text of the date (the date alone at midnight). The Tm is taken
// as read, without any correction of the node's clock.
std::string MemoryRereadLine(const TolvTyp& record, int32_t position,
                             const std::vector<int32_t>& werte);

}  // namespace orvo
