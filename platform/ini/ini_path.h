#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::ini {

// Where the profile calls find their file. A name with a folder (".\Orvo.INI",
// "C:\Daten\x.cfg") is a stored Windows path and is mapped with platform::fs::ResolvePath.
// A bare name ("win.ini") meant a file in the Windows folder; here that folder is a
// setting, and without it such a file does not exist.

// Names the folder that stands for the Windows folder. Without a setting here (or after
// setting ""), the environment variable ORVO_WINDOWS_DIR is used.
void SetWindowsFolder(std::string folder);

// The path of this machine for a profile file name; nullopt for a bare name when no
// Windows folder is set, and for an empty name.
std::optional<std::string> ProfileFilePath(std::string_view file);

}  // namespace platform::ini
