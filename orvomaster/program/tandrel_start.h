#pragma once

#include <string>
#include <vector>

// The Tandrel program, outside this system, which the scheduler starts for each central station
// after the station's M-Bus read. It lies in the start folder (AktVerzeichnis).
namespace orvo {

// AktVerzeichnis + "/Tandrel".
std::string TandrelPfad();

// Its arguments for `station`: "-M" + MandantNr, "-R" + station and, when the command line
// holds the service word, that word.
std::vector<std::string> TandrelArgumente(const std::string& station);

// Starts Tandrel for `station` on its own, not waited for. False when it is not there or could
// not be started.
bool TandrelStarten(const std::string& station);

}  // namespace orvo
