#pragma once

#include <string>
#include <string_view>

namespace platform::ini {

// The Windows profile calls the program makes on its INI files, with their names,
// arguments and results, so that the calling code reads as it did:
//
//   n = GetPrivateProfileString("Orvo", "DBPATH" & m, "", buf, 255, ini)   ' VB
//   long n = GetPrivateProfileString("Orvo", "DBPATH" + m, "", buf, 255, ini);  // here
//
// Each call reads (and a write rewrites) the whole file; no handle stays open. The file is
// Windows-1252 with CR LF on disk and UTF-8 here; its name is mapped as ini_path.h says.
// Lengths count characters (one per Windows-1252 byte), not UTF-8 bytes. Calls from several
// threads are serialised; writes from several processes too, through a lock file beside the
// profile (profile_lock.h), so none loses another's entry.

// Reads the value of `key` in `section`, trimmed and without enclosing quotes, into
// `returned`, at most size - 1 characters of it (the terminator of the caller's buffer took
// the last place). A missing file, section or key gives `default_value` without its
// trailing blanks, cut the same way. Returns the number of characters in `returned`.
long GetPrivateProfileString(std::string_view section, std::string_view key,
                             std::string_view default_value, std::string& returned, long size,
                             std::string_view file);

// Sets `key` in `section` to `value`, creating the file and the section when missing; the
// other lines of the file stay as they are. The file is replaced whole (ReplacementFile),
// so a failed write leaves it as it was. Returns false when the file cannot be written (no
// such folder, a bare name without a Windows folder, a file the user may not write, read-only
// files included: text::MayWriteFile) and for a value, key or section that would break the
// file's lines (a line end, a key with "=" or a section with "]").
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view file);

// GetPrivateProfileString with the program's 255-character buffer, as a text.
std::string ReadIniString(std::string_view section, std::string_view key, std::string_view file,
                          std::string_view default_value = {});

}  // namespace platform::ini
