/*
 * Turns a collector, a memory file and two date texts into four CSV exports of the raw data. The
 * date check and the file-name check both run before any path is built, so a bad window or name
 * writes no file. For each value kind it builds one file name under the collector's folder and
 * calls ADO_RohdatenAlsCSVExportieren with that kind's mode.
 */
#include "orvomaster/acquisition/export_in_grid.h"

#include <array>

#include "orvomaster/acquisition/raw_csv_export.h"
#include "orvomaster/devices/protocol_grid_day_file.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The file suffix of each export mode, in the order the files are written.
struct ExportFile {
  int32_t modus;
  const char* suffix;
};
// The kinds are exported in the order listed, and each suffix names its file.
constexpr std::array<ExportFile, 4> kExportFiles = {{{kExportRate, "_kW_"},
                                                     {kExportConsumption, "_kWh_"},
                                                     {kExportDifference, "_Imp_"},
                                                     {kExportReading, "_ZStand_"}}};

}  // namespace

void ExportInGrid(platform::db::Connection& connection, const TolvTyp& record, int32_t datei_nr,
                  const std::string& von, const std::string& bis) {
  const vb::Variant vonText(von);
  const vb::Variant bisText(bis);
  // Both texts must parse as dates. The same Variants then feed the stamp and the export, so the
  // names and the rows use one window.
  if (!vb::IsDate(bisText) || !vb::IsDate(vonText)) return;
  // For example, "01.03.2024 00:00" to "02.03.2024 00:00" gives the stamp
  // "20240301_0000_20240302_0000".
  const std::string stempel = vb::Format(vb::CDate(vonText), "yyyymmdd_hhnn") + "_" +
                              vb::Format(vb::CDate(bisText), "yyyymmdd_hhnn");
  // The name check comes before the loop, so a name that PlainFileName rejects ends the export
  // with no file written.
  if (!PlainFileName(record.iername, "ExportInGrid")) return;
  for (const ExportFile& file : kExportFiles) {
    std::string datei =
        DatenPath + record.iername + "\\" + record.iername + file.suffix + stempel + ".csv";
    // Nothing is checked after each call, so a failing file does not stop the remaining kinds.
    ADO_RohdatenAlsCSVExportieren(connection, record, datei_nr, vonText, bisText, datei,
                                  file.modus);
  }
}

}  // namespace orvo
