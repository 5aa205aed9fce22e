#include "orvomaster/counterfiles/rb6_readers.h"

#include <cmath>

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/file_seam.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_file_unlocked.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"

namespace orvo {

int32_t RB6_LetztenWertLesen(int32_t zaehlerNr, double& wert, int32_t& tm, int32_t tarif) {
  const std::string nativ = platform::fs::ResolvePath(RB6_DateiName(DBPath, zaehlerNr, tarif));
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  RB6Header header;
  if (rb6::HeaderLesen(nativ, header) != 0) return -1;
  RecordFile datei;
  datei.Open(nativ, false);
  if (datei.Length() == 0) {
    datei.Close();
    CurrentFileSeam().Unlink(nativ);
    return -2;
  }
  const int64_t letzte = std::llround(header.Letzter.Wert);
  RB6Satz satz = DecodeRb6Satz(datei.ReadRecord(letzte, kRb6SatzLaenge));
  // A zero Tm is a record not yet written: step back once or twice.
  if (satz.Tm == 0 && letzte > 9) {
    satz = DecodeRb6Satz(datei.ReadRecord(letzte - 1, kRb6SatzLaenge));
    if (satz.Tm == 0) satz = DecodeRb6Satz(datei.ReadRecord(letzte - 2, kRb6SatzLaenge));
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

}  // namespace orvo
