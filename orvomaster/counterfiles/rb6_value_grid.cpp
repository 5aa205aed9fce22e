/*
 * Fills a FlexGridModel with records of an RB6 file. RB6_PosBereichInGrid locks and opens the
 * file, empties the grid, then sizes it and writes the captions. When the grid cannot allocate its
 * rows, it retries with a shorter range. It then writes one row per record. RB6_WerteLesenInGrid
 * turns two dates or Tm numbers into record positions of the current meter's file through
 * RB6_WertZuTmLesen and hands them to RB6_PosBereichInGrid.
 */
#include "orvomaster/counterfiles/rb6_value_grid.h"

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/file_seam.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/counterfiles/state.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/path_map.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace vb = platform::vb;
using platform::ui::FlexGridModel;

namespace {

// The grid's error when it cannot allocate memory for its rows.
constexpr int32_t kKeinSpeicher = 30006;

// Numbers are written as VB's CStr writes them; the tests expect 12.25 as "12,25". The int64
// overload goes through double.
std::string Text(double x) { return vb::CStr(vb::Variant(x)); }
std::string Text(int64_t x) { return vb::CStr(vb::Variant(static_cast<double>(x))); }

// Empties the grid down to row 0 and three empty rows.
void Leeren(FlexGridModel& grid) {
  grid.AddItem("", 1);
  grid.AddItem("", 1);
  // Cutting to 2 between the additions gives four rows whatever the grid held before; nine rows
  // become four in the range test.
  grid.SetRows(2);
  grid.AddItem("", 1);
  grid.AddItem("", 1);
}

// Sizes the grid for the positions and writes the captions.
void Vorbereiten(FlexGridModel& grid, int32_t startPos, int32_t endPos, bool mitVerbrauch) {
  // One row per position plus caption row 0. Start 10 and end 13 give 5 rows; start 0 and end 12
  // give 14.
  grid.SetRows(endPos - startPos + 2);
  grid.SetCols(6);
  const char* titel[] = {"SatzNr", "Datum", "Tm", "Z-Stand", "TmDiff", "Imulse Diff"};
  for (int32_t c = 0; c < 6; ++c) grid.SetTextMatrix(0, c, titel[c]);
  if (mitVerbrauch) {
    grid.SetCols(7);
    grid.SetTextMatrix(0, 6, "Verbrauch");
  }
}

void Auflisten(FlexGridModel& grid, const RecordFile& datei, int32_t startPos, int32_t endPos,
               bool mitVerbrauch, double faktor, double divisor, double offset) {
  RB6Satz vorher;
  int32_t zeile = 1;
  for (int64_t pos = startPos; pos <= endPos; ++pos, ++zeile) {
    const RB6Satz satz = DecodeRb6Satz(datei.ReadRecord(pos, kRb6SatzLaenge));
    int32_t tm = satz.Tm;
    grid.SetTextMatrix(zeile, 0, Text(pos));
    grid.SetTextMatrix(zeile, 1, TmToText(tm));
    grid.SetTextMatrix(zeile, 2, Text(static_cast<int64_t>(satz.Tm)));
    grid.SetTextMatrix(zeile, 3, Text(satz.Wert));
    // Differences need a previous Tm of at least 1 and a current Tm above 0. Record 12 after
    // record 11 gives 900 and 7,25.
    if (vorher.Tm >= 1 && satz.Tm > 0) {
      grid.SetTextMatrix(zeile, 4, Text(static_cast<int64_t>(satz.Tm) - vorher.Tm));
      grid.SetTextMatrix(zeile, 5, Text(satz.Wert - vorher.Wert));
      if (mitVerbrauch) {
        // The consumption is computed from the difference as written in the cell. 7,25 with faktor
        // 2 gives 14,5; with divisor 2 it gives 3,625; with offset 0.25 it gives 7.
        const double impulse = ZahlAusText(vb::Variant(grid.TextMatrix(zeile, 5)));
        grid.SetTextMatrix(zeile, 6, Text(impulse * faktor / divisor - offset));
      }
    }
    // A record with Tm 0 becomes the one before too: the next gets no differences.
    vorher = satz;
  }
}

// A date or a Tm number as a Tm; false for anything else.
bool AlsTm(const vb::Variant& wert, int32_t& tm) {
  // Date values are tried first and converted without summer-time correction; other numbers are
  // truncated to a Tm by CLng.
  if (vb::IsDate(wert)) {
    tm = DateToTm(wert, false);
    return true;
  }
  if (vb::IsNumeric(wert)) {
    tm = vb::CLng(wert);
    return true;
  }
  return false;
}

}  // namespace

int32_t RB6_PosBereichInGrid(int32_t zaehlerNr, int32_t& startPos, int32_t& endPos,
                             FlexGridModel& grid, int32_t tarif, std::string& pfad, double faktor,
                             double divisor, double offset) {
  // The derived path is written back through the reference for the caller.
  if (pfad.empty()) pfad = RB6_DateiName(DBPath, zaehlerNr, tarif);
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  // A busy file gives 0 without a text in LetzterFehler.
  if (!sperre.Gesperrt()) return 0;
  int32_t ergebnis = 0;
  try {
    RecordFile datei;
    // A missing file raises error 53, which the handler below turns into 0 and a text in
    // LetzterFehler.
    if (!OeffneFallsVorhanden(datei, nativ, false)) vb::Raise(53);
    // An empty file is removed and nothing is listed.
    if (datei.Length() == 0) {
      datei.Close();
      CurrentFileSeam().Unlink(nativ);
      return 0;
    }
    // The grid is emptied before the range check, so an end not after the start leaves four empty
    // rows.
    Leeren(grid);
    if (endPos <= startPos) return 0;
    const bool mitVerbrauch = faktor != 1 || divisor != 1 || offset != 0;
    // Only the grid's out-of-memory error with a start of 2 or more is retried: each retry lowers
    // the end by 100 and marks the result -99. Any other error goes to the handler below.
    for (;;) {
      try {
        Vorbereiten(grid, startPos, endPos, mitVerbrauch);
        break;
      } catch (const vb::VbError& e) {
        if (e.Number() != kKeinSpeicher || startPos < 2) throw;
        LetzterFehler = e.Description();
        endPos -= 100;
        ergebnis = -99;
      }
    }
    // The grid was already sized for a start of 0, so listing from record 1 leaves one spare row
    // at the end.
    if (startPos == 0) startPos = 1;
    Auflisten(grid, datei, startPos, endPos, mitVerbrauch, faktor, divisor, offset);
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return 0;
  }
  return ergebnis;
}

int32_t RB6_WerteLesenInGrid(const vb::Variant& /*unbenutzt*/, const vb::Variant& von,
                             const vb::Variant& bis, FlexGridModel& grid) {
  int32_t vonTm = 0;
  if (!AlsTm(von, vonTm)) {
    LetzterFehler = "Kein gültiges VonDatum übergeben";
    return -1;
  }
  int32_t bisTm = 0;
  if (!AlsTm(bis, bisTm)) {
    LetzterFehler = "Kein gültiges BisDatum übergeben";
    return -2;
  }
  int32_t tm = 0;
  double wert = 0;
  double vorher = 0;
  int32_t startPos = 0;
  // Only the found positions are used; tm, wert and vorher are overwritten by the second lookup.
  const int32_t vonCode =
      RB6_WertZuTmLesen(AktZaehler.DatenDatei, vonTm, tm, wert, startPos, vorher);
  // The grid is emptied once both inputs are valid, so even a failed von lookup leaves it with
  // four rows.
  grid.SetRows(2);
  grid.AddItem("", 1);
  grid.AddItem("", 1);
  if (vonCode != 0) {
    LetzterFehler = "VonPos nicht gefunden";
    return -3;
  }
  int32_t endPos = 0;
  if (RB6_WertZuTmLesen(AktZaehler.DatenDatei, bisTm, tm, wert, endPos, vorher) != 0) {
    LetzterFehler = "BisPos nicht gefunden";
    return -4;
  }
  std::string pfad = AktZaehler.DatenDatei;
  // The factors 1, 1 and 0 leave out the consumption column. RB6_PosBereichInGrid gives a non-zero
  // code only as -99, so -5 means the range was shortened.
  return RB6_PosBereichInGrid(AktZaehler.lznr, startPos, endPos, grid, AktZaehler.BasisTarif, pfad,
                              1, 1, 0) == 0
             ? 0
             : -5;
}

}  // namespace orvo
