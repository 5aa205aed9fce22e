/*
 * Rebuilds a 15-minute series file from a backup copy, and exports its slots as text. Each rebuild
 * locks the file, reads its header and copies the file whole to a ".sav" backup through
 * DateiSichern. NeuAufbauen then writes a new header and ring into a ReplacingFile, copies samples
 * from the backup with P15WerteKopieren, and commits. Every function first derives a name through
 * MitEndung, and a path without ".dat" or ".15p" returns before anything is written.
 */
#include "orvomaster/counterfiles/p15_rebuild.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orvomaster/counterfiles/backup_copy.h"
#include "orvomaster/counterfiles/data_file_period_unlocked.h"
#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/counterfiles/p15_copy.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_file_unlocked.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/counterfiles/replacing_file.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/path_map.h"
#include "platform/text/text_file.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// `pfad` with its ".dat" or ".15p" ending (letter case as the path has it) replaced by
// `endung`; "" when it has neither.
std::string MitEndung(const std::string& pfad, const std::string& endung) {
  // The comparison ignores letter case: "Z03A015P.DAT" matches ".dat" and keeps "Z03A015P" in
  // front of the new ending.
  for (const char* alt : {".dat", ".15p"}) {
    const std::string_view a(alt);
    if (pfad.size() >= a.size() &&
        vb::UCase(pfad.substr(pfad.size() - a.size())) == vb::UCase(std::string(a))) {
      return pfad.substr(0, pfad.size() - a.size()) + endung;
    }
  }
  return "";
}

// The slot count of a rebuilt ring of `tage` days. A ring of under one day (a whole number of
// days rounds to 0) keeps its old slot count, and a ring never has fewer than one slot.
int32_t RingSlots(int32_t tage, int32_t alteSlots) {
  // The product is formed in 64 bits. 30 days give 2880 slots, while 0 or negative days fall back
  // to the old count.
  const int64_t slots = static_cast<int64_t>(tage) * 96;
  if (slots >= 1) return static_cast<int32_t>(slots);
  return std::max(alteSlots, 1);
}

// Builds the new series at `nativ` from the whole backup `sicherung`: a ring of `slots`
// behind a header with the newest time `tm` and `startwert`, the backup's samples of
// von .. bis copied in. Renamed over `nativ` only when complete.
void NeuAufbauen(const std::string& nativ, const std::string& sicherung, int32_t slots, int32_t tm,
                 int32_t startwert, int32_t von, int32_t bis, bool fuellen) {
  ReplacingFile neu(nativ);
  const Header15p kopf = p15::NeuerHeader(tm, slots, 0, 0, 0, 3, startwert);
  // The file is sized to the header plus 12 bytes per slot, so 2880 slots add 34560 bytes.
  neu.file().SetLength(static_cast<int64_t>(kHeader15pLaenge) + static_cast<int64_t>(slots) * 12);
  neu.file().WriteAt(0, EncodeHeader15p(kopf));
  RecordFile alt;
  alt.Open(sicherung, false);
  // Copies the backup's samples of von .. bis. Only RB_15pRuecksetzen passes true for the last
  // argument, which fills missing quarter hours.
  P15WerteKopieren(alt, neu.file(), von, bis, 0, fuellen);
  // Nothing replaces `nativ` before this line, so an exception in any step above leaves the old
  // file in place.
  neu.Commit();
}

}  // namespace

platform::vb::Variant RB_15pRuecksetzen(std::string& pfad, int32_t ruecksetzTm, int32_t& tage) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  // A busy file gives -1 before anything is read.
  if (!sperre.Gesperrt()) return vb::Variant(int32_t{-1});
  Header15p kopf;
  int32_t neuester = 0;
  int32_t aeltester = 0;
  if (p15::HeaderLesen(nativ, kopf, neuester, aeltester) != 0) return vb::Variant(int32_t{-1});
  if (ruecksetzTm > neuester) return vb::Variant();
  const std::string sicherung = MitEndung(pfad, ".sav");
  if (sicherung.empty()) return vb::Variant();
  const std::string sicherungNativ = platform::fs::ResolvePath(sicherung);
  // The backup is written before the rebuild, and the rebuild reads from it, not from the file it
  // replaces.
  DateiSichern(nativ, sicherungNativ);
  // Limits `tage` to the old ring. With 960 slots, a request of 20 days (1920 slots) becomes
  // CLng(10.0) = 10.
  if (static_cast<int64_t>(tage) * 96 > kopf.AnzWerte) {
    tage = static_cast<int32_t>(vb::CLng(vb::Variant(kopf.AnzWerte / 96.0)));
  }
  LogSchreiben("Rücksetzen von " + sicherung + " auf " + TmToText(ruecksetzTm) + " > DZiel");
  // The new header takes the oldest Tm as its newest time and a start value of 0. Samples from 0
  // up to ruecksetzTm are copied with filling.
  NeuAufbauen(nativ, sicherungNativ, RingSlots(tage, kopf.AnzWerte), aeltester, 0, 0, ruecksetzTm,
              true);
  pfad = sicherung;
  return vb::Variant(int32_t{0});
}

void RB_15pDateiGroesseAendern(const std::string& pfad, int32_t& tage, int32_t startwert,
                               int32_t von, int32_t bis) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  // Unlike RB_15pRuecksetzen, a busy file raises error 75 carrying LetzterFehler.
  if (!sperre.Gesperrt()) vb::Raise(75, LetzterFehler);
  Header15p kopf;
  int32_t neuester = 0;
  int32_t aeltester = 0;
  const int32_t code = datei::KopfLesen(pfad, nativ, kopf, neuester, aeltester);
  // `tage` is raised to the current ring's whole days before the header result is checked. A ring
  // of 960 slots lifts a request of 5 days to 10.
  if (tage < kopf.AnzWerte / 96) tage = kopf.AnzWerte / 96;
  if (code != 0) return;
  const std::string sicherung = MitEndung(pfad, ".sav");
  if (sicherung.empty()) return;
  const std::string sicherungNativ = platform::fs::ResolvePath(sicherung);
  DateiSichern(nativ, sicherungNativ);
  // `von` serves as both the new newest time and the start of the copy. The start value goes into
  // the header, and no filling is done.
  NeuAufbauen(nativ, sicherungNativ, RingSlots(tage, kopf.AnzWerte), von, startwert, von, bis,
              false);
}

void RB_15pDateiAlsTextExportieren(const std::string& pfad, std::string& textPfad, int32_t& von,
                                   int32_t& bis) {
  const std::string name = MitEndung(pfad, ".txt");
  // `textPfad` is set before the check, so a refused path hands "" back to the caller.
  textPfad = name;
  if (name.empty()) return;
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) vb::Raise(75, LetzterFehler);
  RecordFile datei;
  datei.Open(nativ, false);
  Header15p kopf;
  int32_t neuester = 0;
  int32_t aeltester = 0;
  // A failed header read returns without writing any text.
  if (RB_15pHeaderUndWerteLesen(datei, kopf, neuester, aeltester) != 0) return;
  if (von == 0) von = aeltester;
  if (bis == 0) bis = neuester;
  std::vector<std::string> zeilen;
  // Goes through the slots in file order, not ring order, and numbers the lines from 1. A negative
  // Tm gives an empty date field.
  for (int32_t i = 0; i < kopf.PosNeu; ++i) {
    Slot15p p = SlotLesen(datei, kopf, i);
    const vb::Variant datum = p.Tm < 0 ? vb::Variant() : TmToDate(p.Tm);
    zeilen.push_back(std::to_string(i + 1) + ";" + vb::CStr(datum) + ";" + std::to_string(p.Wert) +
                     ";" + std::to_string(p.Laenge) + ";");
    // Lets UI events run between slots during a long export.
    platform::ui::DoEvents();
  }
  // All lines are written in one call after the loop, and a failed write raises 75 naming the text
  // file.
  if (!platform::text::WriteTextLines(platform::fs::ResolvePath(name), zeilen)) {
    vb::Raise(75, "Datei kann nicht geschrieben werden: " + name);
  }
}

}  // namespace orvo
