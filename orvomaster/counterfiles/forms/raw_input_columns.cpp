/*
 * Maps a collector input number to the base of its raw-value column and its memory-file kind by
 * fixed ranges, and lets one node address override the kind.
 */
#include "orvomaster/counterfiles/forms/raw_input_columns.h"

#include "orvomaster/mbus/input_memory_file.h"
#include "platform/vb/convert.h"

namespace orvo {

void RohdatenSpalteUndArt(const TolvTyp& tolv, int32_t eingang, int32_t& basis, int32_t& art) {
  if (eingang >= 65 && eingang <= 128) {
    basis = 64;
    art = 4;
  } else if (eingang >= 129 && eingang <= 148) {
    basis = 128;
    art = 5;
  } else if (eingang >= 149 && eingang <= 160) {
    basis = 148;
    art = 3;
  }
  if (platform::vb::Val(tolv.KNOTENADR.str()) == 5001) {
    art = EingangsArtErmitteln(tolv, eingang, basis);
  }
}

}  // namespace orvo
