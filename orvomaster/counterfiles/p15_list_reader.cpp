#include "orvomaster/counterfiles/p15_list_reader.h"

#include <set>

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/file_seam.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_record.h"
#include "orvomaster/counterfiles/p15_search.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/path_map.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The sample of slot `pos`; a failed read leaves its text and gives an unwritten slot.
Slot15p SlotOderLeer(const RecordFile& datei, const Header15p& header, int64_t pos) {
  try {
    return SlotLesen(datei, header, pos);
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return {};
  }
}

// The first slot search; a failed read leaves its text and keeps the estimate.
int64_t SucheOderBleibe(const RecordFile& datei, const Header15p& header, int64_t pos,
                        int32_t target) {
  try {
    return RB_15pSuchePosTm(datei, pos, header.AnzWerte, header.PosNeu, target, -1000);
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return pos;
  }
}

// Moves a jump target that lands before the ring or between the newest and the oldest slot
// to the oldest slot hint Back.
int64_t AufBack(int64_t pos, const Header15p& header) {
  if (pos < 1) return header.Back;
  if (header.PosNeu < pos && pos < header.Back) return header.Back;
  return pos;
}

std::string Zahl(double x) { return vb::CStr(vb::Variant(x)); }

}  // namespace

int32_t RB_15pLesen(const std::string& pfad, int32_t& startTm, int32_t endTm, double& summe,
                    const std::string& traceDatei, double& maxWert, int32_t& maxTm) {
  maxWert = 0;
  if (pfad.find("15p") == std::string::npos && pfad.find("15P") == std::string::npos) return -1;
  Header15p header;
  int32_t neuester = 0;
  int32_t aeltester = 0;
  if (RB_15pHeaderLesen(pfad, header, neuester, aeltester) != 0) return -1;
  if (neuester == aeltester) return -1;

  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  RecordFile datei;
  try {
    if (!OeffneMitDaten(datei, nativ, false)) return -1;
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return -1;
  }
  const double divisor = pfad.find(".15p") != std::string::npos ? 100 : 1;
  int32_t code = -2;
  int32_t fehlend = 0;  // consecutive samples outside the period
  const int32_t intervall = header.IntervallMin == 0 ? 15 : header.IntervallMin;

  // Estimate the slot of the start from the newest sample, then search it.
  int64_t zurueck = static_cast<int64_t>(vb::Round((neuester - startTm) / 60.0 / intervall));
  int64_t pos = header.PosNeu - zurueck - 105;
  pos = SucheOderBleibe(datei, header, pos, startTm);
  if (pos < 1) pos = header.AnzWerte + header.PosNeu - zurueck - 105;
  // Close to the oldest end of a full ring the estimate stays before the ring even after
  // wrapping; the search then starts from the oldest slot hint, as a jump back does.
  if (pos < 1) pos = header.Back;
  if (header.PosNeu < pos && pos < header.Back) pos = header.Back;
  if (zurueck >= header.AnzWerte) pos = header.Back;

  int32_t t = startTm;
  if (startTm <= aeltester) {
    startTm = aeltester;
    t = aeltester;
  }
  int32_t geprueft = 0;
  const int32_t intervallSek = intervall * 60;
  if (t >= endTm) code = -2;
  if (t > neuester) code = -3;
  if (t > endTm) code = -5;

  if (startTm == aeltester) {
    pos = header.PosNeu + 1;
    if (SlotOderLeer(datei, header, pos + 1).Tm < aeltester) ++pos;
  }
  pos = SucheOderBleibe(datei, header, pos, startTm) - 1;

  int32_t n = 0;
  double gesamt = 0;
  double maxLaenge = 0;
  std::set<int64_t> gesprungen;  // slots from which the reading jumped back already
  bool pruefen = true;
  while (!pruefen || (t < endTm && t <= neuester && t >= aeltester)) {
    pruefen = true;
    platform::ui::DoEvents();
    if (++pos >= header.AnzWerte) pos = 0;
    const int32_t tVorher = t;
    const Slot15p probe = SlotOderLeer(datei, header, pos);
    t = probe.Tm;
    const int32_t laenge = probe.Laenge == 0 ? t - tVorher : probe.Laenge;

    // Landed after the start before any sample: jump back by the slots in between, once
    // per slot so that a jump onto Back cannot repeat for ever.
    if (t != 0 && t > startTm && geprueft == 0 && n == 0 && gesprungen.insert(pos).second) {
      const int64_t schritte = static_cast<int64_t>(vb::Round(double(t - startTm) / intervallSek));
      if (schritte != 0) {
        pos = AufBack(pos - schritte - 10, header);
        pruefen = false;
        continue;
      }
    }
    if (t == 0) {
      if (fehlend < 200) {
        ++fehlend;
        pruefen = false;
        continue;
      }
      if (n == 0 && header.Back == 0) {
        pos = 0;
        pruefen = false;
        continue;
      }
    }
    ++geprueft;
    if (t >= startTm && t <= endTm) {
      ++n;
      const double x = probe.Wert / divisor;
      gesamt += x;
      if (!traceDatei.empty()) {
        int32_t tmText = t;
        TextInDateiSchreiben(traceDatei,
                             std::to_string(t) + ";" + std::to_string(probe.Wert) + ";" +
                                 Zahl(gesamt) + ";" + TmToText(tmText) + ";" + std::to_string(n) +
                                 ";" + std::to_string(t - tVorher) + ";",
                             false);
      }
      if (laenge >= 900 && x > maxWert) {
        maxWert = x;
        maxLaenge = laenge;
        maxTm = t;
      }
      fehlend = 0;
    } else {
      ++fehlend;
    }
    if (t == 0 || fehlend >= 30000 || t >= endTm) break;
  }
  datei.Close();
  summe = gesamt;
  if (n > 0) {
    // Without a sample of a full period the rate stays 0.
    if (maxLaenge > 0) maxWert = maxWert / maxLaenge * 3600;
    return n;
  }
  maxWert = 0;
  maxTm = 0;
  summe = 0;
  return code;
}

}  // namespace orvo
