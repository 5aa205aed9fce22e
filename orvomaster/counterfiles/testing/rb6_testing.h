#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/rb6_record.h"

// For tests of RB6 files: the committed fixtures and a plain reader of records, counted
// independently of the code under test.
namespace orvo::testing {

// The bytes of a fixture file written by testing/counter_files.py.
inline std::string FixtureBytes(const std::string& name) {
  std::ifstream in(std::string(ORVO_COUNTERFILES_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole file's bytes; "" when it is missing.
inline std::string DateiBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Record n (from 1) of the bytes of an RB6 file.
inline RB6Satz SatzAus(const std::string& bytes, int64_t n) {
  return DecodeRb6Satz(std::string_view(bytes).substr((n - 1) * 12, 12));
}

// Puts record n into the bytes, growing them with zeros when needed.
inline void SatzSetzen(std::string& bytes, int64_t n, RB6Satz satz) {
  if (bytes.size() < static_cast<size_t>(n * 12)) bytes.resize(n * 12, '\0');
  bytes.replace((n - 1) * 12, 12, EncodeRb6Satz(satz));
}

}  // namespace orvo::testing
