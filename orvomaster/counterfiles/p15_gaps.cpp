#include "orvomaster/counterfiles/p15_gaps.h"

#include <algorithm>
#include <limits>

#include "orvomaster/counterfiles/data_file_period_unlocked.h"
#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/counterfiles/p15_names.h"
#include "orvomaster/counterfiles/p15_record.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/path_map.h"
#include "platform/ui/beep.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Puts PosNeu, Back and the newest time into the file's header; the samples before it are
// flushed first.
void KopfNachFuellen(RecordFile& datei, int32_t slot, int32_t back, int32_t ziel) {
  datei.Flush();
  Header15p kopf = DecodeHeader15p(datei.ReadAt(0, kHeader15pLaenge));
  kopf.PosNeu = slot;
  kopf.Back = back < 1 ? 1 : back;
  NeuesteZeitSetzen(kopf, ziel);
  datei.WriteAt(0, EncodeHeader15p(kopf));
  datei.Flush();
}

int32_t Gespiegelt(int32_t back, int32_t anzWerte) {
  return back > anzWerte ? 2 * anzWerte - back : back;
}

}  // namespace

int32_t RB_15pLueckenFuellen(const std::string& pfad, int32_t ziel) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  Header15p kopf;
  int32_t neuester = 0;
  int32_t aeltester = 0;
  const int32_t code = datei::KopfLesen(pfad, nativ, kopf, neuester, aeltester);
  int32_t ziel_text = ziel;
  LogSchreiben("Füllen von " + pfad + " von  " + TmToText(aeltester) + " auf " +
               TmToText(ziel_text));
  if (code != 0) return code;
  RecordFile datei;
  datei.Open(nativ, true);
  int32_t slot = kopf.PosNeu;
  // The times are counted in 64 bits: a quarter hour past the last second a Tm can hold has no
  // time to be stored under, so the fill ends before it even when the target lies beyond.
  for (int64_t t = neuester; t < ziel && t + 900 <= std::numeric_limits<int32_t>::max();) {
    platform::ui::DoEvents();
    slot = slot + 1 >= kopf.AnzWerte ? 0 : slot + 1;
    t += 900;
    SlotSchreiben(datei, kopf, slot, {static_cast<int32_t>(t), 900, 0});
  }
  KopfNachFuellen(datei, slot, Gespiegelt(slot + 513, kopf.AnzWerte), ziel);
  return 0;
}

int32_t RB_15pLueckenFuellenIntervall(const std::string& pfad, int32_t ziel) {
  int32_t ziel_text = ziel;
  LogSchreiben("Füllen von " + pfad + " auf " + TmToText(ziel_text));
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  Header15p kopf;
  int32_t neuester = 0;
  int32_t aeltester = 0;
  if (datei::KopfLesen(pfad, nativ, kopf, neuester, aeltester) != 0) return -1;
  // Without an interval the times would never advance.
  if (kopf.IntervallMin <= 0) return -1;
  RecordFile datei;
  datei.Open(nativ, true);
  if (ziel < neuester) return 0;
  // One zero per interval from the newest time while the time lies before the end. Once a
  // full ring is written every slot holds a zero, so the steps before the last ring only move
  // the slot on.
  const int64_t schritt = int64_t{kopf.IntervallMin} * 60;
  const int64_t schritte = (int64_t{ziel} - neuester + schritt - 1) / schritt;
  const int64_t ring = std::max(kopf.AnzWerte, 1);
  const int64_t zuSchreiben = std::min(schritte, ring);
  int32_t slot = kopf.PosNeu;
  if (schritte > zuSchreiben) {
    slot = static_cast<int32_t>(((slot + (schritte - zuSchreiben)) % ring + ring) % ring);
  }
  for (int64_t i = 0; i < zuSchreiben; ++i) {
    platform::ui::DoEvents();
    slot = slot + 1 >= kopf.AnzWerte ? 0 : slot + 1;
    datei.WriteAt(Slot15pOffset(kopf, slot), std::string(4, '\0'));
  }
  KopfNachFuellen(datei, slot, Gespiegelt(slot + 2, kopf.AnzWerte), ziel);
  return 0;
}

int32_t DatenAuffuellenTolv(const std::string& basis, const std::string& meterOrdner,
                            const std::string& station, int32_t anzahlEingaenge, int32_t intervall,
                            int32_t ziel) {
  int32_t ergebnis = -1;
  try {
    const int32_t nummer =
        static_cast<int32_t>(vb::Val(station.size() > 1 ? station.substr(1, 5) : ""));
    for (int32_t eingang = 1; eingang <= anzahlEingaenge; ++eingang) {
      const std::string pfad = RB_15pDateiName(basis, meterOrdner, nummer, eingang, intervall);
      ergebnis = intervall == 0 ? RB_15pLueckenFuellen(pfad, ziel)
                                : RB_15pLueckenFuellenIntervall(pfad, ziel);
    }
    return 0;
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    platform::ui::Beep();
    LogSchreiben("Fehler in DatenAuffuellenTolv : " + LetzterFehler);
    return ergebnis;
  }
}

}  // namespace orvo
