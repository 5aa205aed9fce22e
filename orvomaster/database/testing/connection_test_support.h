#pragma once

#include <string>
#include <vector>

// Test support for the connection tests: small database files of the Jet engine type.
namespace orvo::testing {

// Creates a SQLite database file at `path` (a path of this machine) and runs `statements`
// (SQLite's own SQL) on it.
void MakeJetFile(const std::string& path, const std::vector<std::string>& statements = {
                                              "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"});

// The rows of the first column of a query on a SQLite file, as texts ("" for Null).
std::vector<std::string> QueryJetFile(const std::string& path, const std::string& sql);

}  // namespace orvo::testing
