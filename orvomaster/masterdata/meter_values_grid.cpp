/*
 * Fills a display grid with one meter's values for a period on a fixed interval.
 * RB_ZaehlerDatenLaden first sizes the grid from the period. It then picks a branch by the data
 * file's extension: RB6 readings (.orvo) become scaled consumption per raster slot, and 15-minute
 * values (.dat, .15p) are summed into interval slots. Finally, every data row is labelled with its
 * time. Dateizeit clips the read to the dates the file covers, and nearly every grid write goes
 * through LoadSteps::Run.
 */
#include "orvomaster/masterdata/meter_values_grid.h"

#include <cmath>
#include <optional>
#include <vector>

#include "orvomaster/counterfiles/data_file_period.h"
#include "orvomaster/counterfiles/quarter_hour_raster.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/counterfiles/value_array.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/foundation/vb_division.h"
#include "orvomaster/masterdata/load_steps.h"
#include "orvomaster/masterdata/meter_quarter_hours.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The tests see the CStr text of 3.5 as "3,5".
std::string Zahl(double x) { return vb::CStr(vb::Variant(x)); }

// A period bound: a date unchanged, any other value a Tm rounded to a whole number.
vb::Variant AlsDatum(const vb::Variant& wert) {
  if (vb::IsDate(wert)) return wert;
  // The value is rounded before conversion, so 1704067200.4 becomes Tm 1704067200.
  int32_t tm = static_cast<int32_t>(vb::Round(vb::CDbl(wert)));
  return TmToDate(tm);
}

int32_t Gerundet(double x) { return static_cast<int32_t>(vb::Round(x)); }

void Log(const std::string& text) { LogSchreiben(text, "", true, "yymmdd"); }

// A quarter hour's energy in the cell becomes its power: the cell's number x 4.
void AlsLeistung(platform::ui::FlexGridModel& grid, int32_t zeile, int32_t spalte) {
  // This reads the cell's own text back as a number, so the cell must already hold the quarter
  // hour's energy; "5" becomes "20".
  grid.SetTextMatrix(zeile, spalte,
                     Zahl(ZahlAusText(vb::Variant(grid.TextMatrix(zeile, spalte))) * 4));
}

// The first and last date of the data file, as far as a step could read them; an unread date
// counts as Tm 0.
struct Dateizeit {
  std::optional<vb::VbDate> erstes;
  std::optional<vb::VbDate> letztes;

  // On failure the earlier dates stay, so a failing second Lesen keeps the first one's result.
  int32_t Lesen(const std::string& name) {
    vb::VbDate von;
    vb::VbDate bis;
    const int32_t code = RB_DateiVonBisDatum(name, von, bis);
    if (code == 0) {
      erstes = von;
      letztes = bis;
    }
    return code;
  }
  static int32_t Tm(const std::optional<vb::VbDate>& datum) {
    return datum ? DateVarToTm(vb::Variant(*datum), false) : 0;
  }
};

}  // namespace

int32_t RB_ZaehlerDatenLaden(const ZaehlerTyp& zaehler, platform::ui::FlexGridModel& grid,
                             int32_t ersteZeile, const vb::Variant& tarif, const vb::Variant& von,
                             const vb::Variant& bis, int32_t& intervall, int32_t& aufloesung,
                             const std::string& datumsFormat, int32_t spaltenOffset) {
  const LoadSteps schritte([] {});
  const std::string format = datumsFormat.empty() ? "dd.mm.yy hh:nn" : datumsFormat;
  // The new value is written back to the caller's variable; the tests read 900 after passing 0.
  if (intervall == 0) intervall = 900;
  int32_t tmVon = 0;
  int32_t tmBis = 0;
  schritte.Run([&] { tmVon = DateVarToTm(AlsDatum(von), false) + zaehler.TgAnfang; });
  schritte.Run([&] { tmBis = DateVarToTm(AlsDatum(bis), false) + zaehler.TgAnfang; });
  aufloesung = intervall < 900 ? intervall : 900;

  schritte.Run([&] {
    // Cuts the grid back to the rows above ersteZeile, so a reused grid gets fresh data rows.
    grid.SetRows(ersteZeile);
    int32_t zeilen = ersteZeile + (tmBis - tmVon) / intervall;
    // One more row is added when the span is not whole days. T0 .. T0 + 7200 at 900 gives 8 + 1 =
    // 9 data rows, and T0 .. T0 + 3 days at 86400 gives 3. A negative span has a negative
    // remainder, so it adds none.
    if ((tmBis - tmVon) % 86400 > 0) ++zeilen;
    // A period that ends before it starts gives no data rows: the rows above stay.
    if (zeilen > ersteZeile) grid.SetRows(zeilen);
  });
  const bool strom = vb::UCase(zaehler.tarifgruppe).find("STROM") != std::string::npos;
  int32_t tarifArg = 0;
  schritte.Run([&] { tarifArg = vb::CLng(tarif); });
  const int32_t leseTarif = (strom && tarifArg == 3) ? 5 : tarifArg;
  const std::string& name = zaehler.DatenDatei;
  const std::string gross = vb::UCase(name);

  std::optional<int32_t> code;
  Dateizeit zeit;
  if (name != "tbTolv") {
    code = zeit.Lesen(name);
    if (*code != 0) Log("Fehler Zähler laden : " + name + " rc=" + std::to_string(*code));
  }
  if (gross.starts_with("TBTOLV")) {
    int32_t erster = zaehler.DatenTmVon;
    int32_t letzter = zaehler.DatenTmBis;
    zeit.erstes = TmToDateTage(erster);
    zeit.letztes = TmToDateTage(letzter);
  }

  const auto spalte = spaltenOffset + 1;
  const auto enthaelt = [&](const char* s) { return gross.find(s) != std::string::npos; };
  if (enthaelt(".ORVO") || enthaelt(".DAT") || enthaelt(".15P")) {
    code = zeit.Lesen(name);
    // The period is clipped to the file's first and last date, with an unread date counting as Tm
    // 0.
    int32_t start = std::max(tmVon, Dateizeit::Tm(zeit.erstes));
    int32_t ende = std::min(tmBis, Dateizeit::Tm(zeit.letztes));
    const int32_t schritt = intervall < 900 ? intervall : 900;

    if (enthaelt(".ORVO")) {
      WerteFeld feld;
      schritte.Run([&] { code = RB6_WerteLesen(zaehler.lznr, start, ende, feld, 900, leseTarif); });
      if (code.value_or(0) == 0) {
        int32_t modus = zaehler.TaEinheiten.find("°C") != std::string::npos ? 1 : 0;
        int32_t s = schritt;
        RB_RohDatenAuffuellenMitRecordset(feld, s, start);
        WerteFeld slots;
        RB_RasterSlotsFuellen(feld, slots, tmVon, tmBis, intervall, modus);
        for (int32_t i = 1; i <= slots.LetzteZeile(); ++i) {
          const int32_t zeile = ersteZeile + i - 1;
          schritte.Run([&] {
            double d = 0;
            if (modus != 0) {
              d = slots(1, i);
            } else if (slots(3, i) > 0) {
              // The consumption is the difference between readings, and a negative difference
              // counts as a rollover at 10^ZStellen. With ZStellen 5, readings 99990 then 10 give
              // 100000 - 99990 + 10 = 20.
              d = slots(1, i) - slots(1, i - 1);
              if (d < 0) {
                d = ZahlAusText(vb::Variant("1E" + std::to_string(zaehler.ZStellen))) -
                    slots(1, i - 1) + slots(1, i);
              }
            } else {
              // Without a positive slots(3, i), the cell shows 0 and no scaling is applied.
              grid.SetTextMatrix(zeile, spalte, "0");
              return;
            }
            grid.SetTextMatrix(
                zeile, spalte,
                Zahl(VbGeteilt(d * zaehler.faktor, zaehler.Impulse) + zaehler.Offset));
          });
          // This branch tests Tarifgrp == 1, while the 15-minute branch below tests the
          // tarifgruppe text.
          if (zaehler.Tarifgrp == 1 && tarifArg == 3 && intervall == 900) {
            schritte.Run([&] {
              int32_t t = Gerundet(slots(0, i));
              if (!IstInUmschaltStunde(t)) {
                AlsLeistung(grid, zeile, spalte);
              } else {
                grid.SetTextMatrix(zeile, spalte,
                                   Zahl((VbGeteilt(slots(4, i) * zaehler.faktor, zaehler.Impulse) +
                                         zaehler.Offset) *
                                        4));
              }
            });
          }
        }
      }
    }

    if (enthaelt(".DAT") || enthaelt(".15P")) {
      std::vector<double> werte;
      // There is one entry per schritt plus one: T0 .. T0 + 3600 at 900 gives 4 + 1 = 5 entries,
      // all 0 before the reader fills them.
      const int32_t anzahl = static_cast<int32_t>(vb::Fix(double(ende - start) / schritt));
      if (anzahl >= 0) werte.assign(static_cast<size_t>(anzahl) + 1, 0.0);
      code = RB_15MinWerteAusRB6(zaehler.lznr, start, ende, werte, 1);
      // This returns before the time-column loop, so no row gets its time.
      if (*code == -1) return -1;
      WerteFeld slots;
      schritte.Run([&] { slots.ReDim(1, Gerundet(double(tmBis - tmVon) / schritt)); });
      for (int32_t j = 0; j < static_cast<int32_t>(werte.size()); ++j) {
        // Entry j + 1 is added to slot ((start - tmVon) + 900 j) / intervall, so at 3600 four
        // quarter hours share one slot. The last j has no entry j + 1, and its step raises error
        // 9, leaving that slot's sum unchanged.
        const int32_t k = ((start - tmVon) + 900 * j) / intervall;
        schritte.Run([&] {
          if (j + 1 >= static_cast<int32_t>(werte.size())) vb::Raise(9);
          slots(1, k) += werte[j + 1];
        });
        schritte.Run([&] { slots(0, k) = tmVon + intervall * j; });
        werte[j] = 0;
      }
      if (*code >= 0) {
        code = 0;
        for (int32_t i = 1; i <= slots.LetzteZeile(); ++i) {
          const int32_t zeile = ersteZeile + i - 1;
          // The loop stops at the grid's end, since the slots can outnumber the data rows.
          if (zeile >= grid.Rows()) break;
          // Row ersteZeile + i - 1 shows slot i - 1, so the first data row shows slot 0, which was
          // filled from entry 1.
          schritte.Run([&] { grid.SetTextMatrix(zeile, spalte, Zahl(slots(1, i - 1))); });
          if (strom && tarifArg == 3 && intervall == 900) {
            schritte.Run([&] {
              int32_t t = Gerundet(slots(0, i));
              if (!IstNaheUmschaltZeit(t)) {
                AlsLeistung(grid, zeile, spalte);
              } else {
                grid.SetTextMatrix(zeile, spalte, "0");
              }
            });
          }
        }
      }
    }
  }

  if (code.value_or(0) != 0) {
    Log("Fehler beim Laden : " + std::to_string(*code) + "  " + LetzterFehler + " Datei = " + name);
  }

  for (int32_t i = ersteZeile; i < grid.Rows(); ++i) {
    // Lets pending UI events run once per row.
    platform::ui::DoEvents();
    // With TgAnfang 3600 and a period starting at T0, the first 900 row shows 01:15 and the first
    // daily row shows 01:00.
    int32_t t = tmVon + (i - ersteZeile) * intervall + (intervall != 86400 ? intervall : 0);
    schritte.Run([&] { grid.SetTextMatrix(i, 0, vb::Format(TmToDate(t), format)); });
    if (strom && intervall == 900) {
      schritte.Run([&] {
        // For electricity at 900, a row with no value in column 1 also gets column 2 cleared.
        if (grid.TextMatrix(i, 1).empty()) {
          grid.SetTextMatrix(i, 2, "");
        } else if (grid.TextMatrix(i, 2).empty() && intervall == 3600) {
          grid.SetTextMatrix(i, 2, grid.TextMatrix(i, 1));
        }
      });
    }
  }
  // The count covers data rows only; it is 0 when the period gives none.
  return grid.Rows() - ersteZeile;
}

}  // namespace orvo
