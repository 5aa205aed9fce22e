/*
 * Fills the selection state of one list row in two steps that must run in order.
 * VBZ_In_GridEintragen takes the row's formula, lznr and part list, and reads the period of the
 * virtual meter's own file. VerfuegbarePeakzeitraeumeEintragen then reads each part's file header,
 * derives the needed period and may create the virtual meter's missing 15-minute file. Both steps
 * load meters from adobasis, catch every std::exception into LetzterFehler, and share the
 * VbzAuswahl that the list displays.
 */
#include "orvomaster/virtualmeters/virtual_meter_row.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "orvomaster/counterfiles/data_file_period.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/virtualmeters/formula_evaluation.h"
#include "orvomaster/virtualmeters/state.h"
#include "platform/fs/path_map.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

int32_t NichtNegativ(int32_t tm) { return std::max(tm, 0); }

// The first and last Tm of a data file; the reader's code.
int32_t Kopf(const std::string& pfad, int32_t& erster, int32_t& letzter) {
  Header15p header;
  erster = letzter = 0;
  // RB_HeaderLesen takes the last time before the first; callers treat code 0 as success.
  return RB_HeaderLesen(pfad, header, letzter, erster);
}

ZaehlerTyp Laden(int32_t lznr) {
  ZaehlerTyp zaehler;
  ADO_ZaehlerGetDaten(adobasis, vb::Variant(lznr), zaehler);
  return zaehler;
}

// A data file that exists and holds something.
bool DateiVorhanden(const std::string& pfad) {
  if (pfad.empty()) return false;
  std::error_code fehler;
  // The error_code overload reports a missing file through fehler instead of throwing, so a
  // missing file and a zero-size file both count as absent.
  const auto groesse = std::filesystem::file_size(platform::fs::ResolvePath(pfad), fehler);
  return !fehler && groesse > 0;
}

std::string FehlerText(const std::exception& e) {
  // A VbError's text comes from Description(), any other exception's from what().
  const auto* vbFehler = dynamic_cast<const vb::VbError*>(&e);
  return vbFehler != nullptr ? vbFehler->Description() : e.what();
}

}  // namespace

std::string ZeitraumText(const std::optional<int32_t>& tm) {
  if (!tm) return "";
  int32_t wert = *tm;
  return TmToText(wert);
}

void VBZ_In_GridEintragen(VbzListenZeile& zeile, VbzAuswahl& auswahl, std::string& AktFormelTxt,
                          int32_t& aktlznr, std::string& lznrtxt) {
  auswahl.teile.assign(1, VbzTeil{});
  try {
    // An empty or "0" number, such as the placeholder row's, returns here with the parts already
    // reset and the other outputs unchanged.
    if (ZellenWert(zeile.VBZLNr) == 0) return;
    AktFormelTxt = zeile.Formel;
    aktlznr = vb::CLng(vb::Variant(ZellenWert(zeile.LZNR)));
    lznrtxt = zeile.AlleZaehler;
    const int16_t anzahl = TextFieldGetAnz(lznrtxt, ";");
    for (int16_t k = 0; k < anzahl; ++k) {
      VbzEreignisse();
      VbzTeil teil;
      teil.lznr = vb::CLng(vb::Variant(TextFieldGet(lznrtxt, k, ";")));
      auswahl.teile.push_back(teil);
    }
    // The initial empty part is removed only when at least one part was added, so a row without
    // parts keeps one empty part.
    if (auswahl.teile.size() > 1) auswahl.teile.erase(auswahl.teile.begin());
    auswahl.AktVBZDateiName = Laden(aktlznr).DatenDatei;
    zeile.DName = auswahl.AktVBZDateiName;
    int32_t erster = 0, letzter = 0;
    VbzZeitraum& z = auswahl.zeitraum;
    // The own file's period is cleared, and set again only when the header reads with code 0 and
    // its first and last times differ; a file holding a single time shows nothing.
    z.vorhandenVon.reset();
    z.vorhandenBis.reset();
    if (Kopf(auswahl.AktVBZDateiName, erster, letzter) == 0 && erster != letzter) {
      z.vorhandenVon = NichtNegativ(erster);
      z.vorhandenBis = NichtNegativ(letzter);
    }
  } catch (const std::exception& e) {
    LetzterFehler = FehlerText(e);
    if (VbzAdminLog()) LogSchreiben("Fehler in VBZ_In_GridEintragen : " + LetzterFehler);
  }
}

std::optional<int32_t> VerfuegbarePeakzeitraeumeEintragen(std::string& DName, VbzAuswahl& auswahl,
                                                          int32_t aktlznr) {
  std::optional<int32_t> ergebnis;
  VbzZeitraum& z = auswahl.zeitraum;
  try {
    // minEnde starts at the current time, so the needed end never lies past now. maxStart -1 marks
    // that no first time has been seen yet.
    int32_t minEnde = DateVarToTm(vb::Variant(vb::Now()), false);
    int32_t maxStart = -1;
    z.benoetigtVon.reset();
    z.benoetigtBis.reset();
    for (VbzTeil& teil : auswahl.teile) {
      VbzEreignisse();
      const ZaehlerTyp zaehler = Laden(teil.lznr);
      DName = zaehler.DatenDatei;
      teil.DatenQuelle = zaehler.ZQuelle;
      const bool ausgebaut = zaehler.ZQuelle == "Ausgebaut";
      int32_t erster = 0, letzter = 0;
      // A part in service whose header fails returns -2 at once, leaving the needed period cleared
      // and the later parts unread. A part out of service goes on with the times the read gave.
      if (Kopf(DName, erster, letzter) != 0) {
        ergebnis = -2;
        if (!ausgebaut) return ergebnis;
      }
      teil.mitZeiten = true;
      teil.von = NichtNegativ(erster);
      teil.bis = NichtNegativ(letzter);
      // Only parts in service can shorten the end, but every part's first time can push the start.
      if (letzter < minEnde && !ausgebaut) minEnde = letzter;
      if (maxStart == -1 || erster > maxStart) maxStart = erster;
    }
    // Example: first times 10:00, 11:00 and 12:00 give maxStart 12:00, so the needed start is
    // 13:00.
    maxStart += 3600;
    z.benoetigtVon = NichtNegativ(maxStart);
    z.benoetigtBis = NichtNegativ(minEnde);

    DName = Laden(aktlznr).DatenDatei;
    // Only a virtual meter without a file gets a new one; a file that cannot be read, or whose
    // header names no time, is kept.
    const bool hatteDatei = DateiVorhanden(DName);
    int32_t erster = 0, letzter = 0;
    const int32_t code = Kopf(DName, erster, letzter);
    // A last time of 0 counts as naming no time, even with code 0.
    if (code == 0 && letzter != 0) {
      z.vorhandenVon = NichtNegativ(erster);
      z.vorhandenBis = NichtNegativ(letzter);
    } else if (hatteDatei) {
      // -3 replaces a -2 that a part out of service left.
      ergebnis = -3;
    } else if (!hatteDatei && DName.find(".orvo") == std::string::npos) {
      // The new file starts at the needed start, after the hour was added. This call does not set
      // the own file's period labels.
      RB_15pDateiAnlegen(-1, aktlznr, 0, maxStart, 2000, 0);
    }
  } catch (const std::exception& e) {
    LetzterFehler = FehlerText(e);
    // This catch logs every error, without the AdminLog check.
    LogSchreiben("FehlerVerfuegbarePeakzeitraeumeEintragen " + LetzterFehler);
  }
  return ergebnis;
}

}  // namespace orvo
