#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::vb {

// The VB run-time error numbers that the program tests for. Database layers add their own
// (ADO and Jet numbers) but raise them through the same VbError.
enum ErrorNumber : int32_t {
  kErrInvalidCall = 5,         // invalid procedure call or argument
  kErrOverflow = 6,            // overflow
  kErrOutOfMemory = 7,         // out of memory
  kErrSubscript = 9,           // subscript out of range
  kErrDivisionByZero = 11,     // division by zero
  kErrTypeMismatch = 13,       // type mismatch
  kErrBadFileNameOrNumber = 52,
  kErrFileNotFound = 53,
  kErrBadFileMode = 54,
  kErrFileAlreadyOpen = 55,
  kErrIoError = 57,
  kErrFileAlreadyExists = 58,
  kErrBadRecordLength = 59,
  kErrInputPastEnd = 62,
  kErrBadRecordNumber = 63,
  kErrTooManyFiles = 67,
  kErrPermissionDenied = 70,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
  kErrObjectVariableNotSet = 91,
  kErrInvalidUseOfNull = 94,  // a Null where a value is needed (CStr(Null), CLng(Null))
};

// A trappable VB run-time error: what `Err.Raise` raised and `On Error` caught. Procedures
// catch it at their edge and keep `Description()` in the program's last-error text.
class VbError : public std::runtime_error {
 public:
  // An empty description takes the run time's own German text for the number.
  explicit VbError(int32_t number, std::string description = {}, std::string source = {});

  int32_t Number() const { return number_; }
  const std::string& Description() const { return description_; }
  const std::string& Source() const { return source_; }

 private:
  int32_t number_;
  std::string description_;
  std::string source_;
};

// Throws VbError; the VB statement `Err.Raise number`.
[[noreturn]] void Raise(int32_t number, std::string description = {}, std::string source = {});

// The run time's German message for an error number ("Überlauf" for 6); a generic text
// naming the number when it has none.
std::string ErrorText(int32_t number);

}  // namespace platform::vb
