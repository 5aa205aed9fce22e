/*
 * Appends a grid's dated rows to a meter's RB6 counter file as fixed-length records, under a file
 * lock, then rewrites header records 2 and 6, which name the last time and position. A Lauf
 * carries the run's end position and its last time and value. Every write goes through
 * Lauf::Schreiben, from both the row loop and the gap filler LueckeFuellen, so the end stays
 * consistent. When the first row lies before the file's end, the file is backed up and ErsterAbTm
 * moves the end back. After the rows, records later than the grid's last row are copied back from
 * that backup. Each stage sets `code` before it starts, so an error trapped by the catch returns
 * the stage it came from.
 */
#include "orvomaster/counterfiles/rb6_writer.h"

#include <QProgressBar>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "orvomaster/counterfiles/backup_copy.h"
#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/rb6_append_unlocked.h"
#include "orvomaster/counterfiles/rb6_checks.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_file_unlocked.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/counterfiles/rb6_search.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/path_map.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The state of one writing run over the open file.
struct Lauf {
  // The file the run reads and writes by record position.
  RecordFile datei;
  // Position of the last record, starting from the header's last position; each write steps it by
  // one first, so records land straight after the end.
  int64_t letztePos = 0;
  // Tm and value of the last record: later rows must be newer than this Tm, and increments add
  // onto this value.
  int32_t letzterTm = 0;
  double letzterWert = 0.0;
  // Records written by this run, whether rows, fills or restored ones; at 0 the header's value
  // record 6 gets 0.
  int64_t anzahl = 0;
  // Gaps handed to LueckeFuellen, counted even when no record results (a 910 s gap, or b == 0);
  // only used for the log line.
  int32_t luecken = 0;

  void Schreiben(int32_t tm, double wert) {
    ++letztePos;
    datei.WriteRecord(letztePos, EncodeRb6Satz({tm, wert}));
    ++anzahl;
    letzterTm = tm;
    letzterWert = wert;
  }
  // Reads one record by position and decodes it into Tm and value.
  RB6Satz Lesen(int64_t pos) const { return DecodeRb6Satz(datei.ReadRecord(pos, kRb6SatzLaenge)); }
};

// The checks are off for a tariff whose "Anl" is 1, and for increments or on request.
bool PruefungAn(int32_t tarif, bool zaehlerstaende, bool ohnePruefung) {
  // LetzterFehler is saved and put back, so the table lookup leaves the caller's error text as it
  // was.
  const std::string fehler = LetzterFehler;
  const std::string anl = ADO_GetTabellenFeld(adobasis, "Ta", "Ta_Nr", vb::Variant(tarif), "Anl");
  LetzterFehler = fehler;
  // Anl 1 overrides both flags; otherwise only readings are checked, and only when the checks are
  // not switched off.
  if (ZahlAusText(vb::Variant(anl)) == 1) return false;
  return zaehlerstaende && !ohnePruefung;
}

// 02:00 of the last Sunday of March of tm's year, as a Tm.
int32_t Zeitumstellung(int32_t tm) {
  int32_t t = tm;
  const int32_t jahr = vb::Year(TmToDateTage(t));
  // LetzterSonntagMaerz gives that Sunday's date; adding 7200 s moves its 00:00 Tm to 02:00.
  return DateVarToTm(vb::Variant(LetzterSonntagMaerz(jahr))) + 7200;
}

// Fills the quarter hours between row i (tm, a) and the next row (tNext, b).
void LueckeFuellen(Lauf& lauf, int32_t tm, double a, int32_t tNext, double b, double faktor) {
  // Counted before any early return, so a gap at the clock change, or one too short to fill, still
  // shows in the log.
  ++lauf.luecken;
  const int32_t d = tNext - tm;
  // Quarter hours in the gap, rounded to the nearest: 1800 s gives 2, 910 s gives 1 (remainder
  // 10), 1360 s gives 2 (remainder 460).
  int32_t n = d / 900;
  if (d % 900 > 450) ++n;
  // Rise per second; a falling counter is taken to have rolled over at 1E9, e.g. a = 999999900, b
  // = 100, d = 2700 gives 200 / 2700.
  const double steigung = b >= a ? (b - a) / d : (1e9 - a + b) / d;
  // Within 1350 s of 02:00 on the spring change day, the row is written a second time at the same
  // Tm instead of being filled; at 01:45 the distance is 900 s.
  if (std::abs(static_cast<int64_t>(Zeitumstellung(tm)) - tm) < 1350) {
    lauf.Schreiben(tm, lauf.letzterWert);
    return;
  }
  // Nothing is filled when the next value is 0 or the gap rounds to a single quarter hour.
  if (b == 0 || n <= 1) return;
  for (int32_t k = 1; k < n; ++k) {
    // Slots sit on the quarter-hour grid after tm rounded down, while the value uses the distance
    // from tm itself.
    const int32_t slotTm = (tm / 900) * 900 + k * 900;
    // Two quarter hours get the plain midpoint; more get linear values, e.g. a = 100, b = 500, d =
    // 3600 give 200, 300, 400.
    const double wert = n == 2 ? a + (b - a) / 2 : a + faktor * steigung * (slotTm - tm);
    lauf.Schreiben(slotTm, wert);
    // Lets pending UI events run between written records.
    platform::ui::DoEvents();
  }
}

// The first data position (10 .. letzte + 1) whose record's Tm is later than `tm`, in a file
// whose records 10 .. letzte ascend: the search's result moved to it.
int64_t ErsterAbTm(const RecordFile& datei, int64_t letzte, int32_t tm) {
  // With no data records, the answer is the first data position.
  if (letzte < kRb6ErsteDatenPos) return kRb6ErsteDatenPos;
  // The search gives only a starting point. It is clamped into the data range, then walked back
  // past earlier records later than tm and forward past records at or before tm, which makes the
  // result exact for ascending records.
  int64_t p = RB6_SuchePosTm(datei, 11, letzte, tm, 0);
  p = std::clamp(p, kRb6ErsteDatenPos, letzte);
  const auto tm_an = [&](int64_t pos) { return RB6_TmAnPos(datei, pos); };
  while (p > kRb6ErsteDatenPos && tm_an(p - 1) > tm) --p;
  while (p <= letzte && tm_an(p) <= tm) ++p;
  // Example: records at T0+900 .. T0+4500 in positions 10 .. 14 and tm = T0+2699 give 12, the
  // T0+2700 record.
  return p;
}

}  // namespace

int32_t RB6_WerteSchreiben(const std::string& basis, int32_t zaehlerNr,
                           platform::ui::FlexGridModel& raster, int32_t tarif,
                           QProgressBar* fortschritt, bool zaehlerstaende, std::string& pfad,
                           int32_t bloecke, int32_t wertSpalte, double& faktor, bool lastReadSetzen,
                           bool ohnePruefung) {
  // -1 covers the grid scan and the tariff lookup; later stages overwrite it.
  int32_t code = -1;
  Lauf lauf;
  int32_t tmLast = 0;  // the last row that holds a date (a work grid ends in an empty row)
  try {
    const int32_t letzteZeile = raster.Rows() - 1;
    const auto t = [&](int32_t i) { return DateVarToTm(vb::Variant(raster.TextMatrix(i, 0))); };
    const auto wert = [&](int32_t i) {
      return ZahlAusText(vb::Variant(raster.TextMatrix(i, wertSpalte)));
    };
    int32_t tmFirst = letzteZeile >= 0 ? t(0) : 0;
    const bool pruefen = PruefungAn(tarif, zaehlerstaende, ohnePruefung);
    // Checked before the file is touched, so a single reading row leaves no file behind.
    if (zaehlerstaende && raster.Rows() < 2) return -1;

    code = -2;
    // Scans from each end past rows whose Tm is 0, to find the first and last dated rows.
    for (int32_t i = 0; tmFirst == 0 && i <= letzteZeile; ++i) tmFirst = t(i);
    for (int32_t i = letzteZeile; tmLast == 0 && i >= 0; --i) tmLast = t(i);
    if (tmFirst == 0 || tmLast == 0) {
      LetzterFehler = "Kein Anfangsdatum gefunden";
      return -11;
    }
    // An empty path is derived and handed back to the caller through the reference.
    if (pfad.empty()) pfad = RB6_DateiName(basis, zaehlerNr, tarif);
    const std::string nativ = platform::fs::ResolvePath(pfad);
    // The lock lives until the try block ends, so it covers the whole run, the header write
    // included.
    DateiSperre sperre(nativ);
    if (!sperre.Gesperrt()) return -1;

    code = -3;
    if (!std::filesystem::exists(nativ)) {
      const std::string neu = platform::fs::ResolvePath(RB6_DateiName(basis, zaehlerNr, tarif));
      RB6Header header = rb6::NeuerHeader(bloecke);
      header.Parameter1.Wert = 1;
      header.Parameter2.Wert = 1;
      if (rb6::Erzeugen(neu, bloecke, header, basis + rb6::MandantOrdner()) != 0) return -3;
      // A new increments file gets an opening record of 0 one quarter hour before the first row,
      // so the first increment has a total to add to.
      if (!zaehlerstaende) rb6::WertAnhaengen(neu, t(0) - 900, 0.0, faktor);
    }

    code = -4;
    RB6Header header;
    const int32_t rc = rb6::HeaderLesen(nativ, header);
    // A last position below 9 would point into the header; the run stops before any backup or
    // open, so the file stays unchanged.
    if (rc != 0 || header.Letzter.Wert < 9) {
      LogSchreiben("Fehler RB6_HeaderLesen rc=" + std::to_string(rc != 0 ? rc : -44) + "  " + pfad);
      return -44;
    }
    const int32_t alterLetzterTm = header.Letzter.Tm;
    // A run that moves the end back keeps a whole copy of the file first.
    const bool zurueck = tmFirst < alterLetzterTm;
    const std::string sicherung = Rb6SicherungsName(nativ, ".SAV");
    // The backup is taken before the file is opened and replaces any older one, so the restore
    // below reads this run's own copy.
    if (zurueck) DateiSichern(nativ, sicherung);
    lauf.datei.Open(nativ, true);
    if (lauf.datei.Length() == 0) return -4;

    code = -5;
    if (fortschritt != nullptr) {
      if (letzteZeile > 1) fortschritt->setMaximum(letzteZeile);
      fortschritt->setVisible(true);
    }
    // Record 2 stores the last position as a double (see the header write below), hence the
    // rounding.
    lauf.letztePos = std::llround(header.Letzter.Wert);
    lauf.letzterTm = header.Letzter.Tm;
    lauf.letzterWert = lauf.letztePos > 0 ? lauf.Lesen(lauf.letztePos).Wert : 0.0;

    code = -55;
    // faktor is a reference, so the caller also sees 1.
    if (faktor == 0) faktor = 1;
    if (pruefen) {
      // The checks work in grid units, so the file's last value is divided back by the factor
      // before they compare against it.
      Rb6PruefeZuGross(raster, wertSpalte, zaehlerNr, lauf.letzterWert / faktor);
      Rb6PruefeZuKlein(raster, wertSpalte, zaehlerNr, lauf.letzterWert / faktor);
    }

    code = -6;
    const int64_t kapazitaet = header.Kapazitaet.Tm;
    // Example: 95 rows on last position 9 with capacity 100 overshoot by 4; n adds 1000 of
    // headroom to that, so record 5 gets 1104.
    if (raster.Rows() + lauf.letztePos > kapazitaet) {
      const int64_t n = raster.Rows() + lauf.letztePos - kapazitaet + 1000;
      // Zero bytes for n records go in from byte letztePos × record length, then record 5's Tm
      // takes the new capacity.
      lauf.datei.WriteAt(lauf.letztePos * static_cast<int64_t>(kRb6SatzLaenge),
                         std::string(static_cast<size_t>(n) * kRb6SatzLaenge, '\0'));
      RB6Satz satz5 = lauf.Lesen(5);
      satz5.Tm = static_cast<int32_t>(kapazitaet + n);
      lauf.datei.WriteRecord(5, EncodeRb6Satz(satz5));
    }
    if (zurueck) {
      // The end moves back to the record before the first one at or after TmFirst; the rows
      // then write from there on.
      const int64_t p = ErsterAbTm(lauf.datei, lauf.letztePos, tmFirst - 1);
      // The end becomes the record before the first one at or after tmFirst, and the run's last Tm
      // and value come from it, so the row loop writes every row from tmFirst on.
      lauf.letztePos = p - 1;
      const RB6Satz satz = lauf.Lesen(lauf.letztePos);
      lauf.letzterTm = satz.Tm;
      lauf.letzterWert = satz.Wert;
    }
    if (fortschritt != nullptr) {
      if (letzteZeile > 0) fortschritt->setMaximum(letzteZeile);
      fortschritt->setMinimum(0);
    }
    for (int32_t i = 0; i <= letzteZeile; ++i) {
      if (fortschritt != nullptr) fortschritt->setValue(i);
      platform::ui::DoEvents();
      const int32_t tm = t(i);
      // Rows not newer than the last record, or with no positive Tm, are skipped; this also drops
      // rows that repeat records already kept.
      if (tm <= lauf.letzterTm || tm <= 0) continue;
      // Readings are stored as value × factor; increments add value × factor to the last stored
      // value, e.g. last 5 and row 2 store 7.
      lauf.Schreiben(tm, zaehlerstaende ? wert(i) * faktor : lauf.letzterWert + wert(i) * faktor);
      // Only readings get gap fills, and only toward the next grid row; more than 910 s counts as
      // a gap.
      if (zaehlerstaende && i != letzteZeile && t(i + 1) - tm > 910) {
        LueckeFuellen(lauf, tm, wert(i), t(i + 1), wert(i + 1), faktor);
      }
    }
    if (lauf.luecken > 0) {
      LogSchreiben("Datenlücken bei lznr : " + std::to_string(zaehlerNr) +
                   " festgestellt : " + std::to_string(lauf.luecken) + " DName=" + pfad);
    }
    // Taken before the restore, so record 6 holds the last value the rows wrote, not a restored
    // one, and 0 when nothing was written.
    const double laufWert = lauf.anzahl > 0 ? lauf.letzterWert : 0.0;
    // Later data comes back only from the copy this run made.
    if (zurueck && tmLast < alterLetzterTm) {
      RB6Header kopfAlt;
      if (rb6::HeaderLesen(sicherung, kopfAlt) == 0) {
        RecordFile alt;
        alt.Open(sicherung, false);
        const int64_t altLetzte = std::llround(kopfAlt.Letzter.Wert);
        // Every record after the grid's last time (and after the last one written) comes
        // back, in its order.
        const int32_t grenze = std::max(tmLast, lauf.letzterTm);
        // Starting past the later of tmLast and the last written Tm keeps any record from coming
        // back twice after fills.
        for (int64_t p = ErsterAbTm(alt, altLetzte, grenze); p <= altLetzte; ++p) {
          const RB6Satz satz = DecodeRb6Satz(alt.ReadRecord(p, kRb6SatzLaenge));
          lauf.Schreiben(satz.Tm, satz.Wert);
        }
      }
    }
    // The records are on disk before the header names them.
    lauf.datei.Flush();
    // Record 2 names the last Tm and the last position; record 6 holds the position and the run's
    // value.
    lauf.datei.WriteRecord(2, EncodeRb6Satz({lauf.letzterTm, static_cast<double>(lauf.letztePos)}));
    lauf.datei.WriteRecord(6, EncodeRb6Satz({static_cast<int32_t>(lauf.letztePos), laufWert}));
    lauf.datei.Flush();
    code = 0;
    lauf.datei.Close();
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return code;
  }
  // Reached only when the try block ran to its end, i.e. with code 0; the error text is kept
  // across the table write.
  if (!adobasis.ConnectionString().empty() && lastReadSetzen && tmLast != 0) {
    const std::string fehler = LetzterFehler;
    ADO_SetTabellenFeld(adobasis, "zaehler", "lznr", vb::Variant(zaehlerNr), "MB_LastRead",
                        vb::Variant(tmLast), vb::Variant(false));
    LetzterFehler = fehler;
  }
  return code;
}

}  // namespace orvo
