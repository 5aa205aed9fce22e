#pragma once

#include <string_view>

// How Jet compared and matched text, for the NOCASE collation and the LIKE function that
// RegisterJetFunctions (jet_functions.h) installs on SQLite connections.
namespace platform::db {

// Compares two UTF-8 texts as Jet did: letter case does not count, umlauts included
// ("Zähler" equals "ZÄHLER"); an accented letter sorts with its base letter and "ß" as
// "ss" (Äpfel after Apfel, before Birne), and only between texts that read alike that way
// does the accent decide (a before ä). Returns a negative number, 0 or a positive number;
// 0 exactly when the texts are equal without regard to case. Bytes that are no valid UTF-8
// read as Windows-1252-like single characters, so every input has a consistent order.
int CompareJetText(std::string_view a, std::string_view b);

// Jet's LIKE on UTF-8 text, in the ADO form of the wildcards: "%" any run of characters,
// "_" one character, "[abc]" or "[a-z]" one of the listed characters, "[!a-z]" or "[^a-z]"
// one not listed. A range takes accented letters with their base letter ([a-z] holds
// "ä"). `escape` (one character, or empty for none) makes the pattern character after it
// literal. Letters match without regard to case, umlauts included; "a" does not match "ä".
bool JetLike(std::string_view text, std::string_view pattern, std::string_view escape = {});

}  // namespace platform::db
