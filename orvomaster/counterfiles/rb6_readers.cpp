#include "orvomaster/counterfiles/rb6_readers.h"

#include <cmath>

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/file_seam.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_file_unlocked.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/counterfiles/rb6_search.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

// A reader's hold on one RB6 file: its lock, its header and the file opened read-only.
struct Rb6Zugriff {
  explicit Rb6Zugriff(const std::string& pfad) : nativ(pfad), sperre(pfad) {}

  // 0 open; -1 the file is busy or its header could not be read; -2 the file was empty (it
  // is deleted).
  int32_t Oeffnen() {
    if (!sperre.Gesperrt()) return -1;
    if (rb6::HeaderLesen(nativ, header) != 0) return -1;
    datei.Open(nativ, false);
    if (datei.Length() == 0) {
      datei.Close();
      CurrentFileSeam().Unlink(nativ);
      return -2;
    }
    return 0;
  }

  std::string nativ;
  DateiSperre sperre;
  RB6Header header;
  RecordFile datei;
};

RB6Satz SatzLesen(const RecordFile& datei, int64_t pos) {
  return DecodeRb6Satz(datei.ReadRecord(pos, kRb6SatzLaenge));
}

// The position of the last data record named in the header.
int64_t LetztePos(const RB6Header& header) { return std::llround(header.Letzter.Wert); }

}  // namespace

int32_t RB6_LetztenWertLesen(int32_t zaehlerNr, double& wert, int32_t& tm, int32_t tarif) {
  Rb6Zugriff z(platform::fs::ResolvePath(RB6_DateiName(DBPath, zaehlerNr, tarif)));
  if (const int32_t rc = z.Oeffnen(); rc != 0) return rc;
  const RecordFile& datei = z.datei;
  const int64_t letzte = LetztePos(z.header);
  RB6Satz satz = SatzLesen(datei, letzte);
  // A zero Tm is a record not yet written: step back once or twice.
  if (satz.Tm == 0 && letzte > 9) {
    satz = SatzLesen(datei, letzte - 1);
    if (satz.Tm == 0) satz = SatzLesen(datei, letzte - 2);
  }
  tm = satz.Tm;
  wert = satz.Wert;
  return 0;
}

int32_t RB6_TmVonBisLesen(int32_t zaehlerNr, int32_t& tmVon, int32_t& tmBis, int32_t tarif,
                          std::string& pfad) {
  pfad = RB6_DateiName(DBPath, zaehlerNr, tarif);
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  RB6Header header;
  if (!sperre.Gesperrt() || rb6::HeaderLesen(nativ, header) != 0) {
    tmVon = 0;
    tmBis = 0;
    return -1;
  }
  tmVon = header.Erster.Tm;
  tmBis = header.Letzter.Tm;
  return 0;
}

int32_t RB6_WerteLesen(int32_t zaehlerNr, int32_t& vonTm, int32_t& bisTm, WerteFeld& feld,
                       int32_t /*intervall*/, int32_t tarif, const std::string& pfad) {
  // The Mandant is read as RB6_DateiName reads it: a text that is no number is Mandant 0.
  if (platform::vb::Val(MandantNr) == 1450) return 0;
  Rb6Zugriff z(
      platform::fs::ResolvePath(pfad.empty() ? RB6_DateiName(DBPath, zaehlerNr, tarif) : pfad));
  if (const int32_t rc = z.Oeffnen(); rc != 0) return rc;
  const RB6Header& header = z.header;
  const RecordFile& datei = z.datei;
  const int64_t letzte = LetztePos(header);
  int64_t start = 0;
  int64_t ende = 0;
  if (vonTm == 0) {
    vonTm = header.Erster.Tm;
    start = kRb6ErsteDatenPos;
  }
  if (bisTm == 0) {
    bisTm = header.Letzter.Tm;
    ende = letzte;
  }
  if (start == 0) {
    start = RB6_SuchePosTm(datei, kRb6ErsteDatenPos, letzte, vonTm, 0);
    if (start > kRb6ErsteDatenPos) --start;
  }
  if (ende == 0) {
    ende = RB6_SuchePosTm(datei, start, letzte, bisTm, 0);
    // Close to the end of the file the last few records are read as well.
    if (letzte - ende < 10) ende = letzte;
  }
  if (ende <= start) return -5;

  feld.ReDim(3, static_cast<int32_t>(ende - start + 1));
  const RB6Satz vorher = SatzLesen(datei, start - 1);
  feld(0, 0) = vorher.Tm;
  feld(1, 0) = vorher.Wert;
  int32_t zeile = 1;
  for (int64_t pos = start; pos <= ende; ++pos, ++zeile) {
    platform::ui::DoEvents();
    const RB6Satz satz = SatzLesen(datei, pos);
    feld(0, zeile) = satz.Tm;
    feld(1, zeile) = satz.Wert;
  }
  return 0;
}

int32_t RB6_WertZuTmLesen(const std::string& pfad, int32_t tm, int32_t& gefundenTm,
                          double& gefundenWert, int32_t& pos, double& vorherWert) {
  pos = -1;
  Rb6Zugriff z(platform::fs::ResolvePath(pfad));
  if (const int32_t rc = z.Oeffnen(); rc != 0) return rc;
  const RecordFile& datei = z.datei;
  pos = static_cast<int32_t>(
      RB6_SuchePosTm(datei, kRb6ErsteDatenPos + 1, LetztePos(z.header), tm, 0));
  const RB6Satz satz = SatzLesen(datei, pos);
  gefundenTm = satz.Tm;
  gefundenWert = satz.Wert;
  if (pos > kRb6ErsteDatenPos) vorherWert = SatzLesen(datei, pos - 1).Wert;
  return 0;
}

}  // namespace orvo
