/*
 * Checks Criteria on one fixed row of five columns: that conditions written the way ADO's Find and
 * Filter and DAO's FindFirst write them match or miss as expected, that text which is no condition
 * is refused with a message, and that Resolve names the first field it cannot tie to a column.
 * Each condition goes through Parse, then Resolve, then Matches, in that order.
 */
#include "platform/db/criteria.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vb/vb_date.h"

namespace platform::db {
namespace {

using vb::Variant;

// Columns of the row the conditions are tried on.
const std::vector<std::string> kColumns = {"Nr", "Name", "Wert", "Datum", "Leer"};

// Parses `text`, resolves its names against kColumns and tries it on the fixed row; a failed parse
// or an unknown name is recorded as a test failure tagged with the text.
bool Matches(const std::string& text) {
  Criteria criteria;
  std::string error;
  EXPECT_TRUE(Criteria::Parse(text, criteria, error)) << text << ": " << error;
  // Finds the whole name in kColumns, comparing letters without regard to case, so "Zaehler.Nr"
  // can only resolve if Criteria hands over just "Nr" from a qualified name.
  std::string unknown = criteria.Resolve([](std::string_view name) {
    for (size_t i = 0; i < kColumns.size(); ++i) {
      if (std::equal(name.begin(), name.end(), kColumns[i].begin(), kColumns[i].end(),
                     [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
        return static_cast<int>(i);
      }
    }
    return -1;
  });
  EXPECT_EQ(unknown, "") << text;
  // Nr 5, Name 'Müller', Wert 2.5, Datum 2021-08-15 at 10:00, Leer Null; columns 0 to 4 in
  // kColumns order.
  std::vector<Variant> row = {Variant(5), Variant("Müller"), Variant(2.5),
                              Variant(vb::SerialFromCivil(2021, 8, 15, 10, 0, 0)), Variant::Null()};
  return criteria.Matches(row);
}

TEST(CriteriaTest, MatchesConditionsAsFindFilterAndFindFirstWriteThem) {
  struct Case {
    const char* text;
    bool matches;
  };
  // Worked cases: "Datum < #15.08.2021#" misses because a date without a time is the start of that
  // day and the row is at 10:00; "Name LIKE 'M_ll'" misses because the pattern must cover the
  // whole text, and four characters cannot match six.
  const Case cases[] = {
      {"Nr=5", true},
      {"NR = 5", true},
      {"Nr <> 5", false},
      {"Nr != 4", true},
      {"Nr >= 5 AND Nr <= 5", true},
      {"Nr > 5 OR Wert < 3", true},
      {"Nr > 5 OR (Wert < 3 AND Name = 'x')", false},
      {"NOT Nr = 4", true},
      {"Wert = 2.5", true},
      {"Wert = '2,5'", true},     // a text beside a number is read under the culture
      {"Name = 'müller'", true},  // texts compare without regard to case, umlauts too
      {"Name = \"MÜLLER\"", true},
      {"Name > 'Maier'", true},
      {"Name LIKE 'mü*'", true},
      {"Name LIKE 'M%r'", true},
      {"Name LIKE 'M?ller'", true},
      {"Name LIKE 'M_ll'", false},
      {"Name NOT LIKE 'x*'", true},
      {"[Name] = 'Müller'", true},
      {"Zaehler.Nr = 5", true},
      {"[Zaehler].[Nr] = 5", true},
      {"Datum = #2021-08-15 10:00:00#", true},
      {"Datum > #8/14/2021#", true},
      {"Datum < #15.08.2021#", false},
      {"Leer IS NULL", true},
      {"Leer IS NOT NULL", false},
      {"Leer = Null", true},
      {"Leer = 0", false},  // Null matches no comparison
      {"Leer <> 0", false},
      {"Name = 5", false},  // a text that is no number never equals one
  };
  for (const Case& c : cases) EXPECT_EQ(Matches(c.text), c.matches) << c.text;
}

TEST(CriteriaTest, RefusesWhatItCannotRead) {
  for (const char* text : {"", "Nr =", "Nr = 'offen", "= 5", "Nr = 5 AND", "(Nr = 5", "Nr LIKE 5",
                           "Nr = #kein Datum#", "Nr ~ 5"}) {
    Criteria criteria;
    std::string error;
    EXPECT_FALSE(Criteria::Parse(text, criteria, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

// The lookup knows only "Nr", so "Fehlt" is the first name it cannot tie to a column.
TEST(CriteriaTest, ResolveNamesTheFirstUnknownField) {
  Criteria criteria;
  std::string error;
  ASSERT_TRUE(Criteria::Parse("Nr = 1 AND Fehlt = 2", criteria, error));
  EXPECT_EQ(criteria.Resolve([](std::string_view name) { return name == "Nr" ? 0 : -1; }), "Fehlt");
}

}  // namespace
}  // namespace platform::db
