#pragma once

#include <string>

// The texts the main window shows about the run: its title, which a second start of the same
// Mandant looks for, the raw-data label of the information panel and the version captions.
namespace orvo {

// The window's design caption.
inline constexpr const char* kBasisTitel = "Orvo Master V2.63c";

// The program's version as the captions show it: major, minor and the product name.
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 63;
inline constexpr const char* kProduktName = "Orvo Master";

// The running version as the update form shows it: major, minor and revision joined by ".".
std::string ProgrammVersion();

// "DB" & MandantSuffix & " " & kBasisTitel & "  " & the basis file or server of the connection
// file (DBVerbindungZant line 1; nothing when it has not been read).
std::string HauptfensterTitel();

// The raw-data database as the label Label3(11) shows it: "MySQL rohdaten_" & MandantNr when
// the raw data lie on a server of engine type 5, else RohdatenPfad & RohdatenDBName.
std::string RohdatenAnzeige();

// The caption of the readings-database panel when the menu shows it: "Quelm_Start " when the
// program's file name `exeName` contains "Tremola", else the name & ": Kein Update vorhanden.",
// then " V" major "." minor " (" revision ") " and the product name.
std::string ZStaendeTitel(const std::string& exeName);

}  // namespace orvo
