#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace peers {

// The check field of a Kesk, Brask or Quelm answer: the byte codes from the address (the
// character after "y") through the last ";", summed modulo 256, in three digits.
std::string V2Check(std::string_view address_through_last_semicolon);

// An answer frame: "y", the address, ";" and each field followed by ";", the check, "x".
// `check_shift` is added to the check (a fault makes it wrong).
std::string V2AnswerFrame(std::string_view address, const std::vector<std::string>& fields,
                          int check_shift = 0);

// One request as a device reads it: "y", four address characters, the rest up to "x".
struct V2Request {
  std::string address;
  std::string body;   // between the address and "x"
  std::string frame;  // "y" through "x"
};

// Takes every complete request out of `buffer`; the blanks around padded frames and other
// bytes before a "y" are dropped, an incomplete request stays.
std::vector<V2Request> TakeV2Requests(std::string& buffer);

}  // namespace peers
