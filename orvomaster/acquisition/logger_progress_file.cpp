/*
 * Writes where a logger's last memory readout ended into its cfg file below DatenPath, as three
 * keys of section DatenHolen.
 */
#include "orvomaster/acquisition/logger_progress_file.h"

#include "orvomaster/acquisition/raw_record_files.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ini/ini_file.h"

namespace orvo {

void WriteLoggerProgress(const std::string& daten_path, const std::string& name,
                         int32_t last_position, Tm last_tm) {
  const std::string cfg = ADO_CfgDateiName(daten_path, name);
  // TmToText is given a copy, so last_tm stays exactly as it was passed in.
  Tm shown = last_tm;
  platform::ini::WritePrivateProfileString("DatenHolen", "PeakLastReadPosASCII",
                                           std::to_string(last_position), cfg);
  platform::ini::WritePrivateProfileString("DatenHolen", "PeakLastReadTmASCII",
                                           std::to_string(last_tm), cfg);
  platform::ini::WritePrivateProfileString("DatenHolen", "PeakLastReadDatumUhrzeitASCII",
                                           TmToText(shown), cfg);
}

}  // namespace orvo
