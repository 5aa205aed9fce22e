#pragma once

#include <cstdio>
#include <string>

// For tests that ask the independent Python reader: the standard output of a shell command.
namespace orvo::testing {

inline std::string Ausgabe(const std::string& befehl) {
  std::string text;
  FILE* rohr = ::popen(befehl.c_str(), "r");
  if (rohr == nullptr) return text;
  char puffer[4096];
  size_t n = 0;
  while ((n = std::fread(puffer, 1, sizeof puffer, rohr)) > 0) text.append(puffer, n);
  ::pclose(rohr);
  return text;
}

}  // namespace orvo::testing
