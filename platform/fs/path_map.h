#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

// Stored paths come from Windows installations: INI values, database fields and the
// program's own literals say "C:\Daten\DB001\" or ".\Orvo.INI". These functions turn
// them into paths of this machine.

// Names the folder that stands for a drive letter ("C" -> "/srv/orvo/c"). Without a
// setting here, the environment variable ORVO_DRIVE_<letter> is used; without that, the
// letter is dropped and the rest of the path is taken from the root.
void SetDriveFolder(char letter, std::string folder);
void ClearDriveFolders();

// "\" read as "/", the drive letter mapped; nothing is looked up on disk.
std::string ToNativePath(std::string_view stored);

// ToNativePath, then every component that does not exist under its exact name is looked
// up without regard to case (Windows compared names that way). Components that match
// nothing are kept as written, so the result also names files yet to be created.
std::string ResolvePath(std::string_view stored);

// Compares two names as Windows did: letters without regard to case (ASCII and the
// Latin-1 letters, umlauts included).
bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);

// Matches a name against a Dir/Kill pattern as Windows did: "*" any run of characters,
// "?" exactly one, letters without regard to case, and a pattern ending in ".*" also
// matches the name without that ending ("*.*" matches "README").
bool NameMatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace platform::fs
