#include "orvomaster/acquisition/memory_reread_line.h"

#include "orvomaster/acquisition/logger_record_line.h"

namespace orvo {

std::string MemoryRereadLine(const TolvTyp& record, int32_t position,
                             const std::vector<int32_t>& werte) {
  // The readout's line: values a short answer left out are left out of the line too, so
  // that the judgement of the answer refuses it rather than store zeros.
  return LoggerRecordLine(record, position, werte.empty() ? 0 : werte[0], werte);
}

}  // namespace orvo
