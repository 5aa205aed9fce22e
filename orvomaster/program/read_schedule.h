#pragma once

#include <cstdint>
#include <string>

// The read schedule: when the scheduler tick starts the next cyclic read. The operator picks
// one of seven choices (the option buttons Option1(0) to (6) of the frame "Daten holen"); the
// choice, its two start times and the date of a single read give the next start as a Tm, and
// whether the scheduler's timer runs. The choice and the two times are kept in Orvo.INI so
// that the next program start plans from them again.
namespace orvo {

// The choices, by the index of their option button.
inline constexpr int32_t kLeseplanManuell = 0;       // "manuell"
inline constexpr int32_t kLeseplanAlle15Min = 1;     // "alle 15 Min"
inline constexpr int32_t kLeseplanTaeglich = 2;      // "täglich um ... Uhr", Text2(2)
inline constexpr int32_t kLeseplanStaendig = 3;      // "ständig"
inline constexpr int32_t kLeseplanEinmalig = 4;      // "einmalig am", Text5(2)
inline constexpr int32_t kLeseplanStuendlich = 5;    // "stündlich"
inline constexpr int32_t kLeseplanMonatsErster = 6;  // "Am Monats-Ersten um ... Uhr", Text2(1)

// What the schedule is computed from: the choice and the texts of its three fields.
struct LeseplanFelder {
  int32_t AutostartWahl = kLeseplanManuell;
  std::string StartTgUhrzeit;   // Text2(2), the time of "täglich um" ("01:00")
  std::string StartMonUhrzeit;  // Text2(1), the time of "Am Monats-Ersten um" ("01:00")
  std::string EinmaligAm;       // Text5(2), date and time of "einmalig am" ("22.12.07 13:00")
};

// What becomes of the scheduler's timer (Timer2).
enum class Timer2Schaltung {
  kAus,          // interval 0 and disabled: no tick at all
  kAn,           // interval 1000 ms and enabled
  kUnveraendert  // left as it is
};

// The outcome of one computation.
struct Leseplan {
  int32_t TmNextStart = 0;  // the next start (a Tm without summer-time correction); 0: none
  Timer2Schaltung timer = Timer2Schaltung::kUnveraendert;
  // The status label's text after the computation: "Starte Datenholen am : " and the start as
  // TmToText when one is planned, "Kein gültiges Datum" when the single read's date (or the
  // first of next month) does not lie ahead, else "".
  std::string lbstatus;
};

// The status text of a planned start.
inline constexpr const char* kStarteDatenholenAm = "Starte Datenholen am : ";

// Computes the next start for `felder` at the current time (the platform clock):
//   manuell: none, timer off;  alle 15 Min: the next quarter-hour boundary + 65 s;
//   stündlich: the next full hour + 10 s;  ständig: now + 10 s;
//   täglich um: today at the time, tomorrow when that is before now (no valid time: none);
//   einmalig am: the date when it lies after now (no valid date: none and the timer as it is);
//   Am Monats-Ersten um: the first of the month after now's month plus one at the time.
// Every choice but manuell switches the timer on (einmalig am only with a valid date).
Leseplan LeseplanBerechnen(const LeseplanFelder& felder);

// Writes the choice as "Autostart" and the two times as "StartTgUhrzeit" and "StartMonUhrzeit"
// into Orvo.INI, section "ADOMaster" + MandantSuffix. The writes are not checked.
void LeseplanSpeichern(const LeseplanFelder& felder);

}  // namespace orvo
