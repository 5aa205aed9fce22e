// Measures VB's character functions in the loops the program runs over long texts (a device
// answer or a file read whole) against a bare loop over the same bytes, in one run:
//
//   strings_benchmark [--chars N]      (default 140000)
//
// Prints, for a plain ASCII text and for one with an umlaut near its end, the time of a Mid
// loop over every character, of an InStr loop from separator to separator, and of the bare
// byte loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/vb/strings.h"

namespace {

using platform::vb::InStr;
using platform::vb::Len;
using platform::vb::Mid;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A text of `chars` characters: fields of ten digits and a ";", the last character `last`.
std::string MakeText(int chars, const std::string& last) {
  std::string text;
  for (int i = 0; i < chars - 1; ++i)
    text += (i % 11 == 10) ? ';' : static_cast<char>('0' + i % 10);
  return text + last;
}

void Measure(const char* name, const std::string& text) {
  auto start = std::chrono::steady_clock::now();
  long sum = 0;
  for (unsigned char c : text) sum += c;
  const double bare = Seconds(start);

  start = std::chrono::steady_clock::now();
  long mid_sum = 0;
  const int32_t length = Len(text);
  for (int32_t i = 1; i <= length; ++i) mid_sum += static_cast<unsigned char>(Mid(text, i, 1)[0]);
  const double mid = Seconds(start);

  start = std::chrono::steady_clock::now();
  int fields = 0;
  for (int32_t pos = InStr(1, text, ";"); pos > 0; pos = InStr(pos + 1, text, ";")) ++fields;
  const double instr = Seconds(start);

  std::printf(
      "%-22s %8d chars  bare loop %8.4f s  Mid loop %8.4f s  InStr loop %8.4f s  (%ld %ld %d)\n",
      name, length, bare, mid, instr, sum, mid_sum, fields);
}

}  // namespace

int main(int argc, char** argv) {
  int chars = 140000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--chars") == 0) chars = std::atoi(argv[i + 1]);
  }
  Measure("ASCII text", MakeText(chars, "x"));
  Measure("umlaut at the end", MakeText(chars, "ä"));
  std::string umlaut_first = MakeText(chars, "x");
  umlaut_first.replace(0, 1, "ä");
  Measure("umlaut at the start", umlaut_first);
  return 0;
}
