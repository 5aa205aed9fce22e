#pragma once

#include <optional>
#include <string>

// The three folders of the current Mandant that the settings form shows and edits (database
// folder, data folder, program folder), how they are read at its opening, derived from a
// chosen base database file and saved into this installation's INI file.
namespace orvo {

// The program folder shown when the INI file names none.
inline constexpr const char* kStandardProgDir = "c:\\Orvo\\Programme\\";

// What the settings form shows: the Mandant and its three folders.
struct EinstellungenOrdner {
  std::string mandant;
  std::string dbPath;
  std::string datenPath;
  std::string progDir;
};

// The start of the settings form: BasisDBName "basis.mdb", the Mandant from the command line
// (also into MandantNr and MandantSuffix), the folders from ".\orvo.ini" into DBPath, DatenPath
// and ProgDir, and kStandardProgDir into an empty ProgDir. Errors reach the caller.
EinstellungenOrdner EinstellungenLesen();

// The database folder and the data folder for a chosen base database file: the folder that
// holds the file and the folder above it, both without a trailing separator ("\" or "/",
// whichever the path uses). Nothing when the path has no folder above the file's folder.
struct OrdnerAusDatei {
  std::string dbPath;
  std::string datenPath;
};
std::optional<OrdnerAusDatei> OrdnerAusBasisDatei(const std::string& datei);

// The INI file the settings form writes: Orvo.INI in the start folder AktVerzeichnis
// (".\Orvo.INI" when that is not known).
std::string EinstellungenIniDatei();

// Saves the folders of Mandant MandantNr into EinstellungenIniDatei() as typed: [m] DatenPath,
// [Orvo] DBPATH & m, and the program folder, with a "\" appended when it ends in no separator
// (written back into `progDir`), as [Orvo] OrvoProgDir & m and [m] OrvoProgDir & m. Then reads
// ProgDir, DBPath and DatenPath back from that file. Write failures are not reported.
void EinstellungenSpeichern(const std::string& dbPath, const std::string& datenPath,
                            std::string& progDir);

}  // namespace orvo
