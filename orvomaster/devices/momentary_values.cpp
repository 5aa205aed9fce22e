/*
 * Builds the three day-file lines of one online reading and each input's trend.
 * Tolv_BerechnePMomEingängeV3 gathers the time text and the per-counter values into three
 * semicolon lines, then appends each line through CSVZeileAnhaengen. The first write into an empty
 * file adds a header sized from the line's field count. Every step runs under LoggedStep, so a
 * fault in one input or one file leaves the others to run. Tolv_BerechnePTrendEingaenge reads each
 * meter's period through the working table's optional callbacks and stores the trend back through
 * them.
 */
#include "orvomaster/devices/momentary_values.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <mutex>
#include <set>

#include "orvomaster/devices/meter_working_table.h"
#include "orvomaster/devices/protocol_grid_day_file.h"
#include "orvomaster/devices/trend_projection.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/file_system.h"
#include "platform/text/vb_file.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

using platform::vb::Format;

// Runs one step of the day-file writing; a fault is logged and the next step runs.
void LoggedStep(const std::function<void()>& step) {
  std::string fault;
  // SkipOnFault returns true when the step finished. Otherwise its fault text is kept in
  // LetzterFehler and logged, and DoEvents runs before the caller's next step.
  if (SkipOnFault(step, &fault)) return;
  LetzterFehler = fault;
  LogSchreiben("Fehler Tolv_BerechnePMomEingängeV3 errorcode = " + LetzterFehler);
  platform::ui::DoEvents();
}

// The folder of a stored path ("…\name.csv" gives "…").
std::string FolderOf(const std::string& pfad) {
  // Both separators count. A path with neither gives an empty folder, and the caller then makes no
  // folder.
  const size_t end = pfad.find_last_of("\\/");
  return end == std::string::npos ? std::string() : pfad.substr(0, end);
}

// Logs a file that could not be written, once per file (the file names carry their day).
void LogUnwritable(const std::string& pfad, const std::string& fault) {
  // These are shared by all calls; the mutex guards the set. The set keeps one entry per distinct
  // failing path, so a new day's file name logs again.
  static std::mutex mutex;
  static std::set<std::string> logged;
  std::lock_guard<std::mutex> lock(mutex);
  if (!logged.insert(pfad).second) return;
  LogSchreiben("Fehler CSVZeileAnhaengen " + pfad + " : " + fault);
}

}  // namespace

void CSVZeileAnhaengen(const std::string& pfad, const std::string& zeile) {
  if (zeile.empty()) return;
  const std::string folder = FolderOf(pfad);
  // A MkDir fault is ignored, as the folder may already exist.
  if (!folder.empty()) SkipOnFault([&] { platform::fs::MkDir(folder); });
  std::string fault;
  const bool written = SkipOnFault(
      [&] {
        const int file = platform::text::FreeFile();
        platform::text::Open(pfad, platform::text::OpenMode::kAppend, file);
        // The handle is closed before the rethrow as well as after a normal write, so it is
        // released on both paths before SkipOnFault sees the fault.
        try {
          // The length is checked after opening for append: 0 means a new or empty file, which
          // gets the header first.
          if (platform::fs::FileLen(pfad) == 0) {
            std::string header = "Datum Uhrzeit;";
            const int16_t fields = TextFieldGetAnz(zeile, ";");
            // Writes fields - 1 columns after "Datum Uhrzeit;", numbered with two digits. The
            // tests' twelve counter values give E01 to E12.
            for (int n = 1; n <= fields - 1; ++n) {
              header += "E" + Format(static_cast<double>(n), "00") + ";";
            }
            platform::text::Print(file, header);
          }
          platform::text::Print(file, zeile);
        } catch (...) {
          platform::text::Close(file);
          throw;
        }
        platform::text::Close(file);
      },
      &fault);
  // The line is lost; only the first failure per path is logged.
  if (!written) LogUnwritable(pfad, fault);
}

void Tolv_BerechnePMomEingängeV3(TolvTyp& tolv, const std::vector<int32_t>& werte) {
  std::string pmom;
  std::string imp;
  std::string zstand;
  LoggedStep([&] {
    int32_t tm = werte.at(0);
    pmom = TmToText(tm) + ";";
    imp = pmom;
    zstand = pmom;
  });
  // Inputs 1 to counters are read, and index 0 is skipped. For example, 16 inputs of which 4 are
  // analog give inputs 1 to 12.
  const int32_t counters = tolv.AnzEing - tolv.AnalogEingaenge;
  for (int32_t i = 0; i <= counters; ++i) {
    // DoEvents runs on every pass, even when the collector is offline.
    platform::ui::DoEvents();
    if (tolv.OnlineLesen != 1 || i == 0) continue;
    LoggedStep([&] {
      // at() turns an index past Eing into a fault that is logged for this input alone; the
      // remaining inputs still run.
      const TolvEing& eing = tolv.Eing.at(static_cast<size_t>(i));
      pmom += Format(eing.PMom, "0.00") + ";";
      imp += Format(static_cast<double>(eing.ImpDiff), "0") + ";";
      zstand += Format(static_cast<double>(eing.ZStandAkt), "0") + ";";
    });
  }
  if (tolv.OnlineLesen != 1) return;
  // A name that is not a plain name returns before any folder or file is touched, as "..\H4" in
  // the tests.
  if (!PlainFileName(tolv.iername, "Tolv_BerechnePMomEingängeV3")) return;
  LoggedStep([&] {
    int32_t tm = werte.at(0);
    // For example, DatenPath "D:\Daten\", iername "H3", node "12" and a reading on 4 Dec 2024 give
    // "D:\Daten\H3\PMom0012_20241204". The date comes from the reading, so a reading after
    // midnight starts new files.
    const std::string base = DatenPath + tolv.iername + "\\PMom" +
                             Format(static_cast<double>(platform::vb::Val(tolv.KNOTENADR.str())),
                                    "0000") +
                             "_" + Format(TmToDate(tm), "yyyymmdd");
    CSVZeileAnhaengen(base + ".csv", pmom);
    CSVZeileAnhaengen(base + "_Imp.csv", imp);
    CSVZeileAnhaengen(base + "_ZStand.csv", zstand);
  });
}

void Tolv_BerechnePTrendEingaenge(TolvTyp& tolv) {
  MeterWorkingTable& table = ZaehlerWerteZugang();
  // The bound is clamped to kMaxEingNr; index 0 is included.
  const int32_t last = std::min<int32_t>(tolv.AnzEing, kMaxEingNr);
  for (int32_t i = 0; i <= last; ++i) {
    TolvEing& eing = tolv.Eing[static_cast<size_t>(i)];
    if (eing.lznr <= 0) continue;
    SkipOnFault([&] {
      // A table without a period callback counts as having no entry.
      const std::optional<int32_t> period = table.period ? table.period(eing.lznr) : std::nullopt;
      if (!period || *period == 900) {
        // t is the number of seconds into the quarter hour. For example, PMom 40, ZStand 3 and t
        // 450 give (40 / 4 × 450 / 900 + 3) × 4 = 32.
        const int32_t t = tolv.OnlineTm % 900;
        eing.PTrend = (eing.PMom / 4 * (900 - t) / 900 + eing.ZStand) * 4;
      } else {
        // The hourly projection gets the seconds into the hour. The tests show that at the full
        // hour it leaves PTrend unchanged.
        PTrendBerechnen(eing.PTrend, eing.ZStand, eing.PMom, 3600, 3600, tolv.OnlineTm % 3600);
      }
    });
    // Storing is guarded on its own, so a failing store keeps the computed PTrend on the input.
    if (table.set_trend) SkipOnFault([&] { table.set_trend(eing.lznr, eing.PTrend); });
  }
}

}  // namespace orvo
