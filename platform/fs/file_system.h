#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/vb_date.h"

namespace platform::fs {

// The VB file and folder statements. Every path argument is a stored path ("C:\Daten\x",
// ".\Orvo.INI") and goes through ResolvePath, so "\" works and names are found without
// regard to case. Failures raise platform::vb::VbError with VB's numbers. The Dir search
// state is one per process, as in VB: use these from the window thread only.

// Dir attribute bits. Read-only, hidden and system are accepted and change nothing (this
// machine has no such attributes); kVbDirectory adds folders to the files.
constexpr int kVbNormal = 0;
constexpr int kVbReadOnly = 1;
constexpr int kVbHidden = 2;
constexpr int kVbSystem = 4;
constexpr int kVbDirectory = 16;

// Starts a search: the name (without folder) of the first entry matching the last part of
// `pattern` ("*" and "?" allowed, letters without regard to case), or "" when none does
// or the folder is missing. A pattern ending in "\" lists the whole folder. Files only,
// unless `attributes` holds kVbDirectory, which adds folders ("." and ".." included).
std::string Dir(std::string_view pattern, int attributes = kVbNormal);

// Continues the last search: the next name, or "" when the search is done. Raises 5 when
// there is no search to continue (none started, or the last one already gave "").
std::string Dir();

// Creates one folder. 76 when the folder above it is missing, 75 when it exists already.
void MkDir(std::string_view path);

// Removes an empty folder. 76 when it is missing, 75 when it is not empty.
void RmDir(std::string_view path);

// Deletes the files matching `pattern` (wildcards allowed in the last part). 53 when no
// file matches, 76 when the folder is missing.
void Kill(std::string_view pattern);

// Copies a file byte for byte, replacing an existing target. 53 when the source is
// missing, 76 when a folder is.
void FileCopy(std::string_view source, std::string_view target);

// Renames or moves a file or folder (VB's `Name source As target`). 53 when the source is
// missing, 58 when the target exists, 76 when the target's folder is missing.
void Name(std::string_view source, std::string_view target);

// The size of a file in bytes. 53 when it is missing.
int64_t FileLen(std::string_view path);

// The time of the last change of a file, on the local wall clock, whole seconds. 53 when
// it is missing.
vb::VbDate FileDateTime(std::string_view path);

// The time a file was created, on the local wall clock, whole seconds: its birth time
// where the file system keeps one, else the time of its last change. 53 when missing.
vb::VbDate FileCreationTime(std::string_view path);

// The current folder of the process (CurDir), and changing it (ChDir; 76 when missing).
std::string CurDir();
void ChDir(std::string_view path);

// The folder of the running program file, without a trailing "/" (App.Path), and the
// program file's name without extension (App.EXEName).
std::string AppPath();
std::string AppExeName();

}  // namespace platform::fs
