#pragma once

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/vb/variant.h"

class QProgressBar;

// The readings entry of one collector after its readout: its new raw rows into the meters'
// RB6 counter files, zaehlerstaende of the readings database and the portal.
namespace orvo {

// For inputs VonEing to the collector's last (VonEing 0: all inputs, and VonEing becomes 1;
// at most 64 unless the node is 9001 to 9003 or 601 to 625; S2820 always to 16):
//  - an input with a meter starts at the later of TmVon (lowered first to the earliest
//    PeakLastReadTm of the range) and its own PeakLastReadTm, or at the meter's TmEinbau when
//    that is not earlier, or when its RB6 file (which the counter-file step writes) is
//    missing, then created; TmVon ends as the last such input's start;
//  - its raw rows go through the work grid (RB6_WerteAus_tbTolv) into its RB6 file when
//    Speichermodell has bit 2 (PeakFirstReadTm/PeakLastReadTm then read back from the file),
//    and into zaehlerstaende (V2) when Speichermodell has bit 4 or 16, the readings database
//    is an engine-1 database and `zStandTabelle` is 1 (a failure of V2 is shown, put in the
//    log grid and logged); a meter that cannot be loaded skips both with a log line;
//  - every input then goes to the portal (unless Mandant 2599, portal or readings database
//    closed): into the portal-style table of ExportZaehlerStaendeTabelle when that is set and
//    does not name Lumio (Mandant 4650 only after a marked measuring period), else into the
//    portal readings table;
//  - after the last input (not after a cancel) a central station's current values go to the
//    portal's online table (QuelmStationSchritt).
// Progress goes to the labels, the progress bar and `logGrid`; AbbruchAlle "Abbrechen" or
// "AbbrechenAlle" ends the run before the next input, the status label's "Abbrechen" after an
// input's readings-table step. Result: Empty when the run ended (also after a cancel); -1 on
// the switch Sundays before 04:00 (AbbruchAlle then "Abbrechen"); -99 after an unexpected
// error (LetzterFehler, logged).
platform::vb::Variant Tolv_ZaehlerstaendeEintragen(
    TolvTyp& record, platform::ui::FlexGridModel& workGrid, StatusLabel& status,
    StatusLabel& detail, QProgressBar* progress, platform::ui::FlexGridModel& logGrid,
    platform::vb::Variant& TmVon, platform::vb::Variant& VonEing,
    const platform::vb::Variant& zStandTabelle, bool = true);

// The memory file and column offset of input `input` of `record`: by input range (1-32,
// 33-64, 65-128, 129-148, 149-160), 0 and 0 for collectors with fewer than two memory files,
// and from the station's channel groups for nodes 9002, 9004 and 9005.
void EingangsDatei(const TolvTyp& record, int32_t input, int32_t& offset, int32_t& dateiNr);

}  // namespace orvo
