/*
 * Checks FindProfileValue on one shared profile and SetProfileValue on whole files, each row
 * naming its case in the failure message, so one run shows every failing row.
 */
#include "platform/ini/ini_lines.h"

#include <gtest/gtest.h>

namespace platform::ini {
namespace {

using Lines = std::vector<std::string>;

// Each line exercises one rule: blanks and a tab around a value, blanks before a key, an empty
// value, matching and unmatched quotes, a lone quote, a second "=", and a section with blanks
// inside its brackets and non-ASCII letters.
const Lines kProfile = {
    "; Einstellungen der Installation",
    "[Orvo]",
    "DBPATH005 = D:\\Daten\\DB$MANDANT$ \t",
    "  OrvoProgDir005=C:\\Orvo",
    "Leer=",
    "Gequotet=\"  mit Blanks  \"",
    "Einfach='x'",
    "Gemischt=\"x'",
    "Allein=\"",
    "Pfad=a=b",
    "[ Zähler ]",
    "Ärger=1",
};

struct FindCase {
  const char* section;
  const char* key;
  std::optional<std::string> expected;
};

TEST(FindProfileValueTest, NamesWithoutCaseValuesTrimmedAndUnquoted) {
  // The last rows give nullopt for a missing section, for a missing key, and for a comment line's
  // text used as a key.
  const FindCase cases[] = {
      {"orvo", "dbpath005", "D:\\Daten\\DB$MANDANT$"},
      {"ORVO", " OrvoProgDir005 ", "C:\\Orvo"},
      {"Orvo", "Leer", ""},  // present but empty: not the default
      {"Orvo", "Gequotet", "  mit Blanks  "},
      {"Orvo", "Einfach", "x"},
      {"Orvo", "Gemischt", "\"x'"},  // quotes that do not match stay
      {"Orvo", "Allein", "\""},
      {"Orvo", "Pfad", "a=b"},  // split at the first "="
      {"ZÄHLER", "ärger", "1"},
      {"Orvo", "Ärger", std::nullopt},  // a key of another section
      {"Fehlt", "DBPATH005", std::nullopt},
      {"Orvo", "Fehlt", std::nullopt},
      {"Orvo", "; Einstellungen der Installation", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindProfileValue(kProfile, c.section, c.key), c.expected)
        << "[" << c.section << "] " << c.key;
  }
}

struct SetCase {
  const char* what;
  Lines before;
  const char* section;
  const char* key;
  const char* value;
  Lines after;
};

TEST(SetProfileValueTest, ReplacesInPlaceOrInsertsAndKeepsOtherLines) {
  // Every row changes the lines, so each call must return true. The empty-file row writes its
  // leading blank as given and puts no blank line before the first section.
  const SetCase cases[] = {
      {"key replaced in place, spelling of the file kept",
       {"[Orvo]", "DBPath005 = alt", "x=1"},
       "ORVO",
       "dbpath005",
       "neu",
       {"[Orvo]", "DBPath005=neu", "x=1"}},
      {"new key after the last entry, before the blank and comment trailing the section",
       {"[A]", "a=1", "", "; zu B", "[B]", "b=2"},
       "a",
       "c",
       "3",
       {"[A]", "a=1", "c=3", "", "; zu B", "[B]", "b=2"}},
      {"comment inside the section stays where it is",
       {"[A]", "; Kommentar", "a=1", "[B]"},
       "A",
       "c",
       "3",
       {"[A]", "; Kommentar", "a=1", "c=3", "[B]"}},
      {"key into an empty section",
       {"[A]", "", "[B]", "b=2"},
       "A",
       "c",
       "3",
       {"[A]", "c=3", "", "[B]", "b=2"}},
      {"new section appended after a blank line",
       {"; Kopf", "x=y", "[A]", "a=1"},
       "Neu",
       "k",
       "v",
       {"; Kopf", "x=y", "[A]", "a=1", "", "[Neu]", "k=v"}},
      {"no second blank line before a new section",
       {"[A]", "a=1", ""},
       "Neu",
       "k",
       "v",
       {"[A]", "a=1", "", "[Neu]", "k=v"}},
      {"empty file", {}, "Neu", "k", " 1", {"[Neu]", "k= 1"}},
  };
  for (const auto& c : cases) {
    Lines lines = c.before;
    EXPECT_TRUE(SetProfileValue(lines, c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(lines, c.after) << c.what;
  }
}

TEST(SetProfileValueTest, SameValueChangesNothing) {
  Lines lines = {"[A]", "k=v"};
  // Section and key differ only in case from the file and the value is equal, so nothing is
  // written and false comes back.
  EXPECT_FALSE(SetProfileValue(lines, "a", "K", "v"));
  EXPECT_EQ(lines, (Lines{"[A]", "k=v"}));
}

}  // namespace
}  // namespace platform::ini
