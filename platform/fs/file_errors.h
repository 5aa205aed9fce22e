#pragma once

#include <cstdint>
#include <string>

namespace platform::fs {

// The VB run-time error that a failed system call on `native_path` stands for: 53 file
// not found (76 when the folder holding it is missing too), 75 path/file access error,
// 67 too many files, 61 disk full, 57 device I/O error for the rest.
int32_t VbErrorForErrno(int err, const std::string& native_path);

// Raises VbErrorForErrno(err, native_path) with the run time's own text, which names no
// path (callers that log add it themselves, as the program always did).
[[noreturn]] void RaiseFileError(int err, const std::string& native_path);

// True when the folder that holds `native_path` exists ("." for a bare name).
bool ParentFolderExists(const std::string& native_path);

}  // namespace platform::fs
