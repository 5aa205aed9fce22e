#include "orvomaster/foundation/command_line.h"

#include <sys/stat.h>

#include "orvomaster/foundation/state.h"
#include "platform/fs/file_system.h"
#include "platform/fs/path_map.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace fs = platform::fs;
namespace vb = platform::vb;

bool IsFolder(std::string_view stored) {
  struct stat st;
  return ::stat(fs::ResolvePath(stored).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The position of the first `terminator` at or after `start` in the command line with one
// blank appended, so that a value at the very end of the line ends there; 0 when none.
int32_t EndOfValue(int32_t start, std::string_view terminator) {
  return vb::InStr(start, Kommandozeile + " ", terminator);
}

}  // namespace

void KommandozeileAuswerten(std::string& mandant) {
  const int32_t pos = vb::InStr(Kommandozeile, "-M");
  if (pos > 0) {
    const int32_t end = EndOfValue(pos, " ");
    const std::string value = vb::Mid(Kommandozeile, pos + 2, end - pos - 2);
    mandant = vb::Format(vb::Val(value), "000");
  } else {
    mandant = MandantAusOrdner(AktVerzeichnis);
  }
  // The symbol is what follows "1,00 " in the currency text of the regional settings.
  if (RechnerWaehrung.empty()) RechnerWaehrung = vb::Mid(vb::CurrencyText(1), 6);
  LogSchalter[1] = vb::InStr(vb::UCase(Kommandozeile), "SERLOG") > 0 ? -1 : 0;
}

std::string MandantAusOrdner(std::string_view folder) {
  const std::string prefix = std::string(folder) + "\\";
  for (std::string name = fs::Dir(prefix, fs::kVbDirectory); !name.empty(); name = fs::Dir()) {
    if (name == "." || name == "..") continue;
    if (vb::UCase(vb::Left(name, 2)) != "DB" || !IsFolder(prefix + name)) continue;
    const std::string rest = vb::Mid(name, 3);
    if (vb::IsNumeric(vb::Variant(rest))) return rest;
  }
  return "";
}

platform::vb::Variant GetCommandParameter(std::string_view schalter) {
  const int32_t pos = vb::InStr(Kommandozeile, schalter);
  if (pos == 0) return {};
  const int32_t end = EndOfValue(pos, " ");
  return vb::Variant(vb::Mid(Kommandozeile, pos + 2, end - pos - 2));
}

platform::vb::Variant GetCommandParameterQ(std::string_view schalter) {
  int32_t start = vb::InStr(Kommandozeile, schalter);
  if (start == 0) return {};
  std::string_view terminator = " ";
  // The skip assumes a two-character switch; the apostrophe is looked for after the real one.
  if (vb::Mid(Kommandozeile, start + vb::Len(schalter), 1) == "'") {
    start += 3;
    terminator = "'";
  } else {
    start += 2;
  }
  int32_t end = EndOfValue(start, terminator);
  if (end == 0) end = vb::Len(Kommandozeile) + 1;
  return vb::Variant(vb::Mid(Kommandozeile, start, end - start));
}

}  // namespace orvo
