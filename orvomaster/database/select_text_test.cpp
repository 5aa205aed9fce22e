/*
 * Checks ADO_SelectTextBilden in four ways. A keyed query rewrites the field list and adds WHERE
 * and ORDER BY, while a keyless one keeps the list and drops the ordering. An empty table gives
 * false and an empty text, and each key value becomes a fixed literal.
 */
#include "orvomaster/database/select_text.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

namespace vb = platform::vb;

TEST(SelectTextBildenTest, KeyedSelectTakesTheFieldListApart) {
  // It starts with "alt" to show that the old text is replaced, not appended to.
  std::string sql = "alt";
  std::string felder = "lznr;Name;";
  EXPECT_TRUE(ADO_SelectTextBilden(sql, "Zaehler", "lznr", vb::Variant(5), felder, ""));
  EXPECT_EQ(sql, "SELECT lznr, Name\r\n FROM Zaehler\r\n WHERE lznr = 5");
  EXPECT_EQ(felder, "lznr, Name");

  felder = "lznr,";
  EXPECT_TRUE(ADO_SelectTextBilden(sql, "Zaehler", "lznr", vb::Variant(5), felder, "Name"));
  EXPECT_EQ(sql, "SELECT lznr\r\n FROM Zaehler\r\n WHERE lznr = 5\r\n ORDER BY  Name");
}

TEST(SelectTextBildenTest, WithoutKeyTheListStaysAsItIs) {
  std::string sql;
  std::string felder = "*";
  EXPECT_TRUE(ADO_SelectTextBilden(sql, "Zaehler", "", vb::Variant(5), felder, "Name"));
  EXPECT_EQ(sql, "SELECT *\r\n FROM Zaehler\r\n");
  felder = "a;b;";
  // With an empty key field, the ";" list must come back unchanged even with a Null key.
  ADO_SelectTextBilden(sql, "Zaehler", "", vb::Variant(), felder, "");
  EXPECT_EQ(felder, "a;b;");
}

TEST(SelectTextBildenTest, EmptyTableMakesNoText) {
  std::string sql = "alt";
  std::string felder = "*";
  EXPECT_FALSE(ADO_SelectTextBilden(sql, "", "lznr", vb::Variant(5), felder, ""));
  EXPECT_EQ(sql, "");
}

// The key value can never change the statement: a text that is no number is quoted.
TEST(SelectTextBildenTest, KeyValueBecomesALiteral) {
  // Each key value is paired with the exact literal it must produce: "42" as text prints as a
  // number, a quote inside text is doubled, and text that is no number is quoted whole.
  const struct {
    vb::Variant key;
    const char* literal;
  } cases[] = {
      {vb::Variant(2.5), "2.5"},
      {vb::Variant::Integer(-7), "-7"},
      {vb::Variant("42"), "42"},
      {vb::Variant("O'Brien"), "'O''Brien'"},
      {vb::Variant("1 OR 1=1"), "'1 OR 1=1'"},
      {vb::Variant::Null(), "Null"},
  };
  // Each case builds a fresh sql and field list, so no case sees another's output.
  for (const auto& c : cases) {
    std::string sql;
    std::string felder = "*";
    ADO_SelectTextBilden(sql, "T", "k", c.key, felder, "");
    EXPECT_EQ(sql, std::string("SELECT *\r\n FROM T\r\n WHERE k = ") + c.literal) << c.literal;
  }
}

}  // namespace
}  // namespace orvo
