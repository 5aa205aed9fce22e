#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/variant.h"

// The file services the program's file code calls: free file numbers, existence tests of
// files and folders, the current folder, moving files without prompts and the creation time
// of a file. Paths are stored paths ("C:\Daten\x", ".\DB005\"), mapped as platform/fs does.
namespace orvo {

// The lowest file number (1 to 255) that no open file uses. Raises VB error 67 when all are
// in use.
int16_t FreieDateiNr();

// True when the file exists and is not empty. An empty file is deleted and gives False. A
// missing or unreadable file gives False, beeps, keeps the error text in LetzterFehler and
// writes "Fehler in IfExistFile : " & LetzterFehler & "DName=" & path to the daily log. An
// empty path gives False at once.
bool IfExistFile(std::string_view path);

// True when a search for files matching `path` finds one; the last part may hold "*" and "?".
// A folder itself is never matched, so a folder path is True only when it ends in "\" and
// the folder holds a file. The empty text and every error give False.
bool IfExistPath(std::string_view path);

// The current folder of the process; "" when it cannot be read.
std::string GetAktuellesVerzeichnis();

// Appends NUL characters until the text ends in two of them (a file list for the shell's file
// operation) and returns it.
std::string DoppelNullAnhaengen(std::string& text);

// Moves the files in `source` to `target` without asking: `source` is one path or a list of
// paths, each ending in NUL, with wildcards allowed in the last part; it is written back with
// the two closing NULs. `target` names the new file (single source) or, when it ends in "\",
// is an existing folder or there are several sources, the folder to move into. Missing folders
// of the target are created and files of the same name replaced, never deleted before the
// moved file stands complete in their place: a rename on one file system, across file systems
// a copy to a temporary name beside the target that is renamed into place before the source
// is removed. 0 when every file was moved, else the system error number of the first failure
// (ENOENT when nothing matched).
int32_t ShellDateiOperation(std::string& source, std::string_view target);

// The creation time of a file on the standard-time clock (the summer-time hour taken off), as
// a date, and as a Tm in `tm`. A file that cannot be opened gives Empty and leaves `tm` as it
// was. Other errors keep their text in LetzterFehler (logged while AdminLog is on) and give
// Empty.
platform::vb::Variant fDateiInfo(std::string_view dateiName, int32_t& tm);

}  // namespace orvo
