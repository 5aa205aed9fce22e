/*
 * Corrects a step in an RB6 file by rewriting the records before it in a replacement copy. The
 * copy is committed only after the last record is written, while the original stays open through
 * its own handle for reading. The file is locked for the whole run and backed up before anything
 * is computed.
 */
#include "orvomaster/counterfiles/rb6_step_correction.h"

#include <exception>

#include "orvomaster/counterfiles/backup_copy.h"
#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/counterfiles/replacing_file.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/error.h"

namespace orvo {

void RB6_ZStaendeZurueckRechnen(const std::string& pfad, int64_t pos, int64_t tiefsterSatz,
                                double ueberlauf, double divisorFaktor, double dividendFaktor) {
  if (pos <= 10) return;
  try {
    const std::string nativ = platform::fs::ResolvePath(pfad);
    DateiSperre sperre(nativ);
    // A busy file returns at once and leaves LetzterFehler as it was.
    if (!sperre.Gesperrt()) return;
    RecordFile alt;
    if (!OeffneMitDaten(alt, nativ, false)) platform::vb::Raise(53);
    DateiSichern(nativ, Rb6SicherungsName(nativ, ".sav"));
    if (divisorFaktor == 0) platform::vb::Raise(11);
    const double f = dividendFaktor / divisorFaktor;
    // d comes from the original values. With pos 13, values 12.25 and 1013.25 and f = 1, d is
    // 1001.
    const double d = DecodeRb6Satz(alt.ReadRecord(pos, 12)).Wert -
                     f * DecodeRb6Satz(alt.ReadRecord(pos - 1, 12)).Wert;
    ReplacingFile neu(nativ);
    // The whole file is copied first, so records outside tiefsterSatz .. pos - 1 stay as they
    // were.
    neu.CopyFrom(nativ);
    for (int64_t i = pos - 1; i >= tiefsterSatz; --i) {
      // Events are pumped on the first record and then every 100 records.
      if ((pos - 1 - i) % 100 == 0) platform::ui::DoEvents();
      RB6Satz satz = DecodeRb6Satz(alt.ReadRecord(i, 12));
      satz.Wert = f * satz.Wert + d;
      // A step down to 2 gives d = -11.25, so a 0 becomes 1e9 - 11.25 when ueberlauf is 1e9.
      if (satz.Wert < 0) satz.Wert += ueberlauf;
      neu.file().WriteRecord(i, EncodeRb6Satz(satz));
    }
    alt.Close();
    // The original is closed before the replacement takes its place.
    neu.Commit();
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
}

}  // namespace orvo
