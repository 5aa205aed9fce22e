/*
 * Copies the samples of a 15-minute ring file into a meter's RB6 counter file. The ring is walked
 * slot by slot from Back, and each sample in range becomes a date and value text row of the
 * borrowed grid. Every 30000 rows the grid is handed to RB6_WerteSchreiben and cleared; a last
 * partial block is written at the end. The file lock taken before opening is held across the whole
 * walk and all block writes.
 */
#include "orvomaster/counterfiles/quarter_hours_to_rb6.h"

#include <QProgressBar>
#include <filesystem>

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/file_seam.h"
#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_record.h"
#include "orvomaster/counterfiles/rb6_writer.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/path_map.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

constexpr int32_t kBlockZeilen = 30000;

// Mandant 1550 keeps its times to the full minute; a Mandant that is no number is not 1550.
bool MandantAufMinuten() {
  const vb::Variant mandant(MandantNr);
  // Val alone would read an empty or non-numeric Mandant as 0, so IsNumeric is checked first.
  return vb::IsNumeric(mandant) && vb::Val(MandantNr) == 1550;
}

void RasterLeeren(platform::ui::FlexGridModel& raster) {
  // This resets the grid to two columns, date text and value text, with 30000 rows for one block.
  raster.SetFixedRows(0);
  raster.SetFixedCols(0);
  raster.SetCols(2);
  raster.SetRows(0);
  raster.SetRows(kBlockZeilen);
}

int32_t BlockSchreiben(platform::ui::FlexGridModel& raster, QProgressBar* fortschritt, int32_t lznr,
                       int32_t ta) {
  std::string pfad;
  double faktor = 1;
  // Every block is written with the same fixed arguments; only the grid, the progress bar, the
  // meter number and ta vary.
  return RB6_WerteSchreiben(DBPath, lznr, raster, ta, fortschritt, false, pfad, 6000, 1, faktor,
                            true, true);
}

}  // namespace

int32_t ViertelstundenDateiNachRB6(platform::ui::FlexGridModel& raster, QProgressBar* fortschritt,
                                   int32_t lznr, const std::string& pfad,
                                   const std::string& andererPfad, int32_t ta, int32_t& tmVon,
                                   int32_t& tmBis, int32_t tmSommer) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  if (!std::filesystem::is_regular_file(nativ)) return -1;
  if (std::filesystem::file_size(nativ) == 0) {
    // An empty file is deleted before any other check.
    CurrentFileSeam().Unlink(nativ);
    return -1;
  }
  // Counter files themselves and the excluded other path are never converted.
  if (vb::UCase(pfad).find(".ORVO") != std::string::npos || pfad == andererPfad) return -1;
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  RecordFile datei;
  Header15p kopf;
  int32_t neuester = 0;
  int32_t aeltester = 0;
  try {
    datei.Open(nativ, false);
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return -1;
  }
  if (RB_15pHeaderUndWerteLesen(datei, kopf, neuester, aeltester) != 0) return -1;
  // Zero bounds take the file's oldest and newest Tm, and these are written back to the caller.
  if (tmVon == 0) tmVon = aeltester;
  if (tmBis == 0) tmBis = neuester;
  int32_t umgewandelt = 0;
  try {
    RasterLeeren(raster);
    const bool aufMinuten = MandantAufMinuten();
    int32_t zeilen = 0;
    // The walk starts at Back, the oldest slot.
    int64_t slot = kopf.Back;
    // At most one walk round the ring; the newest slot itself is not read.
    for (int64_t runde = 0; runde < kopf.AnzWerte && slot != kopf.PosNeu; ++runde) {
      const Slot15p probe = SlotLesen(datei, kopf, slot);
      int32_t tm = probe.Tm;
      // For Mandant 1550, T0 + 930 becomes T0 + 900. The cut Tm is also the one used by the range
      // test and by the stop below.
      if (aufMinuten) tm = tm / 60 * 60;
      if (tmVon <= tm && tm <= tmBis && tm != 0) {
        int32_t t = tm;
        int32_t start = 0;
        int32_t ende = 0;
        // The shift applies only to times after tmSommer for which the first call reports a
        // positive offset.
        if (tmSommer > 0 && t > tmSommer &&
            GetSommerzeitOffset(vb::Variant(t), start, ende, 0) > 0) {
          t += GetSommerzeitOffset(vb::Variant(t), start, ende, 7200);
        }
        raster.SetTextMatrix(zeilen, 0, vb::CStr(TmToDate(t)));
        raster.SetTextMatrix(zeilen, 1,
                             vb::CStr(vb::Variant(ZahlAusText(vb::Variant(probe.Wert)))));
        // A full block is written at once. A result of 0 or less only resets a present progress
        // bar; the walk goes on.
        if (++zeilen == kBlockZeilen) {
          if (BlockSchreiben(raster, fortschritt, lznr, ta) <= 0 && fortschritt != nullptr) {
            fortschritt->setValue(0);
          }
          zeilen = 0;
          RasterLeeren(raster);
        }
        ++umgewandelt;
      }
      // The slot wraps from AnzWerte - 1 to 0.
      slot = slot + 1 >= kopf.AnzWerte ? 0 : slot + 1;
      platform::ui::DoEvents();
      // The walk stops once a sample at or past tmBis is seen, but only after at least two
      // conversions.
      if (tm >= tmBis && umgewandelt > 1) break;
    }
    if (zeilen > 0) {
      // The last block is trimmed to the rows filled plus one before it is written.
      raster.SetRows(zeilen + 1);
      BlockSchreiben(raster, fortschritt, lznr, ta);
    }
    return umgewandelt;
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return -2;
  }
}

}  // namespace orvo
