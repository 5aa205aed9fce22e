#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvomaster/acquisition/station_readout_lines.h"
#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/foundation/state.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

namespace platform::ui {
class FlexGrid;
}

// The gap tools of the raw-row table (row 0 the column names, column 0 NR, 1 DateiNr, 3 Tm,
// 4 SatzNr, input n in column n + 4): finding the next gap row, holding the last value through
// a range of rows, reading a range of memory positions from the collector into its raw table,
// and moving the collector's last-read times back to a row's time so that its readings are
// entered again. Cells and fields are read by their leading number (0 when there is none).
// A refusal leaves its message in the result and changes nothing.
namespace orvo {

inline constexpr const char* kKeineLuecken = "Keine weiteren Lücken gefunden";
inline constexpr const char* kKeinZeitraumGeladen = "Bitte erst Zeitraum anzeigen";
inline constexpr const char* kVonZeileAb2 = "Von Zeile muß 2 oder größer sein";
inline constexpr const char* kSpPlatzFehlt = "Bitte Von Sp Platz und Bis Sp Platz eintragen";
inline constexpr const char* kKeineZeit = "Die Zeile hat keine Zeit (Tm)";
inline constexpr const char* kBeschaeftigt = kDatenholenLaeuft;

// The mark of a row that "AnalogAuffuellen" filled.
inline constexpr int32_t kFarbeAufgefuellt = 0xFF00;

// "Nächste": selects the current row; steps one row down when its Tm is 0; then makes the next
// row below whose Tm or NR is 0 the current row, scrolls the row above it to the top, runs
// `klick` (the grid's click handling) and selects the row again. False when no row qualifies
// (the current row stays where the step down left it).
bool NaechsteLuecke(platform::ui::FlexGrid& grid, const std::function<void()>& klick);

// "AnalogAuffuellen" of memory file `datei` with `anzEing` inputs: rows `vonZeile` to
// `bisZeile` (inclusive, at most the last row) take in columns 5 to anzEing + 4 the value of
// row vonZeile - 1, SatzNr "-2", DateiNr `datei`, and turn green. Nothing happens when either
// row is 0. "" done, else the refusal (Von Zeile below 2).
std::string AnalogAuffuellen(platform::ui::FlexGrid& grid, int32_t datei, int32_t anzEing,
                             int32_t vonZeile, int32_t bisZeile);

// The memory position a "Sp Platz" field stands for: the SatzNr of the grid row whose NR the
// field holds, else the field's whole number itself. False when the field holds no whole
// number.
bool SpeicherPosition(const platform::ui::FlexGrid& grid, const std::string& feld,
                      int32_t& position);

// What "Lücke Füllen" reads over: the program's link controls, the status label and the log.
struct LueckeLink {
  platform::net::Winsock& tcp;
  platform::serial::SerialPort& comm;
  StatusLabel& status;
  ReadoutLines& protokoll;
};

// "Lücke Füllen": reads positions `von` to `bis` of memory file `datei` of `station` into its
// raw table. Refused while Beschaeftigt is 1 or `zyklusLaeuft` (kBeschaeftigt), and while a
// block of raw rows is open (kRohdatenBlockOffen), before anything is asked or read; holds
// Beschaeftigt while it reads. "" when the read ended with 0, else the message for the operator (an
// empty result, a link that did not open, counts as a failure).
std::string LueckeFuellen(LueckeLink& link, int32_t datei, TolvTyp& station, int32_t von,
                          int32_t bis, bool zyklusLaeuft);

// "Daten Nachtragen", first half: every input's PeakLastReadTm of `element` becomes the Tm of
// the grid's current row. "" done, else the refusal (no Tm above 0), nothing changed.
std::string NachtragenVorbereiten(const platform::ui::FlexGrid& grid, TolvTyp& element);

}  // namespace orvo
