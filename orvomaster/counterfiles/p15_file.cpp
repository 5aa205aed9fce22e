/*
 * Creates 15-minute and interval ring files and reads and writes their headers. Each exported RB_
 * function resolves the stored path, takes a DateiSperre on it and passes the native path to a p15
 * routine. That routine does the work and turns a VbError into a return code and LetzterFehler.
 * RB_15pHeaderUndWerteLesen instead works on a file the caller already holds open. A new file is
 * sized to the header plus AnzWerte slots of BytesProWert bytes through ReplacingFile and
 * committed once its header is written. Both readers fall back from the ring's own slots to its
 * first slots, then to the header's newest-time fields.
 */
#include "orvomaster/counterfiles/p15_file.h"

#include <cmath>
#include <filesystem>

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/file_seam.h"
#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/counterfiles/p15_file_unlocked.h"
#include "orvomaster/counterfiles/p15_names.h"
#include "orvomaster/counterfiles/replacing_file.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/file_errors.h"
#include "platform/fs/path_map.h"
#include "platform/ui/beep.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

constexpr const char* kFehlt = "Datei existiert nicht!";

// Reads the first Long of record `record`; the readers use it as the Tm that opens a slot, so 0
// means an unwritten slot.
int32_t LongBei(const RecordFile& datei, int64_t record) {
  return GetLong(datei.ReadRecord(record, 4), 0);
}

// No sample yet in the oldest slot: slot 0 when it holds one (Back 1), else slot 1 (Back 0).
void AeltesterAusErstenSlots(const RecordFile& datei, Header15p& header, int32_t& aeltesterTm) {
  // Runs only when the slot chosen as oldest held no time; a time found there is kept together
  // with the Back that named it.
  if (aeltesterTm > 0) return;
  const int32_t slot0 = LongBei(datei, 17);
  if (slot0 != 0) {
    aeltesterTm = slot0;
    header.Back = 1;
  } else {
    aeltesterTm = LongBei(datei, 20);
    header.Back = 0;
  }
}

}  // namespace

namespace p15 {

// BytesProWert is 4 bytes per value, so the three values of a 15-minute slot give 12.
// NeuesteZeitSetzen spreads `tm` over the header's newest-time fields.
Header15p NeuerHeader(int32_t tm, int32_t anzWerte, int32_t posNeu, int32_t back, int32_t intervall,
                      int32_t werteProSample, int32_t letzterWert) {
  Header15p header;
  header.AnzWerte = anzWerte;
  header.PosNeu = posNeu;
  header.Back = back;
  NeuesteZeitSetzen(header, tm);
  header.BytesProWert = 4 * werteProSample;
  header.IntervallMin = intervall;
  header.LetzterWert = letzterWert;
  return header;
}

platform::vb::Variant Anlegen(const std::string& nativ, const Header15p& header) {
  // Error code by progress: -1 until the replacement file is open, -3 once it is being sized and
  // written.
  int32_t code = -1;
  try {
    RecordFile vorhanden;
    try {
      vorhanden.Open(nativ, false);
      // A file with any bytes is never touched; a zero-length one goes on to be replaced.
      if (vorhanden.Length() > 0) return vb::Variant(int32_t{-5});
    } catch (const vb::VbError& e) {
      // Error 53 from the probe means there is no file yet, the usual way into creation; any other
      // open error leaves through the outer handler as -1.
      if (e.Number() != 53) throw;
    }
    vorhanden.Close();
    ReplacingFile neu(nativ);
    code = -3;
    // Worked size: one day at 15 minutes is 96 slots of 12 bytes, 1152 bytes behind the header.
    neu.file().SetLength(static_cast<int64_t>(kHeader15pLaenge) +
                         static_cast<int64_t>(header.AnzWerte) * header.BytesProWert);
    neu.file().WriteAt(0, EncodeHeader15p(header));
    // Nothing appears at the path before Commit. The creation test stops the code after each file
    // operation and finds either no file or the complete one.
    neu.Commit();
    return vb::Variant(int32_t{0});
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    platform::ui::Beep();
    return vb::Variant(code);
  }
}

int32_t HeaderLesen(const std::string& nativ, Header15p& header, int32_t& neuesterTm,
                    int32_t& aeltesterTm) {
  // -1 while the file is opened and its header decoded, -2 once slot times are being read.
  int32_t code = -1;
  try {
    RecordFile datei;
    try {
      datei.Open(nativ, false);
    } catch (const vb::VbError& e) {
      // Errors 53 and 76 both count as a missing file and are reported as "Datei existiert
      // nicht!"; other errors reach the outer handler.
      if (e.Number() != 53 && e.Number() != 76) throw;
      LetzterFehler = kFehlt;
      return -1;
    }
    if (datei.Length() == 0) {
      datei.Close();
      CurrentFileSeam().Unlink(nativ);
      LetzterFehler = kFehlt;
      return -1;
    }
    header = DecodeHeader15p(datei.ReadAt(0, kHeader15pLaenge));
    code = -2;
    neuesterTm = LongBei(datei, Slot15pRecord(header, header.PosNeu));
    // A Back between 3 and PosNeu - 1 is moved to the slot after the newest. For example, PosNeu
    // 500 with Back 300 reads the oldest from slot 501. A Back of 0 to 2, or at or past PosNeu, is
    // kept, such as 517 with PosNeu 4.
    if (header.Back > 2 && header.Back < header.PosNeu) header.Back = header.PosNeu + 1;
    aeltesterTm = LongBei(datei, Slot15pRecord(header, header.Back));
    // With PosNeu 4 and Back 517 on a ring whose samples are in slots 1 to 4, slot 517 is empty.
    // Slot 0 is empty too, so the oldest comes from slot 1 and Back becomes 0.
    AeltesterAusErstenSlots(datei, header, aeltesterTm);
    code = 0;
    // An empty newest slot means the ring holds no sample: a file created at T0 reads T0 as both
    // newest and oldest.
    if (neuesterTm == 0) {
      neuesterTm = NeuesteZeitAusFeldern(header);
      aeltesterTm = neuesterTm;
    }
    return 0;
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return code;
  }
}

}  // namespace p15

namespace {

platform::vb::Variant AnlegenGesperrt(const std::string& pfad, const Header15p& header) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return vb::Variant(int32_t{-1});
  return p15::Anlegen(nativ, header);
}

}  // namespace

platform::vb::Variant RB_15pDateiAnlegen(int32_t station, int32_t eingang, int32_t intervall,
                                         int32_t tm, int32_t tage, int32_t startwert) {
  if (tage == 0) return vb::Variant();
  const int32_t werte = intervall == 0 ? 3 : 1;
  // Worked sizes: 60 minutes for 2 days gives 2 x 24 = 48 slots; 7 minutes for 1 day gives 1440 /
  // 7 ≈ 205.7, rounded to 206. Interval files keep one Long per slot.
  const int32_t slots =
      intervall == 0
          ? tage * 96
          : static_cast<int32_t>(vb::Round(static_cast<double>(tage) * (1440.0 / intervall)));
  const std::string pfad = RB_15pDateiName(DatenPath, DBPath, station, eingang, intervall);
  // Only a positive station gets the folder "S" plus its four-digit number (2519 gives S2519).
  // MkDir makes a single level, so a missing DatenPath fails here with -1.
  if (station > 0) {
    const std::string ordner = platform::fs::ResolvePath(
        DatenPath + "S" + vb::Format(static_cast<double>(station), "0000"));
    if (!std::filesystem::is_directory(ordner) && CurrentFileSeam().MkDir(ordner) != 0) {
      LetzterFehler = "Ordner kann nicht angelegt werden: " + ordner;
      platform::ui::Beep();
      return vb::Variant(int32_t{-1});
    }
  }
  return AnlegenGesperrt(pfad, p15::NeuerHeader(tm, slots, 0, 0, intervall, werte, startwert));
}

platform::vb::Variant RB_15pDateiAnlegenMitPfad(const std::string& pfad, int32_t tm, int32_t tage,
                                                int32_t startwert) {
  if (tage == 0) return vb::Variant();
  return AnlegenGesperrt(pfad, p15::NeuerHeader(tm, tage * 96, 0, 0, 0, 3, startwert));
}

int32_t RB_15pHeaderSchreiben(const std::string& pfad, int32_t tm, int32_t anzWerte, int32_t posNeu,
                              int32_t back, int32_t intervall, int32_t werteProSample,
                              int32_t letzterWert) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  // A busy file and a failed write give the same -2.
  if (!sperre.Gesperrt()) return -2;
  try {
    RecordFile datei;
    // Opening for writing expects the file to exist; a missing one raises inside the try and
    // returns -2. Only the header bytes are rewritten; the slots stay as they are.
    datei.Open(nativ, true);
    datei.WriteAt(0, EncodeHeader15p(p15::NeuerHeader(tm, anzWerte, posNeu, back, intervall,
                                                      werteProSample, letzterWert)));
    datei.Flush();
    return 0;
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    platform::ui::Beep();
    return -2;
  }
}

int32_t RB_15pHeaderLesen(const std::string& pfad, Header15p& header, int32_t& neuesterTm,
                          int32_t& aeltesterTm) {
  // Checked before resolving, so an empty path is never locked.
  if (pfad.empty()) return -1;
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  return p15::HeaderLesen(nativ, header, neuesterTm, aeltesterTm);
}

int32_t RB_15pHeaderUndWerteLesen(const RecordFile& datei, Header15p& header, int32_t& neuesterTm,
                                  int32_t& aeltesterTm) {
  int32_t code = -1;
  try {
    if (!datei.IsOpen()) return -1;
    if (datei.Length() == 0) {
      LetzterFehler = kFehlt;
      return -1;
    }
    const Header15p gelesen = DecodeHeader15p(datei.ReadAt(0, kHeader15pLaenge));
    header = gelesen;
    // Only the caller's copy loses these fields; the file is not written.
    header.LetzterWert = header.TmNeu = 0;
    header.Reserve[0] = header.Reserve[1] = header.Reserve[2] = 0;
    code = -2;
    neuesterTm = LongBei(datei, Slot15pRecord(header, header.PosNeu));
    // A newest slot with no time falls back to the slot before it.
    if (neuesterTm == 0) neuesterTm = LongBei(datei, Slot15pRecord(header, header.PosNeu - 1));
    // The oldest is read two slots past the newest. With AnzWerte 960, PosNeu 4 reads slot 6,
    // while PosNeu 959 would pass the ring and reads slot 2.
    const int64_t aeltester = header.AnzWerte < header.PosNeu + 2 ? 2 : header.PosNeu + 2;
    aeltesterTm = LongBei(datei, Slot15pRecord(header, aeltester));
    AeltesterAusErstenSlots(datei, header, aeltesterTm);
    if (neuesterTm == 0) {
      neuesterTm = NeuesteZeitAusFeldern(header);
      aeltesterTm = neuesterTm;
    }
    return 0;
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    platform::ui::Beep();
    return code;
  }
}

}  // namespace orvo
