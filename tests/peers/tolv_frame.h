#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace peers {

// The decimal check of the Tolv and Quelm texts: the sum of the byte codes modulo 10^digits,
// written with exactly `digits` digits.
std::string DecimalSum(std::string_view text, int digits);

// One Tolv request as a logger reads it off the line: "y", installation (4), node (4),
// function (2), file (2), checksum of the data (3), number (9), data, "x".
struct TolvRequest {
  long installation = 0;
  long node = 0;
  int function = 0;
  int file = 0;
  int checksum = 0;
  long number = 0;
  std::string data;
  std::string frame;  // "y" through "x"
  bool checksum_ok = false;
};

// Takes every complete request out of `buffer`, in order. Bytes that cannot begin a request
// (the "WWWW" and blank preambles, noise) are dropped; an incomplete request stays for the
// next bytes.
std::vector<TolvRequest> TakeTolvRequests(std::string& buffer);

// A logger's answer frame: the request layout with the logger's own installation and node.
// `checksum_shift` is added to the header checksum (a fault makes it wrong).
std::string TolvAnswerFrame(long installation, long node, int function, int file, long number,
                            std::string_view data, int checksum_shift = 0);

}  // namespace peers
