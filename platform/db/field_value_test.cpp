/*
 * Table-driven tests of the value conversions under a culture that reads "2,5" with a decimal
 * comma and "15.08.2021" day first. The first test checks converted values. The second checks the
 * error number each refusal raises. The third checks what ValueFromEngine makes of values as the
 * engine returns them.
 */
#include "platform/db/field_value.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/db/db_errors.h"
#include "platform/vb/error_testing.h"
#include "platform/vb/vb_date.h"

namespace platform::db {
namespace {

using vb::Variant;

TEST(FieldValueTest, ConvertsWhatIsPutIntoAFieldByItsType) {
  struct Case {
    Variant value;
    DataTypeEnum type;
    int64_t size;
    Variant expected;
  };
  // The cases depend on culture rules: "1.234,5" uses a thousands dot, and "Wahr" is read as a
  // Boolean text giving True.
  const Case cases[] = {
      {Variant("2,5"), adDouble, 8, Variant(2.5)},
      {Variant("1.234,5"), adDouble, 8, Variant(1234.5)},
      {Variant(" 17 "), adInteger, 4, Variant(17)},
      {Variant(2.5), adInteger, 4, Variant(2)},  // whole numbers round half to even
      {Variant(3.5), adSmallInt, 2, Variant::Integer(4)},
      {Variant(true), adInteger, 4, Variant(-1)},
      {Variant("15.08.2021"), adDate, 8, Variant(vb::SerialFromCivil(2021, 8, 15))},
      {Variant("Wahr"), adBoolean, 2, Variant(true)},
      {Variant(0), adBoolean, 2, Variant(false)},
      {Variant(2.5), adVarWChar, 10, Variant("2,5")},  // numbers become text as CStr
      {Variant("abc"), adVarWChar, 3, Variant("abc")},
      {Variant("äöü"), adVarWChar, 3, Variant("äöü")},  // characters, not bytes
      {Variant(), adInteger, 4, Variant::Null()},
      {Variant::Null(), adVarWChar, 5, Variant::Null()},
      {Variant("1,23456"), adCurrency, 8, Variant(vb::Currency{12346})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueForField(c.value, c.type, c.size), c.expected)
        << "type " << c.type << " value " << ::testing::PrintToString(c.value);
  }
}

TEST(FieldValueTest, RefusesWhatDoesNotFitAsJetDid) {
  struct Case {
    Variant value;
    DataTypeEnum type;
    int64_t size;
    int32_t error;
  };
  // "31.02.2021" has a valid form but names no real day, so CDate fails and the failure becomes a
  // type mismatch. "äöüß" is four characters against a size of 3, and the 256-character text
  // exceeds a long text's defined size.
  const Case cases[] = {
      {Variant("abc"), adDouble, 8, kTypeMismatch},
      {Variant(""), adInteger, 4, kTypeMismatch},
      {Variant("31.02.2021"), adDate, 8, kTypeMismatch},
      {Variant("vielleicht"), adBoolean, 2, kTypeMismatch},
      {Variant(3e9), adInteger, 4, kMultipleStepErrors},
      {Variant(40000), adSmallInt, 2, kMultipleStepErrors},
      {Variant(256), adUnsignedTinyInt, 1, kMultipleStepErrors},
      {Variant("abcd"), adVarWChar, 3, kMultipleStepErrors},
      {Variant("äöüß"), adWChar, 3, kMultipleStepErrors},
      {Variant(std::string(256, 'x')), adLongVarWChar, 255, kMultipleStepErrors},  // TINYTEXT
      {Variant(std::string(3, 'x')), adVarBinary, 2, kMultipleStepErrors},
  };
  for (const Case& c : cases) {
    // The call's result is discarded; only the error number it raises is compared.
    EXPECT_EQ(vb::ErrorOf([&] { ValueForField(c.value, c.type, c.size); }), c.error)
        << "type " << c.type << " value " << ::testing::PrintToString(c.value);
  }
}

TEST(FieldValueTest, ReadsEngineValuesAsTheFieldsType) {
  EXPECT_EQ(ValueFromEngine(Variant("2021-08-15 10:30:00"), adDate),
            Variant(vb::SerialFromCivil(2021, 8, 15, 10, 30, 0)));
  // The stored date form is recognised even without a declared type.
  EXPECT_EQ(ValueFromEngine(Variant("2021-08-15 10:30:00"), adEmpty),
            Variant(vb::SerialFromCivil(2021, 8, 15, 10, 30, 0)));
  // A day-first text is not a stored date, so an untyped column keeps it as text.
  EXPECT_EQ(ValueFromEngine(Variant("15.08.2021"), adEmpty), Variant("15.08.2021"));
  EXPECT_EQ(ValueFromEngine(Variant(-1), adBoolean), Variant(true));
  EXPECT_EQ(ValueFromEngine(Variant(7), adSmallInt), Variant::Integer(7));
  EXPECT_EQ(ValueFromEngine(Variant(7), adDouble), Variant(7.0));
  EXPECT_EQ(ValueFromEngine(Variant(12), adVarWChar), Variant("12"));
  // A text that does not convert comes back unchanged rather than raising an error.
  EXPECT_EQ(ValueFromEngine(Variant("kein Wert"), adInteger), Variant("kein Wert"));
  EXPECT_EQ(ValueFromEngine(Variant::Null(), adInteger), Variant::Null());
}

}  // namespace
}  // namespace platform::db
