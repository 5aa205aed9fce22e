/*
 * Fills a two-column label/value grid with one collector record. ListWriter numbers the rows from
 * 1 and runs each grid write through SkipOnFault, so a step that throws is logged and kept as
 * LetzterFehler while the remaining rows are still written. Tolv_SlaveinfoAnzeigenAllgemein hides
 * the grid and prepares it. It then writes a fixed sequence of rows whose middle part depends on
 * ShowsMemoryFile, trims the row count to what was written, appends the Speichermodell row, fits
 * the column widths and shows the grid again.
 */
#include "orvomaster/acquisition/slave_info_display.h"

#include <functional>
#include <string>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/state.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::ui::FlexGrid;
using platform::vb::InStr;

constexpr int32_t kRot = 0xFF;
constexpr int32_t kGruen = 0xFF00;

// A Tm as the list shows it: empty when below 1.
std::string TimeOrEmpty(Tm tm, const std::string& suffix) {
  // Tm values below 1, such as the 0 of a time never filled, give an empty cell with no suffix.
  if (tm < 1) return "";
  return TmToText(tm) + suffix;
}

// A station of the Quelm, Multibox, MOD or Kesk08 MB kind.
bool ShowsMemoryFile(const std::string& type) {
  // Only the MOD and KESK08 MB checks use the upper-cased copy; the Quelm prefix and Multibox must
  // match in the case written, so "quelm" and "multibox" are no stations while "Modbus" is. InStr
  // counts from 1, hence the > 0.
  const std::string upper = platform::vb::UCase(type);
  return platform::vb::Left(type, 5) == "Quelm" || InStr(type, "Multibox") > 0 ||
         InStr(upper, "MOD") > 0 || InStr(upper, "KESK08 MB") > 0;
}

// Writes the rows one by one; a failing row is logged and the list goes on.
class ListWriter {
 public:
  explicit ListWriter(FlexGrid& grid) : grid_(grid) {}

  // Writes the next row from `value`, which may fail.
  void Row(const std::string& label, const std::function<std::string()>& value) {
    // The row number advances before the write, so a row whose value throws keeps its place and
    // the next label still lands one row further down.
    ++row_;
    Step([&] {
      grid_.SetTextMatrix(row_, 0, label);
      grid_.SetTextMatrix(row_, 1, value());
    });
  }
  void Step(const std::function<void()>& step) {
    std::string fault;
    // SkipOnFault returns true when the step ran; otherwise the fault text is kept as the last
    // error and logged.
    if (SkipOnFault(step, &fault)) return;
    LetzterFehler = fault;
    LogSchreiben("Fehler fehler_Tolv_SlaveinfoAnzeigenAllgemein error=" + fault + " Status = ");
  }
  // The number of the last row written, 0 before any Row.
  int32_t row() const { return row_; }

 private:
  FlexGrid& grid_;
  int32_t row_ = 0;
};

}  // namespace

void Tolv_SlaveinfoAnzeigenAllgemein(QWidget& form, const TolvTyp& tolv, FlexGrid& grid) {
  ListWriter list(grid);
  list.Step([&] {
    grid.setVisible(false);
    // A grid of at most 2 rows is treated as new and gets room for 30 rows plus the header; a
    // larger grid keeps its header and is written over from row 1.
    if (grid.Rows() <= 2) {
      grid.SetRows(30);
      grid.Clear();
      grid.SetTextMatrix(0, 0, "Bezeichner");
      grid.SetTextMatrix(0, 1, "Wert");
    }
  });
  list.Row("Nr", [&] { return tolv.KNOTENADR.str(); });
  list.Row("Name", [&] { return tolv.iername; });
  list.Row("GeraeteTyp", [&] { return tolv.IERTyp; });
  list.Row("SlaveVersion", [&] { return tolv.SlaveVersion; });
  list.Row("Seriennummer", [&] { return tolv.Seriennummer; });
  list.Row("AnzEing", [&] { return std::to_string(tolv.AnzEing); });
  list.Row("AnzAusg", [&] { return std::to_string(tolv.Ausgaenge); });
  list.Row("Start Zeit", [&] { return TimeOrEmpty(tolv.StartZeit, ""); });
  list.Row("Verbindung", [&] { return tolv.VERBINDUNG; });
  // The second "Nr" label carries the modem number, so this label appears twice in the list.
  list.Row("Nr", [&] { return tolv.MODEMNR; });
  list.Row("Modem Default", [&] { return tolv.SetDefault.str(); });
  list.Row("Modem Init", [&] { return tolv.InitString.str(); });

  list.Row("Uhrzeit", [&] {
    Tm uhrzeit = tolv.Uhrzeit;
    const Tm now = DateToTm(platform::vb::Variant(platform::vb::Now()));
    // The difference is taken in 64 bits. For example, Uhrzeit = now - 8100 gives 8100 > 8000, so
    // the text carries "Diff=" with TimeDiff.
    const bool behind = now - static_cast<int64_t>(uhrzeit) > 8000;
    const std::string text =
        behind ? TmToText(uhrzeit) + " Diff=" + std::to_string(tolv.TimeDiff)
               : TmToText(uhrzeit) + " MEZ";
    // The row gets kRot when the clock is behind, or ahead of now by any amount: +600 s gives kRot
    // with " MEZ" text, while -7900 s stays kGruen. list.row() is this row because Row has already
    // advanced it.
    FlexGridZeileFaerben(grid, behind || now < tolv.Uhrzeit ? kRot : kGruen, list.row());
    return text;
  });

  if (ShowsMemoryFile(tolv.IERTyp)) {
    // Stations show list place 0, where Quelm_HS_DateiNameZuNr puts the counter-input file (number
    // 4).
    const TolvHSDatei& file = tolv.HS_Datei[0];
    list.Row("Anzahl Peak", [&] { return std::to_string(file.HS_AnzDaten); });
    list.Row("HS_PosBis", [&] { return std::to_string(file.HS_PosBis); });
    list.Row("HS_PosBisTm", [&] {
      Tm tm = file.HS_PosBisTm;
      return platform::vb::CStr(TmToDate(tm)) + " MEZ";
    });
    list.Row("PeakLastReadPos", [&] { return std::to_string(file.HS_PosLastRead); });
  } else {
    list.Row("Anzahl Peak", [&] { return std::to_string(tolv.AnzPeak); });
    list.Row("Anzahl Minuten", [&] { return std::to_string(tolv.AnzMinuten); });
    list.Row("PeakLastReadPos", [&] { return std::to_string(tolv.PeakLastReadPos); });
  }
  list.Row("PeakLastReadTm", [&] { return TimeOrEmpty(tolv.PeakLastReadTm, " MEZ"); });
  list.Row("PeakPos", [&] { return std::to_string(tolv.PeakAktSpeicherPlatz); });
  list.Row("Zuletzt Aus", [&] {
    Tm aus = tolv.ZuletztAus;
    return TmToText(aus) + " (" +
           std::to_string(static_cast<int64_t>(tolv.StartZeit) - tolv.ZuletztAus) + " sec)";
  });

  list.Step([&] {
    // Row 0 is the header, so last row + 1 is the exact count. This also cuts off rows left from a
    // longer earlier list: after a station's rows 1 to 20, a logger's list ends at row 19 and the
    // grid gets 20 rows.
    grid.SetRows(list.row() + 1);
    grid.SetColAlignment(0, platform::ui::flexAlignRightCenter);
    grid.SetColAlignment(1, platform::ui::flexAlignLeftBottom);
  });
  list.Step([&] {
    // The Speichermodell row is added after the trim, one row past the list, together with the
    // program-wide FirmenSpMo.
    grid.SetRows(grid.Rows() + 1);
    grid.SetTextMatrix(grid.Rows() - 1, 0, "Speichermodell ");
    grid.SetTextMatrix(grid.Rows() - 1, 1,
                       std::to_string(tolv.Speichermodell) + " FirmenSpMo :" +
                           std::to_string(FirmenSpMo));
  });
  list.Step([&] {
    int32_t width = 0;
    // width is handed to the width fitting starting at 0.
    FlexGridSpaltenBreiteAnpassen(form, grid, width, 0);
  });
  // Outside any Step, so the grid is shown again even when earlier steps failed.
  grid.setVisible(true);
}

}  // namespace orvo
