/*
 * Implements VB's operators on Variants. Type reads the subtype from the index of the held
 * alternative, and the typed getters return the held value or raise error 13. Arithmetic turns
 * each operand into an Operand (whole number, real or Currency), lets ResultType pick the subtype
 * from the two operand subtypes, and computes in int64, float, double or scaled Currency. FitWhole
 * then widens whole results that do not fit. Comparisons go through CompareValues, which yields
 * -1, 0 or 1, and each comparison operator maps that to a Boolean after passing Null through.
 */
#include "platform/vb/variant.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/vb/convert.h"
#include "platform/vb/culture.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/number_text.h"
#include "platform/vb/strings.h"

namespace platform::vb {

VarType Variant::Type() const {
  // Indexed in Storage's alternative order (Empty, Null, bool, uint8_t, int16_t, int32_t, float,
  // double, Currency, VbDate, string), so the two lists must stay in step.
  static constexpr VarType kTypes[] = {vbEmpty,  vbNull,   vbBoolean,  vbByte, vbInteger, vbLong,
                                       vbSingle, vbDouble, vbCurrency, vbDate, vbString};
  return kTypes[value_.index()];
}

void PrintTo(const Variant& v, std::ostream* out) {
  // Same order as kTypes. A Currency of 2.5 prints as Currency(25000/10000).
  static constexpr const char* kNames[] = {"Empty",    "Null", "Boolean", "Byte",
                                           "Integer",  "Long", "Single",  "Double",
                                           "Currency", "Date", "String"};
  *out << kNames[v.Value().index()];
  if (v.IsEmpty() || v.IsNull()) return;
  *out << "(";
  if (v.Type() == vbDate) {
    *out << v.DateValue().serial;
  } else if (v.Type() == vbCurrency) {
    *out << v.CurrencyValue().scaled << "/10000";
  } else {
    *out << '"' << CStr(v) << '"';
  }
  *out << ")";
}

// Boolean and Date count as numeric too.
bool Variant::IsNumericType() const { return !IsEmpty() && !IsNull() && !IsString(); }

namespace {

template <typename T>
const T& Held(const Variant::Storage& value) {
  // get_if gives no pointer for a different alternative, so an Integer is never read as a Long
  // here.
  const T* held = std::get_if<T>(&value);
  if (held == nullptr) Raise(kErrTypeMismatch);
  return *held;
}

}  // namespace

bool Variant::BooleanValue() const { return Held<bool>(value_); }
uint8_t Variant::ByteValue() const { return Held<uint8_t>(value_); }
int16_t Variant::IntegerValue() const { return Held<int16_t>(value_); }
int32_t Variant::LongValue() const { return Held<int32_t>(value_); }
float Variant::SingleValue() const { return Held<float>(value_); }
double Variant::DoubleValue() const { return Held<double>(value_); }
Currency Variant::CurrencyValue() const { return Held<Currency>(value_); }
VbDate Variant::DateValue() const { return Held<VbDate>(value_); }
const std::string& Variant::StringValue() const { return Held<std::string>(value_); }

namespace {

// An operand of + - * / reduced to its numeric subtype: Byte, Integer, Long, Single,
// Double, Currency or Date. Empty and Boolean count as Integer, a numeric string as Double.
struct Operand {
  VarType type = vbInteger;
  int64_t whole = 0;  // Byte, Integer, Long
  double real = 0;    // Single, Double, Date (its serial)
  Currency money;     // Currency
};

Operand ToOperand(const Variant& v) {
  Operand op;
  op.type = v.Type();
  switch (op.type) {
    case vbEmpty:
      op.type = vbInteger;
      break;
    case vbBoolean:
      op.type = vbInteger;
      // True counts as -1, so True + 1 is Integer 0.
      op.whole = v.BooleanValue() ? -1 : 0;
      break;
    case vbByte:
      op.whole = v.ByteValue();
      break;
    case vbInteger:
      op.whole = v.IntegerValue();
      break;
    case vbLong:
      op.whole = v.LongValue();
      break;
    case vbSingle:
      op.real = v.SingleValue();
      break;
    case vbDouble:
      op.real = v.DoubleValue();
      break;
    case vbCurrency:
      op.money = v.CurrencyValue();
      break;
    case vbDate:
      op.real = v.DateValue().serial;
      break;
    case vbString:
      op.type = vbDouble;
      if (!ParseNumberText(v.StringValue(), CurrentCulture(), op.real)) Raise(kErrTypeMismatch);
      break;
    // Null would land here, but every caller filters Null out before calling.
    default:
      Raise(kErrTypeMismatch);
  }
  return op;
}

bool IsWholeType(VarType t) { return t == vbByte || t == vbInteger || t == vbLong; }

double AsDouble(const Operand& op) {
  if (IsWholeType(op.type)) return static_cast<double>(op.whole);
  // A scaled 25000 gives 2.5.
  if (op.type == vbCurrency) return static_cast<double>(op.money.scaled) / 10000.0;
  return op.real;
}

Currency AsCurrency(const Operand& op) {
  if (op.type == vbCurrency) return op.money;
  return Currency{op.whole * 10000};  // only whole types reach here
}

enum class ArithOp { kAdd, kSubtract, kMultiply };

// The subtype of a + b, a - b, a * b before any widening on overflow.
VarType ResultType(VarType a, VarType b, ArithOp op) {
  // The checks run in order, so Date wins over Currency and Currency over Double. Date + Currency
  // is a Date, while Date - Date and any product with a Date are Double.
  if (a == vbDate || b == vbDate) {
    if (op == ArithOp::kMultiply) return vbDouble;
    if (op == ArithOp::kSubtract && a == vbDate && b == vbDate) return vbDouble;
    return vbDate;
  }
  if (a == vbCurrency || b == vbCurrency) {
    const VarType other = a == vbCurrency ? b : a;
    return (other == vbSingle || other == vbDouble) ? vbDouble : vbCurrency;
  }
  if (a == vbDouble || b == vbDouble) return vbDouble;
  if (a == vbSingle || b == vbSingle) {
    const VarType other = a == vbSingle ? b : a;
    // Single with Long becomes Double, since a float cannot hold every Long exactly. Single with
    // Byte or Integer stays Single.
    return other == vbLong ? vbDouble : vbSingle;
  }
  if (a == vbLong || b == vbLong) return vbLong;
  if (a == vbInteger || b == vbInteger) return vbInteger;
  return vbByte;
}

double Apply(ArithOp op, double a, double b) {
  switch (op) {
    case ArithOp::kAdd:
      return a + b;
    case ArithOp::kSubtract:
      return a - b;
    case ArithOp::kMultiply:
      return a * b;
  }
  return 0;
}

// An infinite or NaN result raises overflow (6).
Variant CheckedDouble(double value) {
  if (!std::isfinite(value)) Raise(kErrOverflow);
  return Variant(value);
}

// A whole result in the narrowest of Byte, Integer, Long, Double that is not narrower
// than `type`.
Variant FitWhole(int64_t value, VarType type) {
  // Byte 200 + Byte 100 = 300 leaves Byte and lands in Integer, and Integer 32767 + 1 becomes a
  // Long. A Long result stays Long even when small, because the Integer step is skipped for
  // vbLong.
  if (type == vbByte && value >= 0 && value <= 255)
    return Variant::Byte(static_cast<uint8_t>(value));
  if (type != vbLong && value >= -32768 && value <= 32767) {
    return Variant::Integer(static_cast<int16_t>(value));
  }
  if (value >= std::numeric_limits<int32_t>::min() &&
      value <= std::numeric_limits<int32_t>::max()) {
    return Variant::Long(static_cast<int32_t>(value));
  }
  // Operands have at most 32 bits, so their int64 sum, difference or product cannot overflow.
  // Beyond Long, as with 65536 * 65536, the result becomes a Double.
  return Variant(static_cast<double>(value));
}

// Currency arithmetic on the scaled values; a product rounds half to even to four decimals.
Variant CurrencyResult(ArithOp op, Currency a, Currency b) {
  int64_t result = 0;
  bool overflow = false;
  switch (op) {
    case ArithOp::kAdd:
      overflow = __builtin_add_overflow(a.scaled, b.scaled, &result);
      break;
    case ArithOp::kSubtract:
      overflow = __builtin_sub_overflow(a.scaled, b.scaled, &result);
      break;
    case ArithOp::kMultiply: {
      // The product of two scaled values carries a factor of 10^8, so it is formed in 128 bits and
      // divided by 10000. Division truncates toward zero, and twice is double the absolute
      // remainder. For 1.5 × 0.0001 (15000 × 1) the quotient is 1 with rest 5000; twice is 10000
      // and the quotient is odd, so the result rounds to 2. For 2.5 × 0.0001 it stays 2, and -1.5
      // × 0.0001 gives -2.
      const __int128 product = static_cast<__int128>(a.scaled) * b.scaled;
      __int128 quotient = product / 10000;
      const __int128 rest = product % 10000;
      const __int128 twice = rest < 0 ? -2 * rest : 2 * rest;
      if (twice > 10000 || (twice == 10000 && quotient % 2 != 0)) quotient += product < 0 ? -1 : 1;
      // The range is checked on the 128-bit value before narrowing.
      overflow = quotient > std::numeric_limits<int64_t>::max() ||
                 quotient < std::numeric_limits<int64_t>::min();
      result = static_cast<int64_t>(quotient);
      break;
    }
  }
  if (overflow) Raise(kErrOverflow);
  return Variant(Currency{result});
}

Variant Arithmetic(const Variant& a, const Variant& b, ArithOp op) {
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  const Operand x = ToOperand(a);
  const Operand y = ToOperand(b);
  const VarType type = ResultType(x.type, y.type, op);
  switch (type) {
    case vbByte:
    case vbInteger:
    case vbLong: {
      const int64_t result = op == ArithOp::kAdd        ? x.whole + y.whole
                             : op == ArithOp::kSubtract ? x.whole - y.whole
                                                        : x.whole * y.whole;
      return FitWhole(result, type);
    }
    case vbSingle: {
      // The Single result is computed in float. If that overflows, it is redone in double and
      // returned as a Double, so only a result beyond Double raises overflow.
      const float result = static_cast<float>(
          Apply(op, static_cast<float>(AsDouble(x)), static_cast<float>(AsDouble(y))));
      if (std::isfinite(result)) return Variant(result);
      return CheckedDouble(Apply(op, AsDouble(x), AsDouble(y)));
    }
    case vbCurrency:
      // Currency times a whole number: the whole number becomes Currency first.
      return CurrencyResult(op, AsCurrency(x), AsCurrency(y));
    case vbDate: {
      // A Date plus or minus a number shifts the serial.
      const double serial = Apply(op, AsDouble(x), AsDouble(y));
      if (!std::isfinite(serial)) Raise(kErrOverflow);
      return Variant(VbDate{serial});
    }
    default:
      // Double lands here, and so do the Date cases that ResultType turned into Double, computed
      // on the serials.
      return CheckedDouble(Apply(op, AsDouble(x), AsDouble(y)));
  }
}

bool IsSingleOrNarrower(VarType t) { return t == vbSingle || t == vbByte || t == vbInteger; }

}  // namespace

Variant operator+(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  // Two strings concatenate without being parsed. A string beside a number goes on to Arithmetic,
  // where "3" + 1 gives Double 4.
  if (a.IsString() && b.IsString()) return Variant(a.StringValue() + b.StringValue());
  // Empty beside a string leaves the string as it is.
  if (a.IsString() && b.IsEmpty()) return a;
  if (b.IsString() && a.IsEmpty()) return b;
  return Arithmetic(a, b, ArithOp::kAdd);
}

Variant operator-(const Variant& a, const Variant& b) {
  return Arithmetic(a, b, ArithOp::kSubtract);
}

Variant operator*(const Variant& a, const Variant& b) {
  return Arithmetic(a, b, ArithOp::kMultiply);
}

Variant operator/(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  const Operand x = ToOperand(a);
  const Operand y = ToOperand(b);
  const double dividend = AsDouble(x);
  const double divisor = AsDouble(y);
  if (divisor == 0) Raise(dividend == 0 ? kErrOverflow : kErrDivisionByZero);
  // A Single divided by a Single (or a narrower whole number) stays Single.
  if ((x.type == vbSingle || y.type == vbSingle) && IsSingleOrNarrower(x.type) &&
      IsSingleOrNarrower(y.type)) {
    // Long / Single fails the narrowness test and gives a Double. A Single quotient that overflows
    // falls through to the Double division.
    const float result = static_cast<float>(dividend) / static_cast<float>(divisor);
    if (std::isfinite(result)) return Variant(result);
  }
  return CheckedDouble(dividend / divisor);
}

Variant operator-(const Variant& a) {
  if (a.IsNull()) return a;
  const Operand x = ToOperand(a);
  switch (x.type) {
    case vbByte:  // a negated Byte is an Integer
    case vbInteger:
    case vbLong:
      // Integer -32768 negates to 32768 and widens to Long, and the smallest Long negates to a
      // Double.
      return FitWhole(-x.whole, x.type == vbByte ? vbInteger : x.type);
    case vbSingle:
      return Variant(-static_cast<float>(x.real));
    case vbCurrency:
      // The smallest scaled value has no positive counterpart in int64.
      if (x.money.scaled == std::numeric_limits<int64_t>::min()) Raise(kErrOverflow);
      return Variant(Currency{-x.money.scaled});
    case vbDate:
      return Variant(VbDate{-x.real});
    default:
      return Variant(-x.real);
  }
}

Variant Concat(const Variant& a, const Variant& b) {
  // Only Null & Null is Null. A single Null reads as "", so Null & "a" is "a".
  if (a.IsNull() && b.IsNull()) return Variant::Null();
  const auto text = [](const Variant& v) { return v.IsNull() ? std::string() : CStr(v); };
  return Variant(text(a) + text(b));
}

namespace {

// Pairs of Currency and pairs of whole numbers compare exactly as integers. Any other mix,
// Currency against Long included, compares as doubles, with a Date compared by its serial.
int CompareNumbers(const Variant& a, const Variant& b) {
  const Operand x = ToOperand(a);
  const Operand y = ToOperand(b);
  if (x.type == vbCurrency && y.type == vbCurrency) {
    return x.money.scaled < y.money.scaled ? -1 : x.money.scaled > y.money.scaled ? 1 : 0;
  }
  if (IsWholeType(x.type) && IsWholeType(y.type)) {
    return x.whole < y.whole ? -1 : x.whole > y.whole ? 1 : 0;
  }
  const double dx = AsDouble(x);
  const double dy = AsDouble(y);
  return dx < dy ? -1 : dx > dy ? 1 : 0;
}

// A number against a string: the string read as a number. Beside a Date it is read as a
// date first ("15.08.2021" would also pass as a number with group separators).
int CompareNumberWithText(const Variant& number, const std::string& text) {
  VbDate date;
  if (number.Type() == vbDate && ParseDateText(text, date)) {
    return CompareNumbers(number, Variant(date));
  }
  double value = 0;
  if (!ParseNumberText(text, CurrentCulture(), value)) Raise(kErrTypeMismatch);
  return CompareNumbers(number, Variant(value));
}

// -1, 0 or 1 by VB's rules; both operands are not Null.
int CompareValues(const Variant& a, const Variant& b) {
  if (a.IsString() || b.IsString()) {
    // Two strings compare binary, and Empty beside a string counts as the empty string.
    if (a.IsString() && b.IsString()) return StrComp(a.StringValue(), b.StringValue());
    if (a.IsEmpty()) return StrComp("", b.StringValue());
    if (b.IsEmpty()) return StrComp(a.StringValue(), "");
    // CompareNumberWithText answers from the number's side, so with the text on the left the sign
    // flips: "10" against Long 9 gives -(-1) = 1.
    if (a.IsString()) return -CompareNumberWithText(b, a.StringValue());
    return CompareNumberWithText(a, b.StringValue());
  }
  return CompareNumbers(a, b);
}

template <typename Test>
Variant Comparison(const Variant& a, const Variant& b, Test test) {
  // Null is filtered out here, so CompareValues and ToOperand never see it.
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  return Variant(test(CompareValues(a, b)));
}

}  // namespace

Variant Equal(const Variant& a, const Variant& b) {
  // Each operator passes the -1/0/1 of CompareValues through its own test and returns the answer
  // as a Boolean Variant.
  return Comparison(a, b, [](int c) { return c == 0; });
}
Variant NotEqual(const Variant& a, const Variant& b) {
  return Comparison(a, b, [](int c) { return c != 0; });
}
Variant Less(const Variant& a, const Variant& b) {
  return Comparison(a, b, [](int c) { return c < 0; });
}
Variant LessOrEqual(const Variant& a, const Variant& b) {
  return Comparison(a, b, [](int c) { return c <= 0; });
}
Variant Greater(const Variant& a, const Variant& b) {
  return Comparison(a, b, [](int c) { return c > 0; });
}
Variant GreaterOrEqual(const Variant& a, const Variant& b) {
  return Comparison(a, b, [](int c) { return c >= 0; });
}

bool IsTrue(const Variant& condition) {
  // Null and Empty are answered before CBool, so they never reach its conversion.
  if (condition.IsNull() || condition.IsEmpty()) return false;
  return CBool(condition);
}

}  // namespace platform::vb
