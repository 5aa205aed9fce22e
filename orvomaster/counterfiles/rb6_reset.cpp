#include "orvomaster/counterfiles/rb6_reset.h"

#include <cmath>

#include "orvomaster/counterfiles/backup_copy.h"
#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/file_seam.h"
#include "orvomaster/counterfiles/rb6_file_unlocked.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/counterfiles/rb6_search.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/error.h"

namespace orvo {

namespace {

bool EndetAufOrvo(const std::string& pfad) {
  constexpr std::string_view kEndung = ".orvo";
  return pfad.size() >= kEndung.size() &&
         platform::fs::NamesEqualIgnoringCase(
             std::string_view(pfad).substr(pfad.size() - kEndung.size()), kEndung);
}

}  // namespace

int32_t RB6_Ruecksetzen(const std::string& pfad, int32_t ruecksetzTm, int32_t intervall) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  int32_t code = -1;
  try {
    if (!EndetAufOrvo(nativ)) {
      LetzterFehler = "Keine RB6-Datei: " + pfad;
      return -1;
    }
    RB6Header header;
    if (rb6::HeaderLesen(nativ, header) != 0) return -1;
    if (!(header.Kennung == RB6Satz{1, 1.0})) {
      LetzterFehler = "Keine RB6-Datei: " + pfad;
      return -1;
    }
    DateiSichern(nativ, Rb6SicherungsName(nativ, ".sav"));

    code = -2;
    RecordFile datei;
    datei.Open(nativ, true);
    if (datei.Length() == 0) {
      datei.Close();
      CurrentFileSeam().Unlink(nativ);
      return -2;
    }
    if (ruecksetzTm == 0) return -2;
    const int64_t letzte = std::llround(header.Letzter.Wert);

    code = -3;
    int64_t start = RB6_SuchePosTm(datei, kRb6ErsteDatenPos, letzte, ruecksetzTm, -(intervall / 2));
    if (start > kRb6ErsteDatenPos) --start;
    // A time before the first reading can end the search on a header record; the walk never
    // goes below the first data record.
    if (start < kRb6ErsteDatenPos) start = kRb6ErsteDatenPos;
    code = -5;
    if (letzte <= start) return -5;

    // First the end the walk will leave, so that the file's data reads as cut once the marker
    // is on disk; then the records behind it are cleared.
    const auto satz_an = [&](int64_t i) {
      return DecodeRb6Satz(datei.ReadRecord(i, kRb6SatzLaenge));
    };
    // The records before the walk stay; when the walk keeps none, the end is the last of
    // them, or, with none at all, the end of a new empty file (last Tm 0 at position 9).
    RB6Satz ende{0, static_cast<double>(kRb6ErsteDatenPos - 1)};
    if (start > kRb6ErsteDatenPos) ende = {satz_an(start - 1).Tm, static_cast<double>(start - 1)};
    for (int64_t i = start; i <= letzte; ++i) {
      const RB6Satz satz = satz_an(i);
      if (satz.Tm <= ruecksetzTm) ende = {satz.Tm, static_cast<double>(i)};
    }
    datei.WriteRecord(2, EncodeRb6Satz(ende));
    datei.Flush();
    const std::string leer = EncodeRb6Satz({0, 0.0});
    for (int64_t i = start; i <= letzte; ++i) {
      if (i % 100 == 0) platform::ui::DoEvents();
      if (satz_an(i).Tm > ruecksetzTm) datei.WriteRecord(i, leer);
    }
    datei.Flush();
    datei.Close();
    RB6Header nachher;
    rb6::HeaderLesen(nativ, nachher);
    return 0;
  } catch (const platform::vb::VbError& e) {
    LetzterFehler = e.Description();
    return code;
  }
}

}  // namespace orvo
