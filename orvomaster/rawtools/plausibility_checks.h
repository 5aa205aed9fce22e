#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform::ui {
class FlexGrid;
}

// The three checks of the raw-row table: values above both neighbours (spikes), values below
// their predecessor (a counter running backwards), and runs of values below the last good one,
// interpolated in the grid. They read and colour the texts of the raw-row table `grid` (row 0
// the column names, column 0 NR, 4 SatzNr, input n in column n + 4) and write their proposals
// into the correction list `liste` ("Nr", "Eing", "Wert", "Neu", "Zeile"). No check reads a
// table or runs a statement. Cells are read with ZahlAusText: empty and non-numeric cells
// count 0. A column outside the grid is skipped; a failing step is skipped and the check goes
// on. Each check returns its closing message.
namespace orvo {

// Cell back colours of the checks.
inline constexpr int32_t kFarbeWeiss = 16777215;
inline constexpr int32_t kFarbeRot = 255;
inline constexpr int32_t kFarbeGruen = 65280;

// The message the backwards check and the interpolation show before they start.
inline constexpr const char* kWipMeldung = "WIP Muß ausführlich gestestet werden";

// A column field of the panel read as a number: the decimal number at the start of the text
// (blanks skipped, "." the decimal point), 0 without digits, rounded halves to even.
int32_t SpaltenFeldZahl(const std::string& text);

// The grid columns the spike and backwards checks examine: the two fields as grid column
// numbers, or 14 to 38 for the station whose node address is exactly "2520".
void PruefSpalten(const std::string& knotenAdr, const std::string& vonText,
                  const std::string& bisText, int32_t& erste, int32_t& letzte);

// Empties the correction list to its five headers.
void KorrekturlisteNeu(platform::ui::FlexGrid& liste);

// The spike check over grid columns `erste` to `letzte`: a cell above both neighbours that
// are themselves in order turns red; it is proposed (Neu the text above) and counted only
// when the value above is positive.
std::string SpitzenPruefen(platform::ui::FlexGrid& grid, platform::ui::FlexGrid& liste,
                           int32_t erste, int32_t letzte);

// The backwards check over grid columns `erste` to `letzte`: every drop is counted, reported
// and red; a single dip is proposed with the text above, another drop below the column's last
// value with that value. `ersteZeile` gets the first row flagged (0: none). The message is the
// count line followed by the report text.
std::string RueckgaengePruefen(platform::ui::FlexGrid& grid, platform::ui::FlexGrid& liste,
                               int32_t erste, int32_t letzte, int32_t& ersteZeile);

// The interpolation of the marked columns `erste` to `letzte` (either order): each run of
// values below the last good value that a value at or above it closes is replaced by steps
// from the last good value, listed, its rows red and its cells green; a run still open at the
// last row stays. `pumpe` serves the event loop after every row. The message counts the
// values changed.
std::string NullWerteInterpolieren(platform::ui::FlexGrid& grid, platform::ui::FlexGrid& liste,
                                   int32_t erste, int32_t letzte,
                                   const std::function<void()>& pumpe);

}  // namespace orvo
