#pragma once

#include <string_view>

// How Jet compared and matched text, for the NOCASE collation and the LIKE function that
// RegisterJetFunctions (jet_functions.h) installs on SQLite connections.
namespace platform::db {

// Compares two UTF-8 texts as Jet did, which is the program's one text compare
// (vb::CompareText): case does not count, umlauts sort with their base letters. Returns a
// negative number, 0 or a positive number.
int CompareJetText(std::string_view a, std::string_view b);

// Jet's LIKE on UTF-8 text, in the ADO form of the wildcards: "%" any run of characters,
// "_" one character, "[abc]" or "[a-z]" one of the listed characters, "[!a-z]" or "[^a-z]"
// one not listed. A range takes accented letters with their base letter ([a-z] holds
// "ä"). `escape` (one character, or empty for none) makes the pattern character after it
// literal. Letters match without regard to case, umlauts included; "a" does not match "ä".
bool JetLike(std::string_view text, std::string_view pattern, std::string_view escape = {});

}  // namespace platform::db
