/*
 * Two plausibility passes over one value column of a grid, replacing readings that stand out
 * against their neighbours and logging each change. Zeilen reads a cell as a number through
 * ZahlAusText every time and writes a mean back as text. Each pass walks the rows in order and
 * rereads the previous row from the grid, so a value corrected in row i is the previous value for
 * row i + 1. Before row 0, the previous value is letzterWert.
 */
#include "orvomaster/counterfiles/rb6_checks.h"

#include <string>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// A number in the system's number format, as log lines and cells show it.
std::string Zahl(double wert) { return vb::CStr(vb::Variant(wert)); }

struct Zeilen {
  platform::ui::FlexGridModel& raster;
  int32_t spalte;

  double Wert(int32_t i) const { return ZahlAusText(vb::Variant(raster.TextMatrix(i, spalte))); }
  const std::string& Datum(int32_t i) const { return raster.TextMatrix(i, 0); }
  // Writes the mean into row i's cell and gives the cell text. The text keeps the mean's
  // fraction: it is read back by ZahlAusText as the same number.
  std::string MittelSetzen(int32_t i, double a, double b) const {
    std::string text = Zahl((a + b) / 2);
    raster.SetTextMatrix(i, spalte, text);
    return text;
  }
};

}  // namespace

void Rb6PruefeZuGross(platform::ui::FlexGridModel& raster, int32_t wertSpalte, int32_t zaehlerNr,
                      double letzterWert) {
  const Zeilen z{raster, wertSpalte};
  // With no rows this is -1, and the loop does not run.
  const int32_t letzte = raster.Rows() - 1;
  double prev = letzterWert;
  double next = 0;
  for (int32_t i = 0; i <= letzte; ++i) {
    const double roh = z.Wert(i);
    // The marker is replaced before cur is read, so cur reads the new "0".
    if (roh == 2147483647.0 || roh == -2147483647.0) raster.SetTextMatrix(i, wertSpalte, "0");
    // Read back from the grid, so it includes any correction already made.
    if (i > 0) prev = z.Wert(i - 1);
    const double cur = z.Wert(i);
    // The last row has no next row; only the marker replacement applies to it.
    if (i == letzte) continue;
    next = z.Wert(i + 1);
    // Example: prev 10, next 12, cur 50 satisfies 10 <= 12 < 50, so the cell becomes 11.
    if (!(prev <= next && next < cur)) continue;
    // A neighbour of 0 leaves the cell as it is and logs only the previous row.
    if (prev == 0 || next == 0) {
      if (i > 0) LogSchreiben("LastZStand " + z.Datum(i - 1) + "  " + Zahl(prev));
      continue;
    }
    const std::string neu = z.MittelSetzen(i, prev, next);
    LogSchreiben("Fehler: lznr=" + std::to_string(zaehlerNr) + " In den Rohdaten zu Großer ZStand");
    if (i > 0) LogSchreiben("LastZStand " + z.Datum(i - 1) + "  " + Zahl(prev));
    LogSchreiben("PruefZStand " + z.Datum(i) + "  " + Zahl(cur));
    LogSchreiben("NextZStand " + z.Datum(i + 1) + "  " + Zahl(next));
    LogSchreiben("Neuer Wert für " + z.Datum(i) + "  " + neu);
  }
}

void Rb6PruefeZuKlein(platform::ui::FlexGridModel& raster, int32_t wertSpalte, int32_t zaehlerNr,
                      double letzterWert) {
  const Zeilen z{raster, wertSpalte};
  double prev = letzterWert;
  // The last row is never checked, because each row needs row i + 1 as its next.
  for (int32_t i = 0; i < raster.Rows() - 1; ++i) {
    if (i > 0) prev = z.Wert(i - 1);
    const double cur = z.Wert(i);
    const double next = z.Wert(i + 1);
    // Example: prev 10, cur 2, next 12 gives the mean 11.
    if (cur < prev && prev <= next) {
      // With a negative neighbour no mean is taken; only a negative reading changes, and it takes
      // prev.
      if (next < 0 || prev < 0) {
        if (cur < 0) {
          LogSchreiben("Negativer Wert für " + z.Datum(i) + "  " + Zahl(cur));
          raster.SetTextMatrix(i, wertSpalte, Zahl(prev));
        }
      } else {
        const std::string neu = z.MittelSetzen(i, prev, next);
        LogSchreiben("Fehler: lznr=" + std::to_string(zaehlerNr) +
                     " In den Rohdaten ZStand=0 gefunden");
        if (i > 0) LogSchreiben(z.Datum(i - 1) + "  " + Zahl(prev));
        LogSchreiben(z.Datum(i) + "  " + Zahl(cur));
        LogSchreiben(z.Datum(i + 1) + "  " + Zahl(next));
        LogSchreiben("Neuer Wert für " + z.Datum(i) + "  " + neu);
      }
    }
    platform::ui::DoEvents();
  }
}

}  // namespace orvo
