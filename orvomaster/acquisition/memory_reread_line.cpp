#include "orvomaster/acquisition/memory_reread_line.h"

#include <algorithm>

#include "orvomaster/acquisition/logger_record_line.h"

namespace orvo {

std::string MemoryRereadLine(const TolvTyp& record, int32_t position,
                             const std::vector<int32_t>& werte) {
  // The readout's line, with the values a short read left out counted as 0.
  std::vector<int32_t> values = werte;
  const size_t needed =
      static_cast<size_t>(std::max(record.AnzEing + record.AnalogEingaenge, 0)) + 1;
  if (values.size() < needed) values.resize(needed, 0);
  return LoggerRecordLine(record, position, values[0], values);
}

}  // namespace orvo
