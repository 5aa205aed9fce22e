/*
 * Shows every memory-file entry of a record field by field in a 12-column grid. The header is
 * written cell by cell into row 0, then each entry is appended as one TAB-separated line through
 * AddItem, and the widths are fitted at the end. Entries are read from 0 up to HS_AnzDateien,
 * capped at kMaxHSDateiNr + 1.
 */
#include "orvomaster/acquisition/memory_file_info_grid.h"

#include <algorithm>
#include <string>

#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

void Tolv_HS_DateiInfoAnzeigen(platform::ui::FlexGrid& grid, const TolvTyp& record) {
  grid.SetCols(12);
  // Cutting back to the header row drops rows of an earlier call, since AddItem only appends.
  grid.SetRows(1);
  const char* const header[] = {"HS_DName [Dateinr]", "HS_AnzDaten",        "HS_Nr",
                                "HS_SpalteSpPlatzNr", "HS_SpalteStartEing", "HS_SpalteTm",
                                "HS_BefRead",         "HS_BefInfo",         "HS_PosLastRead",
                                "HS_PosLastReadTm",   "HS_PosVon",          "HS_PosVonTm"};
  for (int32_t c = 0; c < 12; ++c) grid.SetTextMatrix(0, c, header[c]);
  const int32_t files = std::min<int32_t>(record.HS_AnzDateien, kMaxHSDateiNr + 1);
  for (int32_t i = 0; i < files; ++i) {
    const TolvHSDatei& f = record.HS_Datei[i];
    int32_t last_read = f.HS_PosLastReadTm;
    // Each number is followed by a TAB; the last field has none, so no thirteenth cell appears.
    const auto t = [](int64_t number) { return std::to_string(number) + "\t"; };
    // The last read time is shown as text through TmToText, while HS_PosVonTm goes in as a bare
    // number.
    grid.AddItem(f.HS_DName + " [" + std::to_string(i) + "]\t" + t(f.HS_AnzDaten) + t(f.HS_Nr) +
                 t(f.HS_SpalteSpPlatzNr) + t(f.HS_SpalteStartEing) + t(f.HS_SpalteTm) +
                 f.HS_BefRead + "\t" + f.HS_BefInfo + "\t" + t(f.HS_PosLastRead) +
                 TmToText(last_read) + "\t" + t(f.HS_PosVon) + std::to_string(f.HS_PosVonTm));
  }
  int32_t width = 0;
  FlexGridSpaltenBreiteAnpassen(grid, grid, width, 0);
}

}  // namespace orvo
