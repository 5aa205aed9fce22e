/*
 * Builds the path of a collector's per-day record file from a base folder, the collector name, a
 * part number and the day. The name must first pass PlainFileName, which logs and refuses anything
 * that is not a single file name. The collector folder is created only when IfExistFile does not
 * report the file.
 */
#include "orvomaster/devices/protocol_grid_day_file.h"

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "platform/fs/file_system.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

bool PlainFileName(std::string_view name, std::string_view where) {
  // A name containing ".." anywhere is refused, so "a..b" fails as well, together with either kind
  // of slash and the empty name.
  if (!name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
      name.find("..") == std::string_view::npos) {
    return true;
  }
  LogSchreiben("Ungültiger Name für eine Datei : " + std::string(name) + " in " +
               std::string(where));
  return false;
}

std::string ADO_GetTagesDateiName(const vb::Variant& day, std::string_view name,
                                  std::string_view base, const vb::Variant& part) {
  if (!vb::IsDate(day)) return "";
  if (!PlainFileName(name, "ADO_GetTagesDateiName")) return "";
  const std::string folder = std::string(base) + std::string(name);
  // Example: name "Z1001", part 0, day 04.12.2024 and base "D:\Daten\" give
  // "D:\Daten\Z1001\Z1001_0_241204.txt".
  const std::string file = folder + "\\" + std::string(name) + "_" + vb::CStr(part) + "_" +
                           vb::Format(day, "yymmdd") + ".txt";
  if (IfExistFile(file)) return file;
  // Only the folder is made, never the file. Any MkDir fault is swallowed and the same path is
  // returned.
  SkipOnFault([&] { platform::fs::MkDir(folder); });
  return file;
}

}  // namespace orvo
