#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The program-wide state that the foundation owns: the Mandant of the run, its folders, the
// log switches and the last error text. Set at start-up, read everywhere. Tests reset what
// they touch (ResetFoundationState).
namespace orvo {

// The command line as the program reads it: its arguments joined by single blanks.
inline std::string Kommandozeile;

// The Mandant of this run: three or more digits from "-M", or the digits of a "DB" folder
// as they stand, or empty.
inline std::string MandantNr;
// Copy of MandantNr, appended to INI section names and to the log folder name.
inline std::string MandantSuffix;
// The current directory as it was at start; searched for "DB" folders.
inline std::string AktVerzeichnis;
// Switch words, -1 on and 0 off: [0] detailed logging ("AdminLog"), [1] serial protocol
// logging ("SERLOG").
inline std::array<int16_t, 2> LogSchalter{0, 0};
// The currency symbol of this computer's regional settings.
inline std::string RechnerWaehrung;

// Database folder, always ending in "\"; data folder, always ending in "\"; program folder
// as written in the INI file.
inline std::string DBPath;
inline std::string DatenPath;
inline std::string ProgDir;
// File name of the base database.
inline std::string BasisDBName;

// The text of the last error a procedure trapped.
inline std::string LetzterFehler;
// The busy flag of the main window: 1 while a long operation runs (the fetch cycle, the
// meter-list copy); the scheduler tick starts nothing while it is 1.
inline int32_t Beschaeftigt = 0;
// What a start refused while a fetch is at work tells the operator.
inline constexpr const char* kDatenholenLaeuft = "Datenholen läuft bereits";
// Blocks of raw rows open now on rohdaten (acquisition/raw_row_blocks.h): a tool that writes
// raw rows in a transaction and yields to the event loop meanwhile. While one is open the
// scheduler tick starts nothing and the starts refused during a fetch are refused too. It
// counts live blocks, so ResetFoundationState leaves it.
inline int32_t RohdatenBloeckeOffen = 0;
// What a start refused while a block of raw rows is open tells the operator.
inline constexpr const char* kRohdatenBlockOffen = "Rohdatenimport läuft bereits";
// The operator's name in log rows; nothing assigns it.
inline std::string AktBenutzer;

// The weekday abbreviations, Monday first ("Mo" ... "So"); filled by WochentageInit.
inline std::array<std::string, 7> Wochentage;

// The descrambled lines of the connection file zant.conf, then one empty element; empty
// until ZantConfLesen has read the file. [0] kind, [1] server or file, [2] user, [3] password,
// [4] catalog.
inline std::vector<std::string> DBVerbindungZant;

// Puts every global above back to its start value.
void ResetFoundationState();

}  // namespace orvo
