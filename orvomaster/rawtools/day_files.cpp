/*
 * Reads the logger files that the import tools load into a FlexGrid: the tag in a day file's name,
 * a typed memory-file number, and the time span and plausibility of a grid's Tm column. AlsLong is
 * the shared rounding step. ASCII_GetTmVonBis passes its cells straight through it, and
 * ZeitenAusserhalb passes them through it after GespeicherteZeit has added base and offset. None
 * of the functions keeps state, and each reads only the grid it is given.
 */
#include "orvomaster/rawtools/day_files.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/rawtools/list_record_save.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

std::string DateiKennung(const std::string& iername, int32_t dateiNrTxt) {
  if (iername.empty() || iername[0] != 'Z') return "0";
  std::string ziffern = std::to_string(dateiNrTxt);
  // Pads to two digits: 4 becomes "04" (so "HS04"), while 12 stays "12".
  if (ziffern.size() < 2) ziffern.insert(0, 2 - ziffern.size(), '0');
  return "HS" + ziffern;
}

bool HsDateiNrLesen(const std::string& text, int32_t& dateiNr) {
  const std::string rein = vb::Trim(text);
  // The length and digit checks run before std::stoi, so it never throws. At most two digits pass,
  // which is 0 to 99 before the kMaxHSDateiNr limit.
  if (rein.empty() || rein.size() > 2) return false;
  for (char c : rein) {
    if (c < '0' || c > '9') return false;
  }
  const int32_t wert = std::stoi(rein);
  if (wert > kMaxHSDateiNr) return false;
  dateiNr = wert;
  return true;
}

bool AlsLong(double zahl, int32_t& wert) {
  const double ganz = std::nearbyint(zahl);
  // The negated test also rejects NaN, since every comparison with NaN is false, and it rejects
  // both infinities.
  if (!(ganz >= std::numeric_limits<int32_t>::min() && ganz <= std::numeric_limits<int32_t>::max()))
    return false;
  wert = static_cast<int32_t>(ganz);
  return true;
}

void ASCII_GetTmVonBis(const platform::ui::FlexGrid& grid, int32_t spalte, int32_t& von,
                       int32_t& bis) {
  von = 0;
  bis = 0;
  const int32_t letzte = grid.Rows() - 1;
  if (letzte < 1) return;
  if (spalte < 0 || spalte >= grid.Cols()) return;
  const auto wert = [&](int32_t zeile) {
    int32_t tm = 0;
    AlsLong(ZahlAusZellText(grid.TextMatrix(zeile, spalte)), tm);
    return tm;
  };
  // A line cut short (the last one of a file still being written) has its time cut too: the
  // span is taken from the whole lines, those that reach as far as the longest.
  const auto laenge = [&](int32_t zeile) {
    int32_t c = grid.Cols() - 1;
    while (c >= 0 && grid.TextMatrix(zeile, c).empty()) --c;
    return c;
  };
  // voll is the highest last non-empty column over all data rows. For rows reaching columns 4, 4
  // and 2 it is 4, and the third row gives no bound.
  int32_t voll = -1;
  for (int32_t r = 1; r <= letzte; ++r) voll = std::max(voll, laenge(r));
  const auto zaehlt = [&](int32_t zeile) { return laenge(zeile) == voll && wert(zeile) > 0; };
  // Fallbacks for when no row counts: von keeps the last row's value and bis keeps row 1's, each
  // possibly 0.
  von = wert(letzte);
  for (int32_t r = 1; r <= letzte; ++r) {
    if (zaehlt(r)) {
      von = wert(r);
      break;
    }
  }
  bis = wert(1);
  for (int32_t r = letzte; r >= 1; --r) {
    if (zaehlt(r)) {
      bis = wert(r);
      break;
    }
  }
}

double GespeicherteZeit(double zeit, double basis, double offset) {
  // std::nearbyint rounds half to even in the default mode. Zeit 0.5 with basis 0 gives 0, but
  // with basis 1 gives 1.5 and then 2.
  return std::nearbyint(std::nearbyint(zeit + basis) + offset);
}

std::vector<int32_t> ZeitenAusserhalb(const platform::ui::FlexGrid& grid, int32_t spalte,
                                      double basis, double offset) {
  std::vector<int32_t> zeilen;
  if (spalte < 0 || spalte >= grid.Cols()) return zeilen;
  int32_t tm = 0;
  for (int32_t r = 1; r < grid.Rows(); ++r) {
    try {
      // A row inside the Tm range skips the push_back. A row whose rounded time falls outside, or
      // whose Val throws, is listed.
      if (AlsLong(GespeicherteZeit(vb::Val(grid.TextMatrix(r, spalte)), basis, offset), tm)) {
        continue;
      }
    } catch (const std::exception&) {
      // A number too large even for a Double.
    }
    zeilen.push_back(r);
  }
  return zeilen;
}

int32_t TagPruefen(const platform::ui::FlexGrid& grid, const std::function<void()>& zeileGelesen) {
  const auto zahl = [&grid](int32_t row) {
    const std::string text = grid.Cols() > 3 ? grid.TextMatrix(row, 3) : std::string();
    return !text.empty() && platform::vb::IsNumeric(platform::vb::Variant(text));
  };
  const auto wert = [&grid](int32_t row) {
    // Only called on rows that zahl accepted, so CDbl reads a numeric text.
    return std::llround(platform::vb::CDbl(platform::vb::Variant(grid.TextMatrix(row, 3))));
  };
  const int32_t letzte = grid.Rows() - 1;
  int32_t r1 = 0;
  int64_t t1 = 0;
  for (int32_t r = 1; r <= letzte; ++r) {
    zeileGelesen();
    if (zahl(r)) {
      r1 = r;
      t1 = wert(r);
      break;
    }
  }
  int32_t r2 = 0;
  int64_t t2 = 0;
  for (int32_t r = letzte; r >= 1; --r) {
    zeileGelesen();
    if (zahl(r)) {
      r2 = r;
      t2 = wert(r);
      break;
    }
  }
  int32_t fehlend = 0;
  // The r1 > 0 guard skips counting when no numeric row exists. With a single numeric row, r2
  // equals r1 and the loop is empty.
  for (int32_t r = r1 + 1; r1 > 0 && r <= r2; ++r) {
    zeileGelesen();
    if (!zahl(r)) ++fehlend;
  }
  int32_t rc = 0;
  // With numbers in rows 2 and 4 and row 3 empty, r1 = 2, r2 = 4 and fehlend = 1, so the result is
  // -3 even when T2 < T1.
  if (r2 == r1) rc = -1;
  if (t2 < t1) rc = -2;
  if (fehlend > 0) rc = -3;
  return rc;
}

}  // namespace orvo
