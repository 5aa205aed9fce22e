#pragma once

#include <cstdint>
#include <string>

// "&h" password texts: how the INI connection settings may store a password. The text is
// "&h" followed by two upper-case hexadecimal digits for each character of the password
// XOR-ed, by Windows-1252 codes, with the password-text key (connection_secrets.h), whose
// characters are used in turn from the first, starting again after the last.
namespace orvo {

// Turns a password into its "&h" text and back; always returns 0.
// - `text` starts with "&h" (exact case): `result` receives the plain password. The hex pairs
//   are read from character 3 on; a last single digit is read alone, and reading a pair stops
//   at the first character that is not a hex digit (none gives code 0).
// - `text` holds "&h" further on: `result` receives the raw scrambled characters of `text`.
// - otherwise: `result` receives the "&h" text of `text`, and `text` is overwritten with the
//   raw scrambled characters.
int16_t PasswortCodieren(std::string& text, std::string& result);

}  // namespace orvo
