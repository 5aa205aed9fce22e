/*
 * Implements VB's whole-number operators and rounding helpers. Operands are rounded with
 * nearbyint, which rounds half to even under the default rounding mode. They are then
 * range-checked against a Long and divided in 64 bits, so an out-of-range quotient is caught
 * before it is narrowed. The Variant forms read their operands through CDbl, pass Null through,
 * and pick an Integer or a Long result.
 */
#include "platform/vb/arithmetic.h"

#include <cmath>
#include <cstdio>

#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace platform::vb {
namespace {

// The whole-number operand of `\` and Mod.
int64_t WholeOperand(double value) {
  const double rounded = std::nearbyint(value);
  // The negated test also sends NaN to the overflow. For example, 2147483647.4 rounds to
  // 2147483647 and passes, while 2147483648.0 raises.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) Raise(kErrOverflow);
  return static_cast<int64_t>(rounded);
}

int64_t Divisor(double value) {
  const int64_t divisor = WholeOperand(value);
  // Checked after rounding, so a divisor of 0.4 rounds to 0 and raises error 11.
  if (divisor == 0) Raise(kErrDivisionByZero);
  return divisor;
}

// -2147483648 \ -1 leaves the range of a Long.
int32_t CheckedLong(int64_t value) {
  if (value < -2147483648LL || value > 2147483647LL) Raise(kErrOverflow);
  return static_cast<int32_t>(value);
}

bool IsIntegerSized(const Variant& v) {
  const VarType t = v.Type();
  return t == vbByte || t == vbInteger || t == vbBoolean || t == vbEmpty;
}

// An Integer when both operands were Integer-sized and the value fits, else a Long.
Variant WholeResult(int32_t value, const Variant& a, const Variant& b) {
  if (IsIntegerSized(a) && IsIntegerSized(b) && value >= -32768 && value <= 32767) {
    return Variant::Integer(static_cast<int16_t>(value));
  }
  return Variant::Long(value);
}

}  // namespace

int32_t IntDiv(double a, double b) {
  const int64_t dividend = WholeOperand(a);
  return CheckedLong(dividend / Divisor(b));
}

int32_t Mod(double a, double b) {
  const int64_t dividend = WholeOperand(a);
  return CheckedLong(dividend % Divisor(b));
}

Variant IntDiv(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  return WholeResult(IntDiv(CDbl(a), CDbl(b)), a, b);
}

Variant Mod(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  return WholeResult(Mod(CDbl(a), CDbl(b)), a, b);
}

double Round(double value, int digits) {
  if (digits < 0) Raise(kErrInvalidCall);
  if (digits == 0) return std::nearbyint(value);
  const double scale = std::pow(10.0, digits);
  const double scaled = value * scale;
  // When value * scale leaves the double range, the value is returned unchanged: Round(1e300, 5) =
  // 1e300.
  if (!std::isfinite(scaled)) return value;
  // 0.125 * 100 = 12.5 exactly, which rounds to the even 12, giving 0.12.
  return std::nearbyint(scaled) / scale;
}

double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }
double Abs(double value) { return std::fabs(value); }
int Sgn(double value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

std::string Hex(const Variant& value) {
  char buffer[16];
  const VarType t = value.Type();
  // Integer-sized types are cut to 16 bits, so Integer -1 gives "FFFF". All others pass through
  // CLng and 32 bits, so -1.0 gives "FFFFFFFF", and a value beyond a Long raises overflow in CLng.
  if (t == vbByte || t == vbInteger || t == vbBoolean || t == vbEmpty) {
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<uint16_t>(CInt(value)));
  } else {
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<uint32_t>(CLng(value)));
  }
  return buffer;
}

}  // namespace platform::vb
