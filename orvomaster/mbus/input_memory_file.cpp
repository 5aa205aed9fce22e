#include "orvomaster/mbus/input_memory_file.h"

#include <algorithm>

#include "platform/vb/convert.h"

namespace orvo {
namespace {

// The fixed input ranges of the stations: inputs von to bis lie in memory file datei, column
// input - offset.
struct InputRange {
  int32_t von;
  int32_t bis;
  int16_t datei;
  int32_t offset;
};

constexpr InputRange kStationRanges[] = {
    {1, 32, 0, 0}, {33, 64, 6, 32}, {65, 128, 4, 64}, {129, 148, 5, 128}, {149, 160, 3, 148},
};

// Station 9002 numbers its M-Bus inputs in memory file 5 one column later than the others.
constexpr double kShiftedStation = 9002;
constexpr int16_t kMBusFile = 5;

}  // namespace

int16_t EingangsArtErmitteln(const TolvTyp& tolv, int32_t eingNr, int32_t& offset) {
  int16_t datei = -1;
  for (const InputRange& range : kStationRanges) {
    if (eingNr < range.von || eingNr > range.bis) continue;
    datei = range.datei;
    offset = range.offset;
    if (datei == kMBusFile && platform::vb::Val(tolv.KNOTENADR.str()) == kShiftedStation) {
      offset = range.offset - 1;
    }
  }
  if (tolv.HS_AnzDateien == 1) {
    datei = 0;
    offset = 0;
  }
  const int files = std::min<int>(tolv.HS_AnzDateien, kMaxHSDateiNr + 1);
  for (int i = 0; i < files; ++i) {
    const TolvHSDatei& file = tolv.HS_Datei[static_cast<size_t>(i)];
    if (file.HS_EingVon <= eingNr && eingNr <= file.HS_EingBis) {
      datei = static_cast<int16_t>(i);
      offset = file.HS_EingOffset;
      break;
    }
  }
  return datei;
}

}  // namespace orvo
