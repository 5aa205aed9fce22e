/*
 * Writes the records of an RB6 counter file as CSV text. RB6_DateiAlsCSVExportieren deletes the
 * old CSV, then calls RB6_CSVSchreiben and turns a raised VbError into Empty. RB6_CSVSchreiben
 * locks the counter file, reads its header, picks the first and last record by searching for Tm
 * values, builds the whole text in memory and appends it in one call.
 */
#include "orvomaster/counterfiles/rb6_csv_export.h"

#include <cerrno>
#include <cmath>

#include "orvomaster/counterfiles/backup_copy.h"
#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/file_seam.h"
#include "orvomaster/counterfiles/rb6_file_unlocked.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/counterfiles/rb6_search.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/file_errors.h"
#include "platform/fs/path_map.h"
#include "platform/text/text_file.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

std::string Zahl(double x) { return vb::CStr(vb::Variant(x)); }

// One record line.
std::string Zeile(const RB6Satz& satz, const RB6Satz& vorher, bool mitDifferenzen) {
  int32_t tm = satz.Tm;
  std::string zeile = std::to_string(satz.Tm) + ";" +
                      vb::Format(TmToDateTage(tm), "dd.mm.yyyy hh:nn:ss") + ";" + Zahl(satz.Wert);
  if (mitDifferenzen) {
    // The Tm difference is taken in 64 bits, so a gap as large as 1704067200 - 0 on the first line
    // cannot overflow.
    zeile += ";" + std::to_string(static_cast<int64_t>(satz.Tm) - vorher.Tm) + ";" +
             Zahl(satz.Wert - vorher.Wert) + ";";
  }
  return zeile;
}

}  // namespace

vb::Variant RB6_DateiAlsCSVExportieren(std::string& datei, std::string& csvName, int32_t& von,
                                       int32_t& bis, int32_t intervall, bool mitDifferenzen) {
  if (csvName.empty()) csvName = Rb6SicherungsName(datei, ".csv");
  try {
    const std::string nativ = platform::fs::ResolvePath(csvName);
    // A CSV file that does not exist yet (ENOENT) is no error.
    if (CurrentFileSeam().Unlink(nativ) != 0 && errno != ENOENT) {
      platform::fs::RaiseFileError(errno, nativ);
    }
    return RB6_CSVSchreiben(datei, csvName, von, bis, intervall, mitDifferenzen);
  } catch (const vb::VbError&) {
    return {};
  }
}

vb::Variant RB6_CSVSchreiben(const std::string& datei, const std::string& csvName, int32_t& von,
                             int32_t& bis, int32_t intervall, bool mitDifferenzen) {
  // The Mandant is read as RB6_DateiName reads it: a text that is no number is Mandant 0.
  if (vb::Val(MandantNr) == 1450) return {};
  const std::string nativ = platform::fs::ResolvePath(datei);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  RB6Header header;
  if (rb6::HeaderLesen(nativ, header) != 0) return -1;
  RecordFile datei12;
  // Gives -2 when OeffneMitDaten finds no data to open.
  if (!OeffneMitDaten(datei12, nativ, false)) return -2;

  const int64_t letzte = std::llround(header.Letzter.Wert);
  int64_t erster = 0;
  int64_t letzter = 0;
  // A 0 means the whole range; that Tm is then written back into the caller's variable.
  const bool vonGegeben = von != 0;
  const bool bisGegeben = bis != 0;
  if (!vonGegeben) {
    von = header.Erster.Tm;
    erster = kRb6ErsteDatenPos;
  }
  if (!bisGegeben) {
    bis = header.Letzter.Tm;
    letzter = letzte;
  }
  if (vonGegeben) {
    // Searches records 10 to the end with a tolerance of -(intervall / 2), which is -450 for 900.
    // The step back puts the record before the one found into the output.
    erster = RB6_SuchePosTm(datei12, kRb6ErsteDatenPos, letzte, von,
                            static_cast<int32_t>(-(intervall / 2.0)));
    if (erster > kRb6ErsteDatenPos) --erster;
  }
  if (bisGegeben) {
    // The search starts at erster, with a tolerance of 449 for an interval of 900.
    letzter =
        RB6_SuchePosTm(datei12, erster, letzte, bis, static_cast<int32_t>(intervall / 2.0 - 1));
  }
  // Fewer than 10 records after the found record extend the output to the end. For example, the
  // end 25 of 40 is kept.
  if (letzte - letzter < 10) letzter = letzte;
  // One data record gives erster = letzter = 10, so -5.
  if (letzter <= erster) return -5;

  // The first line's Z-Diff is therefore the reading itself, and its TmDiff is taken against the
  // Tm of the record before it.
  RB6Satz vorher = DecodeRb6Satz(datei12.ReadRecord(erster - 1, kRb6SatzLaenge));
  vorher.Wert = 0;
  std::string text = "Tm;DT;ZStand;TmDiff;Z-Diff";
  // Starts at 1 and counts each record, so records 10 to 13 give 5.
  int32_t anzahl = 1;
  for (int64_t pos = erster; pos <= letzter; ++pos, ++anzahl) {
    platform::ui::DoEvents();
    const RB6Satz satz = DecodeRb6Satz(datei12.ReadRecord(pos, kRb6SatzLaenge));
    text += "\r\n" + Zeile(satz, vorher, mitDifferenzen);
    vorher = satz;
  }
  const std::string csv = platform::fs::ResolvePath(csvName);
  // The text is appended in one call, so a failure while records are read leaves the CSV
  // unwritten.
  if (!platform::text::AppendTextLine(csv, text)) platform::fs::RaiseFileError(errno, csv);
  return anzahl;
}

}  // namespace orvo
