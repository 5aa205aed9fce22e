#pragma once

#include <string>
#include <string_view>

#include "platform/vb/variant.h"

// The names of the files a collector's readouts write per day, in folders named by the
// collector.
namespace orvo {

// True when `name` can stand as one file or folder name: not empty and free of "/", "\" and
// "..". Otherwise logs "Ungültiger Name für eine Datei : " and the name (with `where`, the
// procedure asking) and gives false, so that no file lands outside its folder.
bool PlainFileName(std::string_view name, std::string_view where);

// The per-day record file of a collector: `base` (ending in "\"), `name`, "\", `name`, "_",
// `part`, "_", the day as "yymmdd", ".txt". An existing non-empty file is simply named; else
// the folder `base` + `name` is made (a failure, such as an existing folder, is ignored). ""
// when the day is no date or the name is not plain (PlainFileName).
std::string ADO_GetTagesDateiName(const platform::vb::Variant& day, std::string_view name,
                                  std::string_view base, const platform::vb::Variant& part);

}  // namespace orvo
