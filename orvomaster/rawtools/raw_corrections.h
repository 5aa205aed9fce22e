#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/db/connection.h"

namespace platform::ui {
class FlexGrid;
}

// The corrections that write raw values: the correction list applied row by row, a range of
// input columns multiplied over a period of one memory file, and the overflow value
// 2147483647 cleared in E008 to E047. They act on the raw table of collector `name` and memory
// file `datei` of the period load that filled the raw-row table, never on a later selection.
// The texts the operator sees (Text25, the question) keep the form of the original statements;
// what runs is the statement with every value bound. Each statement runs on its own: a failure
// ends the run with the reason in LetzterFehler and leaves the earlier ones written.
namespace orvo {

// The largest signed 32-bit value, which a meter reports on overflow.
inline constexpr int32_t kUeberlaufWert = 2147483647;

// Text25 for a list row: " update <name>", " set <eing> = <neu with a decimal point>",
// " where Nr = <nr>", the first two lines ending in CR LF.
std::string AenderungText(const std::string& name, const std::string& nr, const std::string& eing,
                          const std::string& neu);

// The daily-log line of a list row that was not starred.
std::string AenderungLogZeile(const std::string& name, const std::string& nr,
                              const std::string& eing, const std::string& wert,
                              const std::string& neu);

// The question before the list runs.
std::string AenderungenFrage(const platform::ui::FlexGrid& liste);

// Applies the correction list `liste` (Nr, Eing, Wert, Neu) to the raw table of `name`: a row
// whose Nr holds "*" is skipped; with `nurNull` only rows whose Wert is 0 are written. Each
// other row shows its text through `zeigen`, runs (Nr bound as a whole number, Neu as a number,
// Eing only when it is an E-column of the table) and gets its log line; `pumpe` serves the
// event loop after each row. The number of values corrected, or -1 with LetzterFehler at the
// first row that fails.
int32_t AenderungenAusfuehren(platform::db::Connection& rohdaten, const std::string& name,
                              const platform::ui::FlexGrid& liste, bool nurNull,
                              const std::function<void(const std::string&)>& zeigen,
                              const std::function<void()>& pumpe);

// The multiplication's statement for input `eingang` as the operator sees it (Access form).
std::string MultiplizierenText(const std::string& name, int32_t eingang, const std::string& faktor,
                               int32_t von, int32_t bis, int32_t datei);

// The question before the multiplication: the warning and the statement of the first input
// with the factor exactly as typed.
std::string MultiplizierenFrage(const std::string& name, int32_t eingang, const std::string& faktor,
                                int32_t von, int32_t bis, int32_t datei);

// The factor field read as a number after its "," became "."; false when the text is no
// number.
bool FaktorLesen(const std::string& text, double& faktor);

// "Von Row" or "bis Row" as a Tm: a date, or a data-row number of `grid` standing for that
// row's DT (column 2). False when the text is neither (or the row's DT is no date).
bool PeriodenFeldTm(const platform::ui::FlexGrid& grid, const std::string& text, int32_t& tm);

// The message when "Von Row" or "bis Row" gives no time.
inline constexpr const char* kPeriodeFehlt =
    "Bitte Von Row und bis Row eintragen (Datum oder Zeile)";

// Multiplies inputs `vonEing` to `bisEing` of memory file `datei` from `von` to `bis` (Tm,
// both included) by `faktor`, one statement per input. Nothing runs while `rohdaten` is
// closed. False with LetzterFehler at the first input that fails.
bool RohdatenMultiplizieren(platform::db::Connection& rohdaten, const std::string& name,
                            int32_t vonEing, int32_t bisEing, double faktor, int32_t von,
                            int32_t bis, int32_t datei);

// Text25 for the overflow statement of column `spalte`.
std::string UeberlaufText(const std::string& name, const std::string& spalte, int32_t datei);

// The message when the raw-row table holds no data row.
inline constexpr const char* kKeineDaten = "Keine Daten in der Tabelle";

// Sets 2147483647 to 0 in E008 to E047 of memory file `datei`, one column after the other,
// each shown through `zeigen` first and followed by `pumpe`. Refused when `grid` (the raw-row
// table) has no data row; false with LetzterFehler at the first statement that fails, the
// columns done staying done.
bool UeberlaufEntfernen(platform::db::Connection& rohdaten, const std::string& name,
                        const platform::ui::FlexGrid& grid, int32_t datei,
                        const std::function<void(const std::string&)>& zeigen,
                        const std::function<void()>& pumpe);

}  // namespace orvo
