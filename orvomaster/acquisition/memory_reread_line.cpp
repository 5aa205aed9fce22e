#include "orvomaster/acquisition/memory_reread_line.h"

#include "orvomaster/counterfiles/tm_conversions.h"
#include "platform/vb/convert.h"

namespace orvo {

std::string MemoryRereadLine(const TolvTyp& record, int32_t position,
                             const std::vector<int32_t>& werte) {
  const auto value = [&](size_t k) { return k < werte.size() ? werte[k] : 0; };
  int32_t tm = value(0);
  std::string line = record.iername + ";" + std::to_string(position) + ";" +
                     platform::vb::CStr(TmToDate(tm)) + ";" + std::to_string(value(0)) + ";";
  const int32_t count = record.AnzEing + record.AnalogEingaenge;
  for (int32_t k = 1; k <= count; ++k) line += std::to_string(value(k)) + ";";
  return line;
}

}  // namespace orvo
