#include "platform/db/value_column.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vb/vb_date.h"

namespace platform::db {
namespace {

using vb::Variant;

std::vector<Variant> Contents(const ValueColumn& column) {
  std::vector<Variant> values;
  for (int64_t row = 0; row < column.size(); ++row) values.push_back(column.Get(row));
  return values;
}

// Each column gives back exactly the Variants put in, whatever form it chose for them:
// one kind with Nulls before and between, and mixtures that make it keep Variants.
TEST(ValueColumnTest, GivesBackWhatWasPutIn) {
  const std::vector<std::vector<Variant>> columns = {
      {Variant::Null(), Variant(7), Variant(-2147483647 - 1), Variant::Null(), Variant(0)},
      {Variant(2.5), Variant::Null(), Variant(-0.0), Variant(1e300)},
      {Variant(vb::VbDate{44423.4375}), Variant::Null(), Variant(vb::VbDate{-1.25})},
      {Variant(""), Variant("Zähler"), Variant::Null(), Variant(std::string("a\0b", 3))},
      {Variant::Null(), Variant::Null()},
      // SQLite keeps whatever a column is given.
      {Variant(1), Variant(2.5), Variant("x"), Variant::Null(), Variant(3)},
      {Variant("12"), Variant(12)},
      {Variant(true), Variant::Integer(3), Variant(vb::Currency{12345}), Variant()},
  };
  for (const auto& values : columns) {
    ValueColumn column;
    for (const Variant& value : values) column.Append(value);
    EXPECT_EQ(Contents(column), values);
  }
}

TEST(ValueColumnTest, SetAndEraseKeepTheOtherRows) {
  ValueColumn texts;
  for (const char* text : {"eins", "zwei", "drei", "vier"}) texts.Append(Variant(text));
  texts.Set(1, Variant("zwei, länger als vorher"));
  texts.Set(2, Variant::Null());
  texts.Erase(0);
  EXPECT_EQ(Contents(texts), (std::vector<Variant>{Variant("zwei, länger als vorher"),
                                                   Variant::Null(), Variant("vier")}));
  texts.Set(1, Variant(3));  // another kind: the column keeps Variants from now on
  EXPECT_EQ(Contents(texts), (std::vector<Variant>{Variant("zwei, länger als vorher"), Variant(3),
                                                   Variant("vier")}));

  ValueColumn numbers;
  numbers.Append(Variant::Null());
  numbers.Append(Variant::Null());
  numbers.Set(0, Variant(4.5));  // the first value gives the kind; the Null stays
  numbers.Erase(1);
  numbers.Append(Variant(1.0));
  EXPECT_EQ(Contents(numbers), (std::vector<Variant>{Variant(4.5), Variant(1.0)}));
}

// The null flags are bits in words of 64: erasing must move the flags of every later row,
// across the words, as a plain list of the values would.
TEST(ValueColumnTest, ErasingMovesTheNullsOfTheLaterRows) {
  ValueColumn column;
  std::vector<Variant> model;
  for (int i = 0; i < 200; ++i) {
    Variant value = i % 3 == 0 ? Variant::Null() : Variant(i);
    column.Append(value);
    model.push_back(value);
  }
  for (int row : {199, 130, 63, 64, 0, 10}) {
    column.Erase(row);
    model.erase(model.begin() + row);
    ASSERT_EQ(Contents(column), model) << "after erasing row " << row;
  }
  column.Append(Variant::Null());
  model.push_back(Variant::Null());
  EXPECT_EQ(Contents(column), model);
}

// Texts changed again and again do not grow the column without end.
TEST(ValueColumnTest, ChangedTextsDoNotPileUp) {
  ValueColumn column;
  for (int i = 0; i < 100; ++i) column.Append(Variant(std::string(100, 'a')));
  for (int round = 0; round < 1000; ++round) {
    column.Set(round % 100, Variant(std::string(100, static_cast<char>('b' + round % 20))));
  }
  for (int row = 0; row < 100; ++row) {
    int last_round = 900 + row;
    EXPECT_EQ(column.Get(row), Variant(std::string(100, static_cast<char>('b' + last_round % 20))));
  }
  EXPECT_LT(column.ArenaBytes(), 3 * 100 * 100);
}

}  // namespace
}  // namespace platform::db
