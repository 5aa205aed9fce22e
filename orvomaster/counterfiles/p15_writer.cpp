/*
 * Appends samples to the ring of a 15-minute series while holding a lock on the file.
 * RB_15pWerteSchreiben reads the header, then converts every sample into its slot Longs before
 * opening the file for writing. It writes and flushes the slots, then rereads and updates the
 * header and flushes again. RBwritepeakdatenArrayIER splits a device table into one sample list
 * per active input and passes each to RB_15pWerteSchreiben. Failures are left in LetzterFehler and
 * logged.
 */
#include "orvomaster/counterfiles/p15_writer.h"

#include <QLabel>
#include <QString>

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/counterfiles/p15_file_unlocked.h"
#include "orvomaster/counterfiles/p15_names.h"
#include "orvomaster/counterfiles/p15_record.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/path_map.h"
#include "platform/ui/beep.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The Long a slot field stores for `wert`; raises an overflow naming the value and the sample's
// time when the field cannot hold it.
int32_t Ganz(double wert, double tm) {
  int32_t zahl = 0;
  if (SlotLong(wert, zahl)) return zahl;
  // The message begins with the overflow text and then names the value and the Tm.
  throw vb::VbError(vb::kErrOverflow, vb::ErrorText(vb::kErrOverflow) + ": Wert " +
                                          vb::CStr(vb::Variant(wert)) + " bei Tm " +
                                          vb::CStr(vb::Variant(tm)));
}

// A sample as it goes into the ring.
struct Eintrag {
  int64_t slot = 0;
  Slot15p probe;
};

}  // namespace

int32_t RB_15pWerteSchreiben(const std::string& pfad, const std::vector<Probe15p>& proben,
                             bool differenzen) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  // The lock is held until return. If it cannot be taken the call returns -1 without reading
  // anything.
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  Header15p header;
  int32_t neuester = 0;
  int32_t aeltester = 0;
  const int32_t code = p15::HeaderLesen(nativ, header, neuester, aeltester);
  if (code != 0) return code;
  try {
    // Every sample is converted before the first is written: a value no slot can hold refuses
    // the whole call, and the ring keeps what it held.
    double letzter = differenzen ? header.LetzterWert : 0.0;
    // s counts slots from 1, so the slot written is s - 1. In a 96-slot ring with PosNeu 95, s
    // becomes 96, then 97, and wraps to 1, which is slot 0.
    int64_t s = header.PosNeu + 1;
    // Any path containing ".15p" counts as a meter file and may keep negative values.
    const bool zaehlerDatei = pfad.find(".15p") != std::string::npos;
    std::vector<Eintrag> eintraege;
    for (size_t i = 0; i < proben.size(); ++i) {
      platform::ui::DoEvents();
      const Probe15p& p = proben[i];
      // A sample at the file's newest Tm is not written, but it seeds the last reading.
      if (differenzen && letzter == 0 && p.Tm == neuester) letzter = p.Wert;
      if (p.Tm > neuester) {
        if (++s > header.AnzWerte) s = 1;
        int32_t wert = 0;
        if (differenzen) {
          // If the last reading is 1025 and the sample reads 1020, the rise is 0 and 1020 becomes
          // the last reading, so a following 1030 stores 10.
          wert = letzter <= 0 || p.Wert < letzter ? 0 : Ganz(p.Wert - letzter, p.Tm);
          letzter = p.Wert;
        } else {
          wert = Ganz(p.Wert, p.Tm);
        }
        if (wert < 0 && !zaehlerDatei) wert = 0;
        eintraege.push_back({s - 1, {Ganz(p.Tm, p.Tm), Ganz(p.Laenge, p.Tm), wert}});
      } else if (i > 2 && p.Tm == 0) {
        break;
      }
    }
    // Nothing later than the newest Tm: returns 0 without opening the file for writing.
    if (eintraege.empty() || s == 0) return 0;
    // Converted before anything is written, so an overflow here also leaves the file untouched.
    const int32_t letzterWert = differenzen ? Ganz(letzter, eintraege.back().probe.Tm) : 0;
    RecordFile datei;
    datei.Open(nativ, true);
    for (const Eintrag& e : eintraege) SlotSchreiben(datei, header, e.slot, e.probe);
    // The samples are on disk before the header names them.
    datei.Flush();
    const int32_t letzterTm = eintraege.back().probe.Tm;
    // Reread from the open file, so every field not set below keeps the value on disk.
    Header15p neu = DecodeHeader15p(datei.ReadAt(0, kHeader15pLaenge));
    neu.PosNeu = static_cast<int32_t>(s - 1);
    neu.Back = BackNachSchreiben(neu.PosNeu, neu.AnzWerte);
    NeuesteZeitSetzen(neu, letzterTm);
    neu.LetzterWert = letzterWert;
    neu.TmNeu = letzterTm;
    datei.WriteAt(0, EncodeHeader15p(neu));
    // The header flush follows the slots' flush, so a header never names slots that were not
    // written.
    datei.Flush();
    return 0;
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    platform::ui::Beep();
    return -1;
  }
}

int32_t RBwritepeakdatenArrayIER(const std::string& basis, const std::string& geraet,
                                 const std::vector<std::vector<double>>& tabelle,
                                 const std::vector<double>& aktiv, QLabel* status,
                                 bool differenzen) {
  // The station is Val of the last four characters: "S2519" gives "2519", which gives 2519.
  const int32_t station =
      static_cast<int32_t>(vb::Val(geraet.size() > 4 ? geraet.substr(geraet.size() - 4) : geraet));
  int32_t ergebnis = 0;
  // Column 0 of each row is the Tm, so inputs start at 1 and aktiv[0] is ignored.
  for (size_t c = 1; c < aktiv.size(); ++c) {
    platform::ui::DoEvents();
    if (!(aktiv[c] > 0)) continue;
    size_t zeile = 0;
    try {
      const std::string datei =
          RB_15pDateiNameEingang(basis, vb::Variant(station), static_cast<int32_t>(c), 0);
      std::vector<Probe15p> proben;
      for (zeile = 0; zeile < tabelle.size(); ++zeile) {
        platform::ui::DoEvents();
        const auto& reihe = tabelle[zeile];
        const double tm = reihe.empty() ? 0 : reihe[0];
        if (tm == 0) continue;
        Probe15p p;
        p.Tm = tm;
        // Rows 0 and 1 get length 0. From row 2 on, the length is the difference to the previous
        // row's Tm, even when that row was skipped for Tm 0.
        p.Laenge = zeile > 1 && !tabelle[zeile - 1].empty() ? tm - tabelle[zeile - 1][0] : 0;
        // Missing columns and values of 0 or less become 0.
        p.Wert = c < reihe.size() && reihe[c] > 0 ? reihe[c] : 0;
        proben.push_back(p);
      }
      if (status != nullptr && !proben.empty()) {
        int32_t erster = static_cast<int32_t>(proben[0].Tm);
        status->setText(QString::fromStdString(geraet + " " +
                                               vb::CStr(vb::Variant(TmToDateTage(erster))) +
                                               " Schreibe Eingang " + std::to_string(c)));
      }
      if (!proben.empty()) {
        // Each input overwrites the result, so only the last written file's code is returned.
        ergebnis = RB_15pWerteSchreiben(datei, proben, differenzen);
        if (ergebnis != 0) LogSchreiben("Fehler RBwritepeakdatenArrayIER" + LetzterFehler + " ");
      }
    } catch (const vb::VbError& e) {
      LetzterFehler = e.Description();
      LogSchreiben(std::to_string(c) + "," + std::to_string(zeile) + "RBwritepeakdatenArrayIER " +
                   LetzterFehler);
    }
  }
  return ergebnis;
}

}  // namespace orvo
