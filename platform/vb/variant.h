#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/vb/vb_date.h"

namespace platform::vb {

// The subtype codes VarType returns, with VB's numbers.
enum VarType : int {
  vbEmpty = 0,
  vbNull = 1,
  vbInteger = 2,
  vbLong = 3,
  vbSingle = 4,
  vbDouble = 5,
  vbCurrency = 6,
  vbDate = 7,
  vbString = 8,
  vbBoolean = 11,
  vbByte = 17,
};

// A VB Currency: a fixed-point number with four decimals, held as the value times 10000.
struct Currency {
  int64_t scaled = 0;
  auto operator<=>(const Currency&) const = default;
};

// The value of an uninitialised Variant.
struct EmptyValue {
  bool operator==(const EmptyValue&) const = default;
};

// The database's "no value".
struct NullValue {
  bool operator==(const NullValue&) const = default;
};

// A VB Variant: one value of one of the subtypes above. Strings are UTF-8. A Decimal or
// Numeric value read from a database arrives here as a Double (the database layer converts
// it); the program never does exact decimal arithmetic on them.
//
// A plain int makes a Long, a double a Double; other integer types (long, size_t) must be
// converted on purpose. Conversions between subtypes (CStr, CLng, ...) live in convert.h;
// the operators below follow VB's rules for Variant operands.
class Variant {
 public:
  using Storage = std::variant<EmptyValue, NullValue, bool, uint8_t, int16_t, int32_t, float,
                               double, Currency, VbDate, std::string>;

  Variant() = default;  // Empty
  Variant(EmptyValue) {}
  Variant(NullValue v) : value_(v) {}
  Variant(bool v) : value_(v) {}
  Variant(uint8_t v) : value_(v) {}  // Byte
  Variant(int16_t v) : value_(v) {}  // Integer
  Variant(int32_t v) : value_(v) {}  // Long
  Variant(float v) : value_(v) {}    // Single
  Variant(double v) : value_(v) {}
  Variant(Currency v) : value_(v) {}
  Variant(VbDate v) : value_(v) {}
  Variant(std::string v) : value_(std::move(v)) {}
  Variant(std::string_view v) : value_(std::string(v)) {}
  Variant(const char* v) : value_(std::string(v)) {}

  // Named makers where a bare literal would pick the wrong subtype.
  static Variant Null() { return Variant(NullValue{}); }
  static Variant Byte(uint8_t v) { return Variant(v); }
  static Variant Integer(int16_t v) { return Variant(v); }
  static Variant Long(int32_t v) { return Variant(v); }
  static Variant Single(float v) { return Variant(v); }

  VarType Type() const;
  bool IsEmpty() const { return std::holds_alternative<EmptyValue>(value_); }
  bool IsNull() const { return std::holds_alternative<NullValue>(value_); }
  bool IsString() const { return std::holds_alternative<std::string>(value_); }
  // Byte, Integer, Long, Single, Double, Currency, Boolean or Date.
  bool IsNumericType() const;

  // The held value without conversion; a different subtype raises error 13. Use the
  // conversions of convert.h to coerce.
  bool BooleanValue() const;
  uint8_t ByteValue() const;
  int16_t IntegerValue() const;
  int32_t LongValue() const;
  float SingleValue() const;
  double DoubleValue() const;
  Currency CurrencyValue() const;
  VbDate DateValue() const;
  const std::string& StringValue() const;

  const Storage& Value() const { return value_; }

  // Identity: the same subtype holding the same value (Null equals Null here). This is
  // not VB's `=`; that is Equal() below.
  bool operator==(const Variant& other) const { return value_ == other.value_; }

 private:
  Storage value_;
};

// Shows subtype and value, for test failure messages ("Double(\"2,5\")").
void PrintTo(const Variant& v, std::ostream* out);

// VB's arithmetic on Variants: Null in, Null out; Empty counts as 0 (and as "" beside a
// string for +); a string beside a number is read as a number under the current culture
// (error 13 when it is not one); the result takes the wider subtype and widens further
// instead of overflowing (Integer to Long to Double), as VB does for Variants.
Variant operator+(const Variant& a, const Variant& b);  // two strings concatenate
Variant operator-(const Variant& a, const Variant& b);
Variant operator*(const Variant& a, const Variant& b);
Variant operator/(const Variant& a, const Variant& b);  // Double; errors 11 and 6 (0/0)
Variant operator-(const Variant& a);

// VB's `&`: both sides as text, Null and Empty as "" (Null & Null is Null).
Variant Concat(const Variant& a, const Variant& b);

// VB's comparison operators. Null on either side gives Null; Empty is 0 beside a number
// and "" beside a string; a number beside a string compares as numbers when the string is
// numeric (error 13 when not); two strings compare binary (by code point).
Variant Equal(const Variant& a, const Variant& b);
Variant NotEqual(const Variant& a, const Variant& b);
Variant Less(const Variant& a, const Variant& b);
Variant LessOrEqual(const Variant& a, const Variant& b);
Variant Greater(const Variant& a, const Variant& b);
Variant GreaterOrEqual(const Variant& a, const Variant& b);

// How `If condition Then` reads a Variant: Null and Empty are False, a number is True when
// not zero, a string must read as a number or as True/False (else error 13).
bool IsTrue(const Variant& condition);

}  // namespace platform::vb
