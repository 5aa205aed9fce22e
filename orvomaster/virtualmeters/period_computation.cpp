/*
 * Computes a virtual meter over a span of quarter-hour slots. VBZ_PeakBerechnen checks the
 * formula, reads each part meter's 15-minute values into its own column of a WerteFeld and lets
 * VBZ_DatenArrayBerechnen fill column 0 with the formula's results. It then writes column 0 to the
 * meter's file, as 15-minute samples or as records depending on the name.
 * VBZ_PeakBerechnenTagAnzeigen does the same reads and evaluation for display, and also reads the
 * meter's own stored values. Errors are caught into LetzterFehler; an empty result means success
 * or a caught error.
 */
#include "orvomaster/virtualmeters/period_computation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <vector>

#include "orvomaster/counterfiles/p15_record.h"
#include "orvomaster/counterfiles/p15_writer.h"
#include "orvomaster/counterfiles/rb6_writer.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_load_dao.h"
#include "orvomaster/masterdata/meter_quarter_hours.h"
#include "orvomaster/masterdata/state.h"
#include "orvomaster/virtualmeters/formula_evaluation.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Samples go to the writer in blocks of at most this many, so no single write carries the whole
// span.
constexpr size_t kBlock = 1001;

std::string FehlerText(const std::exception& e) {
  const auto* vbFehler = dynamic_cast<const vb::VbError*>(&e);
  return vbFehler != nullptr ? vbFehler->Description() : e.what();
}

int32_t Teil(const std::string& teile, int32_t k) {
  // k counts from 1 and the field index from 0: with teile "111;112", k = 2 gives 112.
  return vb::CLng(vb::Variant(TextFieldGet(teile, static_cast<int16_t>(k - 1), ";")));
}

std::string Text(int32_t tm) { return TmToText(tm); }

// A slot whose result a 15-minute file cannot hold (more than ±21,474,836.47, since the file
// keeps hundredths in a Long) fails like a slot whose formula fails: it keeps 0, its error goes
// to LetzterFehler and, with "AdminLog", to the daily log.
void UnhaltbareSlotsAbweisen(WerteFeld& d, int32_t von, int32_t lznr) {
  for (int32_t h = 0; h <= d.LetzteZeile(); ++h) {
    int32_t hundertstel = 0;
    // 21,474,836.48 gives 2,147,483,648 hundredths, one past the Long range, and is rejected.
    if (SlotLong(d(0, h) * 100, hundertstel)) continue;
    // The time is clamped only so that the message can show it.
    const int64_t tm = std::min<int64_t>(von + int64_t{900} * h, INT32_MAX);
    LetzterFehler = vb::ErrorText(vb::kErrOverflow) + ": lznr " + std::to_string(lznr) + " Wert " +
                    vb::CStr(vb::Variant(d(0, h))) + " bei " + Text(static_cast<int32_t>(tm));
    d(0, h) = 0;
    if (VbzAdminLog()) LogSchreiben("Fehler in VBZ_PeakBerechnen : " + LetzterFehler);
  }
}

// The 15-minute output: false when the writer refused a block (its code in LetzterFehler).
bool FuenfzehnMinutenSchreiben(const std::string& pfad, const WerteFeld& d, int32_t von) {
  std::vector<Probe15p> block;
  block.reserve(kBlock);
  // The block is cleared after each write, whether it succeeded or not.
  const auto schreiben = [&] {
    const int32_t code = RB_15pWerteSchreiben(pfad, block, false);
    block.clear();
    if (code == 0) return true;
    LetzterFehler = "RB_15pWerteSchreiben rc=" + std::to_string(code) + " " + pfad;
    return false;
  };
  for (int32_t h = 0; h <= d.LetzteZeile(); ++h) {
    // Values are written in hundredths: 1.5 becomes 150.
    block.push_back({von + 900.0 * h, 900, d(0, h) * 100});
    if (block.size() == kBlock && !schreiben()) return false;
  }
  // An empty block means the last full block has already been written: 1001 slots take exactly one
  // write.
  return block.empty() || schreiben();
}

// The record-file output: the slots before the last one that lie after the file's last time,
// as increments, into the files of the base tariff and of the tariff number.
void DatensaetzeSchreiben(int32_t lznr, const WerteFeld& d, int32_t von) {
  ZaehlerTyp zaehler;
  ZaehlerDatenLaden(daoBasis, vb::Variant(lznr), zaehler);
  // Only grid rows 0 to LetzteZeile - 1 are filled, so the last slot is left out.
  const int32_t anz = d.LetzteZeile();
  platform::ui::FlexGridModel raster;
  raster.SetFixedRows(0);
  raster.SetFixedCols(0);
  raster.SetCols(2);
  raster.SetRows(anz);
  for (int32_t s = 0; s < anz; ++s) {
    const int64_t zeit = von + int64_t{900} * s;
    if (zeit > INT32_MAX) break;
    int32_t tm = static_cast<int32_t>(zeit);
    // Slots up to the file's stored end keep empty grid rows, so only newer times become records.
    if (tm <= zaehler.DatenTmBis) continue;
    raster.SetTextMatrix(s, 0, vb::CStr(TmToDate(tm)));
    raster.SetTextMatrix(s, 1, vb::CStr(vb::Variant(d(0, s))));
  }
  // With a BasisTarif of 0, both writes go to TaNr.
  const int32_t basisTarif = zaehler.BasisTarif != 0 ? zaehler.BasisTarif : zaehler.TaNr;
  for (const int32_t tarif : {basisTarif, zaehler.TaNr}) {
    std::string pfad;
    double faktor = 1;
    RB6_WerteSchreiben(DBPath, lznr, raster, tarif, nullptr, false, pfad, 6000, 1, faktor, true,
                       true);
  }
}

}  // namespace

int32_t VbzSlotAnzahl(int32_t von, int32_t bis) {
  // Rounded to the nearest slot: 1000 s gives 1 and 1400 s gives 2. A bis before von gives a
  // negative count.
  return static_cast<int32_t>(std::nearbyint((static_cast<double>(bis) - von) / 900));
}

std::optional<int32_t> VBZ_PeakBerechnen(const VbzAuftrag& auftrag, int32_t& TmVon, int32_t TmBis,
                                         ScriptControl& ScriptControl1, WerteFeld* anzeige) {
  std::optional<int32_t> ergebnis;
  try {
    if (!VbzFormelPruefen(ScriptControl1, auftrag.formel, auftrag.lznr)) {
      return kVbzFormelAbgelehnt;
    }
    // The rounded start is written back to the caller through TmVon.
    TmVon = (TmVon / 900) * 900;
    const int32_t von = TmVon;
    const int32_t anz = VbzSlotAnzahl(von, TmBis);
    if (anz < 0) {
      LogSchreiben("Fehler VBZ Peak berechnen : Anz < 0  [" + Text(von) + "  " + Text(TmBis) +
                   "] lznr=" + std::to_string(auftrag.lznr));
      return ergebnis;
    }
    if (anz == 0) return ergebnis;
    const int32_t n = TextFieldGetAnz(auftrag.teile, ";");
    WerteFeld d(n, anz);
    for (int32_t k = 1; k <= n; ++k) {
      int32_t start = von;
      int32_t ende = TmBis;
      const int32_t teil = Teil(auftrag.teile, k);
      // Cleared so that the check below sees only this read's message.
      LetzterFehler.clear();
      const int32_t rc = RB_15MinWerteInSpalte(teil, start, ende, d, k);
      // A missing part file keeps going with kVbzKeineDaten and its own message. Other failures
      // get the "Keine Daten" message and return, unless rc is -99.
      if (rc < 0) {
        ergebnis = kVbzKeineDaten;
        if (LetzterFehler != "Datei existiert nicht!") {
          LetzterFehler = "Keine Daten für lznr " + std::to_string(teil);
          if (rc != -99) return kVbzKeineDaten;
        }
      }
    }
    // A span under 900 s that still rounds to one slot (600 s) returns 0 without evaluating or
    // writing.
    if (TmBis - von < 900) return 0;
    VBZ_DatenArrayBerechnen(ScriptControl1, d, auftrag.formel);
    // "15P" is matched on the upper-case name, but ".dat" only in lower case.
    const bool fuenfzehnMinuten = vb::UCase(auftrag.DName).find("15P") != std::string::npos ||
                                  auftrag.DName.find(".dat") != std::string::npos;
    // Done before the copy to `anzeige`, so the display shows the zeroed slots.
    if (fuenfzehnMinuten) UnhaltbareSlotsAbweisen(d, von, auftrag.lznr);
    if (anzeige != nullptr) *anzeige = d;
    if (fuenfzehnMinuten) {
      if (!FuenfzehnMinutenSchreiben(auftrag.DName, d, von)) return kVbzSchreibfehler;
    } else if (auftrag.DName.find(".orvo") != std::string::npos) {
      DatensaetzeSchreiben(auftrag.lznr, d, von);
    }
  } catch (const std::exception& e) {
    LetzterFehler = FehlerText(e);
  }
  return ergebnis;
}

std::optional<int32_t> VBZ_PeakBerechnenTagAnzeigen(const VbzAuftrag& auftrag, int32_t& TmVon,
                                                    int32_t TmBis, ScriptControl& ScriptControl1,
                                                    WerteFeld& daten,
                                                    std::vector<double>& ausDatei) {
  // Cleared first, so that a failure leaves no stale stored values.
  ausDatei.clear();
  try {
    if (!VbzFormelPruefen(ScriptControl1, auftrag.formel, auftrag.lznr)) {
      return kVbzFormelAbgelehnt;
    }
    TmVon = (TmVon / 900) * 900;
    const int32_t von = TmVon;
    const int32_t anz = VbzSlotAnzahl(von, TmBis);
    if (anz < 0) {
      LogSchreiben("Fehler VBZ Peak berechnen : Anz < 0  [" + Text(von) + "  " + Text(TmBis) + "]");
      return std::nullopt;
    }
    const int32_t n = TextFieldGetAnz(auftrag.teile, ";");
    daten = WerteFeld(n, anz);
    for (int32_t k = 1; k <= n; ++k) {
      int32_t start = von;
      int32_t ende = TmBis;
      const int32_t teil = Teil(auftrag.teile, k);
      const int32_t rc = RB_15MinWerteInSpalte(teil, start, ende, daten, k);
      if (rc < 0) {
        LogSchreiben("FEHLER : VBZ BerechnenTag: lznr = " + std::to_string(teil) +
                     " rc=" + std::to_string(rc) + "  " + LetzterFehler);
        // Here any failed read, -99 included, returns its code.
        return rc;
      }
    }
    VBZ_DatenArrayBerechnen(ScriptControl1, daten, auftrag.formel);
    WerteFeld gespeichert(1, anz);
    int32_t start = von;
    int32_t ende = TmBis;
    // The meter's own stored values are shown only when this read succeeds.
    if (RB_15MinWerteInSpalte(auftrag.lznr, start, ende, gespeichert, 0) == 0) {
      for (int32_t s = 0; s <= std::min(anz, 96); ++s) ausDatei.push_back(gespeichert(0, s));
    }
  } catch (const std::exception& e) {
    LetzterFehler = FehlerText(e);
    if (VbzAdminLog()) LogSchreiben("Fehler in VBZ_PeakBerechnenTagAnzeigen : " + LetzterFehler);
  }
  // Success also returns empty; only a refused formula or a failed read gives a value.
  return std::nullopt;
}

}  // namespace orvo
