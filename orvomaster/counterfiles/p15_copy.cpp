#include "orvomaster/counterfiles/p15_copy.h"

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_record.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "platform/fs/path_map.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/error.h"

namespace orvo {

void P15WerteKopieren(const RecordFile& quelle, RecordFile& ziel, int32_t& von, int32_t& bis,
                      int32_t startSlot, bool fuellen) {
  Header15p q;
  int32_t neuester = 0;
  int32_t aeltester = 0;
  if (RB_15pHeaderUndWerteLesen(quelle, q, neuester, aeltester) != 0) return;
  if (von == 0) von = aeltester;
  if (bis == 0) bis = neuester;
  if (bis < von) return;
  const int32_t schritt = q.IntervallMin == 0 ? 900 : q.IntervallMin * 60;
  Header15p z;
  int32_t zNeu = 0;
  int32_t zAlt = 0;
  if (RB_15pHeaderUndWerteLesen(ziel, z, zNeu, zAlt) != 0) return;
  const auto weiter = [](int64_t slot, int32_t anz) { return slot + 1 >= anz ? 0 : slot + 1; };

  // A ring that has not come round yet (the slot after the newest is unwritten) holds its
  // samples from slot 0 up to the newest: the copy starts at slot 0, where a rebuilt ring keeps
  // its oldest sample, whatever slot the readers' Back names. A full ring is copied from Back.
  int64_t i = q.Back;
  if (SlotLesen(quelle, q, weiter(q.PosNeu, q.AnzWerte)).Tm == 0) i = 0;
  int64_t j = startSlot;
  int32_t vorher = 0;
  int64_t anzahl = 0;
  int32_t zuletztGelesen = 0;
  // Every slot of the ring once at most, the newest one included.
  for (int64_t runde = 0; runde < q.AnzWerte; ++runde) {
    const Slot15p p = SlotLesen(quelle, q, i);
    zuletztGelesen = p.Tm;
    if (von <= p.Tm && p.Tm <= bis) {
      int32_t umschalt = vorher;
      if (fuellen && vorher != 0 && p.Tm - vorher > 1.8 * schritt &&
          !IstInUmschaltStunde(umschalt)) {
        for (int32_t t = vorher / schritt * schritt + schritt;
             t <= p.Tm / schritt * schritt - schritt; t += schritt) {
          SlotSchreiben(ziel, z, j, {t, schritt, 0});
          j = weiter(j, z.AnzWerte);
        }
      }
      // A time off the quarter-hour grid is marked; the next gap still counts from it.
      SlotSchreiben(ziel, z, j, {p.Tm % 900 != 0 ? -400 : p.Tm, p.Laenge, p.Wert});
      vorher = p.Tm;
      ++anzahl;
      j = weiter(j, z.AnzWerte);
    }
    const bool neuesterSlot = i == q.PosNeu;
    i = weiter(i, q.AnzWerte);
    platform::ui::DoEvents();
    if ((p.Tm >= bis && anzahl > 1) || neuesterSlot) break;
  }
  ziel.Flush();
  Header15p kopf = DecodeHeader15p(ziel.ReadAt(0, kHeader15pLaenge));
  kopf.PosNeu = static_cast<int32_t>(j == 0 ? z.AnzWerte - 1 : j - 1);
  kopf.Back = kopf.PosNeu + 10;
  if (kopf.Back > z.AnzWerte) kopf.Back = 2 * z.AnzWerte - kopf.Back;
  // A ring of a few slots reflects below its start: the writer's bound holds.
  if (kopf.Back < 1) kopf.Back = 1;
  NeuesteZeitSetzen(kopf, zuletztGelesen);
  ziel.WriteAt(0, EncodeHeader15p(kopf));
  ziel.Flush();
}

void RB_15pWerteKopieren(const std::string& quelle, const std::string& ziel, int32_t& von,
                         int32_t& bis, int32_t startSlot, bool fuellen) {
  const std::string quellNativ = platform::fs::ResolvePath(quelle);
  const std::string zielNativ = platform::fs::ResolvePath(ziel);
  DateiSperre sperreQuelle(quellNativ);
  DateiSperre sperreZiel(zielNativ);
  if (!sperreQuelle.Gesperrt() || !sperreZiel.Gesperrt()) {
    platform::vb::Raise(75, LetzterFehler);
  }
  RecordFile q;
  q.Open(quellNativ, false);
  RecordFile z;
  z.Open(zielNativ, true);
  P15WerteKopieren(q, z, von, bis, startSlot, fuellen);
}

}  // namespace orvo
