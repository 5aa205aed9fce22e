/*
 * Forwards three calls to the routines stored in ReadingsEntry, checking first that each is set.
 * An unset member is logged as "<name> nicht verbunden" and answered with -1. For the entry call,
 * which returns a Variant, that -1 is wrapped in a Variant.
 */
#include "orvomaster/counterfiles/readings_entry_seam.h"

#include <string>
#include <string_view>

#include "orvomaster/foundation/daily_log.h"

namespace orvo {

namespace {

// The answer of a member that the program's start has not set.
int32_t NichtVerbunden(std::string_view name) {
  // The log line carries the member's name, so it shows which routine was left unset.
  LogSchreiben(std::string(name) + " nicht verbunden");
  return -1;
}

}  // namespace

platform::vb::Variant ZaehlerstaendeEintragenUeberSeam(
    TolvTyp& tolv, platform::ui::FlexGridModel& raster, QLabel* status, QLabel* detail,
    QProgressBar* fortschritt, platform::ui::FlexGrid* protokoll, int32_t& tmVon, int32_t& vonEing,
    int32_t zStandSchalter) {
  if (!ReadingsEntry.Tolv_ZaehlerstaendeEintragen) {
    // The -1 is wrapped, since this routine answers with a Variant.
    return platform::vb::Variant(NichtVerbunden("Tolv_ZaehlerstaendeEintragen"));
  }
  return ReadingsEntry.Tolv_ZaehlerstaendeEintragen(tolv, raster, status, detail, fortschritt,
                                                    protokoll, tmVon, vonEing, zStandSchalter);
}

int32_t WerteAusRohdatenUeberSeam(platform::db::Connection& rohdaten, TolvTyp& tolv,
                                  int32_t eingang, int32_t offset, uint8_t dateiNr,
                                  platform::ui::FlexGridModel& raster, int32_t tmVon) {
  if (!ReadingsEntry.RB6_WerteAus_tbTolv) return NichtVerbunden("RB6_WerteAus_tbTolv");
  return ReadingsEntry.RB6_WerteAus_tbTolv(rohdaten, tolv, eingang, offset, dateiNr, raster, tmVon);
}

int32_t DateiInZaehlerstaendeUeberSeam(platform::db::Connection& zStaende, ZaehlerTyp& zaehler,
                                       platform::ui::FlexGridModel& raster, int32_t& tarif,
                                       QLabel* status) {
  if (!ReadingsEntry.ADO_RB6DateiInZaehlerstaendeImportieren) {
    return NichtVerbunden("ADO_RB6DateiInZaehlerstaendeImportieren");
  }
  return ReadingsEntry.ADO_RB6DateiInZaehlerstaendeImportieren(zStaende, zaehler, raster, tarif,
                                                               status);
}

}  // namespace orvo
