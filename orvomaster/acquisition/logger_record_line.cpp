/*
 * Builds the semicolon-separated text line for one logger record from its name, memory position,
 * time and input values.
 */
#include "orvomaster/acquisition/logger_record_line.h"

#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"

namespace orvo {

std::string LoggerRecordLine(const TolvTyp& record, int32_t position, Tm tm,
                             const std::vector<int32_t>& values) {
  Tm shown = tm;
  std::string line = record.iername + ";" + std::to_string(position) + ";" +
                     platform::vb::CStr(TmToDate(shown)) + ";" + std::to_string(tm) + ";";
  const int32_t count = record.AnzEing + record.AnalogEingaenge;
  // With AnzEing 2 and AnalogEingaenge 1, count is 3 and elements 1 to 3 are appended; a shorter
  // vector ends the line sooner.
  for (int32_t i = 1; i <= count && static_cast<size_t>(i) < values.size(); ++i) {
    if (values[static_cast<size_t>(i)] == kValueNotRead) break;
    line += std::to_string(values[static_cast<size_t>(i)]) + ";";
  }
  return line;
}

}  // namespace orvo
