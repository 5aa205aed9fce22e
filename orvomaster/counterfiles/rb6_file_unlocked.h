#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/rb6_record.h"

// The operations of rb6_file.h for operations that already hold the file's lock and have
// resolved its path (`nativ`, a path of this machine). Same codes and effects.
namespace orvo::rb6 {

// "Z" and the Mandant as a number: "001" gives "Z1", an empty Mandant "Z0".
std::string MandantOrdner();
// The header of a new file of `bloecke` blocks, parameters 0.
RB6Header NeuerHeader(int32_t bloecke);
// The creation; `ordner` (a stored path) is the folder made when the file's folder is missing.
int32_t Erzeugen(const std::string& nativ, int32_t bloecke, const RB6Header& header,
                 const std::string& ordner);
int32_t HeaderLesen(const std::string& nativ, RB6Header& header);
int32_t HeaderSchreiben(const std::string& nativ, const RB6Header& header);

}  // namespace orvo::rb6
