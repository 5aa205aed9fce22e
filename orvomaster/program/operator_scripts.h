#pragma once

#include <string>
#include <vector>

// The operator's own scripts, which the program runs at its start, after each collection
// cycle and at its end. The settings name them as batch files ("D:\Daten\MasterEnde.bat");
// each stands for a /bin/sh script of the same base name with ".sh" in that folder.
namespace orvo {

// The script for the batch path `batch_path`: the path mapped to this machine, a closing
// ".bat" (any case) replaced by ".sh".
std::string OperatorScriptPath(const std::string& batch_path);

// True when the script is there and not empty (IfExistFile: an empty file is deleted and
// counts as missing).
bool OperatorScriptPresent(const std::string& batch_path);

// Writes the script anew: "#!/bin/sh", then `lines`, each with a leading "REM " as "# " and
// "%1" to "%9" as "$1" to "$9", LF line ends. The file appears whole or not at all. False, with
// the reason in LetzterFehler, when it cannot be written.
bool CreateOperatorScript(const std::string& batch_path, const std::vector<std::string>& lines);

// Starts the script as /bin/sh with its path and `arguments` (each arrives as one parameter,
// blanks and all) and goes on at once. False, with the reason in LetzterFehler, when it could
// not be started.
bool StartOperatorScript(const std::string& batch_path, const std::vector<std::string>& arguments);

}  // namespace orvo
