#pragma once

#include <string>
#include <string_view>

namespace platform::serial {

// The line settings of an MSComm settings text ("19200,N,8,1").
struct CommSettings {
  long baud = 9600;
  char parity = 'N';     // N, E, O, M or S
  int data_bits = 8;     // 4 to 8
  int stop_tenths = 10;  // 10, 15 or 20: one, one and a half or two stop bits
};

// Reads "baud,parity,data,stop" (blanks around the parts allowed, parity in either case).
// False for anything else; `out` is then unchanged.
bool ParseCommSettings(std::string_view text, CommSettings& out);

// The settings as MSComm reports them: "19200,n,8,1".
std::string FormatCommSettings(const CommSettings& settings);

// Bits one character takes on the line: start, data, parity and stop bits.
double BitsPerCharacter(const CommSettings& settings);

}  // namespace platform::serial
