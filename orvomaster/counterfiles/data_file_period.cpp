/*
 * Reads the newest and oldest Tm of a counter data file, with the reader chosen by the path's
 * text, and compares an asked period with a file's. RB_HeaderLesen locks the file and hands on to
 * datei::KopfLesen, and RB_DateiVonBisDatum turns the two Tm into dates.
 */
#include "orvomaster/counterfiles/data_file_period.h"

#include "orvomaster/counterfiles/data_file_period_unlocked.h"
#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/file_seam.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_file_unlocked.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_file_unlocked.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/path_map.h"
#include "platform/ui/beep.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Reads an interval file's header under a lock the caller already holds; the header stores only
// the newest Tm, so the oldest is counted back from it.
int32_t IntervallHeaderLesen(const std::string& pfad, const std::string& nativ, Header15p& header,
                             int32_t& neuesterTm, int32_t& aeltesterTm) {
  if (pfad.empty()) return -1;
  try {
    RecordFile datei;
    datei.Open(nativ, false);
    // A zero-length file is closed, then removed, and reported as missing.
    if (datei.Length() == 0) {
      datei.Close();
      CurrentFileSeam().Unlink(nativ);
      LetzterFehler = "Datei nicht gefunden! " + pfad;
      return -1;
    }
    header = DecodeHeader15p(datei.ReadAt(0, kHeader15pLaenge));
    neuesterTm = NeuesteZeitAusFeldern(header);
    // Example: 48 values an hour apart with the newest at 02.01.2024 00:00 go 47 x 60 x 60 s back,
    // to 31.12.2023 01:00.
    aeltesterTm = neuesterTm - (header.AnzWerte - 1) * header.IntervallMin * 60;
    return 0;
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    platform::ui::Beep();
    return -1;
  }
}

}  // namespace

namespace datei {

int32_t KopfLesen(const std::string& pfad, const std::string& nativ, Header15p& header,
                  int32_t& neuesterTm, int32_t& aeltesterTm) {
  neuesterTm = 0;
  aeltesterTm = 0;
  // The ending is matched with its letter case here, and the RB6 reader's code is returned
  // unchanged.
  if (pfad.find(".orvo") != std::string::npos) {
    RB6Header kopf;
    const int32_t code = rb6::HeaderLesen(nativ, kopf);
    neuesterTm = kopf.Letzter.Tm;
    aeltesterTm = kopf.Erster.Tm;
    return code;
  }
  if (pfad.find("15p") != std::string::npos || pfad.find("15P") != std::string::npos) {
    if (pfad.empty()) return -1;
    return p15::HeaderLesen(nativ, header, neuesterTm, aeltesterTm);
  }
  return IntervallHeaderLesen(pfad, nativ, header, neuesterTm, aeltesterTm);
}

}  // namespace datei

int32_t RB_HeaderLesen(const std::string& pfad, Header15p& header, int32_t& neuesterTm,
                       int32_t& aeltesterTm) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  // The lock is on the resolved path and is held until return; when another operation holds it,
  // both Tm are 0 and -1 comes back.
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) {
    neuesterTm = aeltesterTm = 0;
    return -1;
  }
  return datei::KopfLesen(pfad, nativ, header, neuesterTm, aeltesterTm);
}

int32_t RB_DateiVonBisDatum(const std::string& pfad, platform::vb::VbDate& vonDatum,
                            platform::vb::VbDate& bisDatum) {
  int32_t code = 0;
  int32_t erster = 0;
  int32_t letzter = 0;
  int32_t ergebnis = -1;
  // UCase makes ".orvo" match in any letter case.
  if (vb::UCase(pfad).find(".ORVO") != std::string::npos) {
    RB6Header kopf;
    code = RB6_HeaderLesen(pfad, kopf);
    erster = kopf.Erster.Tm;
    letzter = kopf.Letzter.Tm;
  } else {
    ergebnis = -2;
    Header15p kopf;
    code = RB_15pHeaderLesen(pfad, kopf, letzter, erster);
  }
  // When a read fails the dates stay untouched, and ergebnis tells which reader failed.
  if (code != 0) return ergebnis;
  vonDatum = TmToDateTage(erster);
  bisDatum = TmToDateTage(letzter);
  return 0;
}

int32_t RB_ZeitraumVergleichen(int32_t& von, int32_t& bis, int32_t& erster, int32_t& letzter) {
  // Clamping writes through the references, so the caller's four values change too.
  for (int32_t* wert : {&von, &bis, &erster, &letzter}) {
    if (*wert < 0) *wert = 0;
  }
  if (bis - von <= 0) return -1;
  if (letzter - erster <= 0) return -2;
  if (von >= erster && bis <= letzter) return 0;
  if (von < erster && bis > letzter) return 1;
  if (von < erster && erster < bis && bis <= letzter) return 2;
  if (erster <= von && von <= letzter && letzter < bis) return 3;
  return 4;
}

}  // namespace orvo
