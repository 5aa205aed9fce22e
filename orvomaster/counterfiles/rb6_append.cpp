/*
 * Changes the data of an RB6 counter file: one reading appended or replaced at the end, or the
 * readings before a position lifted to meet the reading at it. The public entries resolve the
 * stored path and take the file's DateiSperre lock, then work on fixed-length records through
 * RecordFile. rb6::WertAnhaengen expects the lock to be held already. It creates a missing file,
 * reads and checks the header, writes the data record and flushes it, and only then moves the end
 * in record 2 and, where needed, the capacity in record 5. RB6_WerteVorPosAngleichen copies the
 * whole file to its backup before it rewrites any record, working downwards from pos - 1.
 */
#include "orvomaster/counterfiles/rb6_append.h"

#include <cmath>

#include "orvomaster/counterfiles/backup_copy.h"
#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/rb6_append_unlocked.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_file_unlocked.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/error.h"

namespace orvo {

namespace vb = platform::vb;

namespace rb6 {

int32_t WertAnhaengen(const std::string& nativ, int32_t tm, double wert, double faktor) {
  // Erzeugen returns 0 at once for a file that exists and is not empty, so this only creates a
  // missing or empty file with 6000 blocks.
  if (Erzeugen(nativ, 6000, NeuerHeader(6000), DBPath + MandantOrdner()) != 0) return -1;
  // Names the step that failed: -2 until a write starts, then -4 or -3, set just before its write,
  // and returned by the catch.
  int32_t code = -2;
  try {
    RB6Header header;
    // Every failure gives -2 here, also an invalid header, which HeaderLesen has already moved
    // aside to a ".defekt" name.
    if (HeaderLesen(nativ, header) != 0) return -2;
    if (tm < header.Letzter.Tm) return -2;
    // An end inside the header names no data to append to: nothing is written below the
    // first data record.
    if (!(header.Letzter.Wert >= kRb6ErsteDatenPos - 1)) return -2;
    // Record 2's Wert holds the end position as a double; 11.0 rounds to record 11.
    const int64_t letzte = std::llround(header.Letzter.Wert);
    // With the end still at 9 (no data yet), a replacement would write record 9, inside the
    // header.
    if (tm == header.Letzter.Tm && letzte < kRb6ErsteDatenPos) return -2;
    RecordFile datei;
    datei.Open(nativ, true);
    if (datei.Length() == 0) return -2;
    // A replacement stores wert without faktor and leaves the header as it is, because the end
    // position and the last Tm stay the same.
    if (tm == header.Letzter.Tm) {
      code = -4;
      datei.WriteRecord(letzte, EncodeRb6Satz({tm, wert}));
      datei.Flush();
      return 0;
    }
    code = -3;
    const int64_t neu = letzte + 1;
    datei.WriteRecord(neu, EncodeRb6Satz({tm, wert * faktor}));
    datei.Flush();
    // Only now the header makes the record part of the data.
    datei.WriteRecord(2, EncodeRb6Satz({tm, static_cast<double>(neu)}));
    // The capacity is record 5's Tm. Record 5 is read back so that its Wert is kept; for example,
    // end 100 at capacity 100 plus one append gives Tm 101.
    if (neu > header.Kapazitaet.Tm) {
      RB6Satz kapazitaet = DecodeRb6Satz(datei.ReadRecord(5, kRb6SatzLaenge));
      kapazitaet.Tm = static_cast<int32_t>(neu);
      datei.WriteRecord(5, EncodeRb6Satz(kapazitaet));
    }
    // This flush puts the end and the capacity on disk together, after the record they name.
    datei.Flush();
    return 0;
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return code;
  }
}

}  // namespace rb6

int32_t RB6_WertAnhaengen(const std::string& basis, int32_t zaehlerNr, int32_t tm, double wert,
                          int32_t tarif, std::string& pfad, double faktor) {
  // The name is written into the caller's variable, so later calls reuse the same path.
  if (pfad.empty()) pfad = RB6_DateiName(basis, zaehlerNr, tarif);
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  return rb6::WertAnhaengen(nativ, tm, wert, faktor);
}

void RB6_WerteVorPosAngleichen(const std::string& pfad, int64_t pos, int64_t untererPos,
                               double summand, double divisor, double multiplikator) {
  // From pos 10 down, record pos - 1 would be a header record, so nothing is changed and no backup
  // is made.
  if (pos <= kRb6ErsteDatenPos) return;
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) vb::Raise(75, LetzterFehler);
  // The backup is made before any record changes, so a run stopped part way still leaves a whole
  // copy of the old file.
  DateiSichern(nativ, Rb6SicherungsName(nativ, ".sav"));
  const double verhaeltnis = multiplikator / divisor;
  RecordFile datei;
  datei.Open(nativ, true);
  if (datei.Length() == 0) return;
  const auto wert_an = [&](int64_t n) {
    return DecodeRb6Satz(datei.ReadRecord(n, kRb6SatzLaenge)).Wert;
  };
  // Example: readings 100, 110, 120, 5 and 15 in records 10 to 14, pos 13 and ratio 1 give 5 - 120
  // = -115. Record 12 becomes 5. Record 11 becomes -5 + summand, and record 10 becomes -15 +
  // summand.
  const double versatz = wert_an(pos) - wert_an(pos - 1) * verhaeltnis;
  // The loop works downwards and includes untererPos.
  for (int64_t i = pos - 1; i >= untererPos; --i) {
    // Lets the UI handle its events once every 100 records.
    if (i % 100 == 0) platform::ui::DoEvents();
    RB6Satz satz = DecodeRb6Satz(datei.ReadRecord(i, kRb6SatzLaenge));
    satz.Wert = satz.Wert * verhaeltnis + versatz;
    if (satz.Wert < 0) satz.Wert += summand;
    datei.WriteRecord(i, EncodeRb6Satz(satz));
  }
  datei.Flush();
}

}  // namespace orvo
