#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/record_buffer.h"

namespace platform::text {

// VB's numbered file I/O as the program uses it: FreeFile, Open ... As #n, Line Input #,
// Print #, Input(), Get/Put of Random records, EOF, LOF, Close. Paths are stored paths
// (mapped with platform::fs::ResolvePath); text is Windows-1252 on disk and UTF-8 in the
// program. Failures raise platform::vb::VbError with VB's numbers. The open files are one
// table per process, as VB's were: use these from the window thread only.

enum class OpenMode { kInput, kOutput, kAppend, kRandom };

// The Access clause. kDefault is VB's default: read and write where allowed, else read.
enum class OpenAccess { kDefault, kRead, kWrite, kReadWrite };

// VB's record length when Open has no Len clause.
constexpr int kDefaultRecordLength = 128;

// The lowest file number from 1 to 255 that is not open; 67 when all are.
int FreeFile();

// `Open path For mode [Access access] As #file_number [Len = record_length]`.
// Input: the file must exist (53; 76 when its folder is missing). Output: created or
// emptied. Append: created when missing, written at its end. Random: created empty when
// missing, unless opened Access Read (then 53). A used file number is 55, and so is a
// file already open here when either opening is for Output or Append (VB allowed a file
// to be open more than once only for Input and Random). Numbers outside 1..511 are 52;
// a record length outside 1..32767 is 59. `record_length` matters for Random only.
void Open(std::string_view path, OpenMode mode, int file_number,
          int record_length = kDefaultRecordLength, OpenAccess access = OpenAccess::kDefault);

// Closes one file; a number that is not open is no error. Without a number, all files.
void Close(int file_number);
void Close();
// VB's Reset: closes all files.
void Reset();

// `Line Input #`: the next line without its line end (CR LF, LF, or CR alone, as VB ended
// lines at a CR), converted to UTF-8. 62 at the end of the file; 54 unless open for Input.
std::string LineInput(int file_number);

// `Input(count, #file_number)`: the next `count` bytes as UTF-8, line ends included. 62
// when fewer are left; 54 unless open for Input.
std::string Input(int64_t count, int file_number);

// `Print #file_number, text` with CR LF after it, or with `line_end` false the form with
// a trailing ";" that writes the text alone. 54 unless open for Output or Append.
void Print(int file_number, std::string_view text, bool line_end = true);

// `Get #file_number, record_number, record`: fills the buffer from the record (numbers
// from 1). Bytes past the end of the file read as zeros. Without a number, the record
// after the last one read or written. 63 for a number below 1; 59 when the buffer is
// longer than the record length; 54 unless open for Random; 75 when opened Access Write.
void Get(int file_number, int64_t record_number, RecordBuffer& record);
void Get(int file_number, RecordBuffer& record);

// `Put #file_number, record_number, record`: writes the buffer at the record; writing
// past the end extends the file with zeros up to the record, and the file always ends on
// whole records. Record numbers and errors as Get; 75 when opened Access Read.
void Put(int file_number, int64_t record_number, const RecordBuffer& record);
void Put(int file_number, const RecordBuffer& record);

// `EOF(file_number)`: for Input, no bytes left; for Random, the last Get could not read a
// whole record (as VB, so a loop on EOF sees one record of zeros after the last); for
// Output and Append always true. 52 when the number is not open.
bool Eof(int file_number);

// `LOF(file_number)`: the length of the open file in bytes. 52 when not open.
int64_t Lof(int file_number);

}  // namespace platform::text
