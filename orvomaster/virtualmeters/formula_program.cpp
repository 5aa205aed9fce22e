/*
 * Runs a compiled formula as a stack machine with the script run time's arithmetic. Numbers and
 * references push an entry, a sign, Not or one-operand function replaces the top, and a
 * two-operand step folds the top two into one. Non-finite results, divisions by zero and arguments
 * outside a function's domain raise script errors through vb::Raise. Truth values are -1 and 0,
 * and And, Or and Not work bitwise on 32-bit whole numbers.
 */
#include "orvomaster/virtualmeters/formula_program.h"

#include <array>
#include <cmath>

#include "platform/vb/arithmetic.h"
#include "platform/vb/error.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// A result that is no finite number overflows, as the script run time reported it.
double Endlich(double wert) {
  if (!std::isfinite(wert)) vb::Raise(vb::kErrOverflow);
  return wert;
}

// The whole number of a value, rounded half to even, within min .. max (else overflow).
int64_t Ganz(double wert, double min, double max) {
  const double gerundet = std::nearbyint(wert);
  // The negated test also catches NaN, which fails both comparisons. For example, CInt(32767.5)
  // rounds to 32768 and overflows.
  if (!(gerundet >= min && gerundet <= max)) vb::Raise(vb::kErrOverflow);
  return static_cast<int64_t>(gerundet);
}

int32_t Long(double wert) { return static_cast<int32_t>(Ganz(wert, -2147483648.0, 2147483647.0)); }

// True is -1 with all bits set, so the bitwise And, Or and Not also serve as logical ones: Not -1
// is 0.
double Wahr(bool bedingung) { return bedingung ? -1.0 : 0.0; }

double Geteilt(double a, double b) {
  // 0/0 raises overflow, and any other division by zero raises division by zero.
  if (b == 0) vb::Raise(a == 0 ? vb::kErrOverflow : vb::kErrDivisionByZero);
  return Endlich(a / b);
}

double Potenz(double a, double b) {
  const double wert = std::pow(a, b);
  // A NaN power such as (-8)^0.5 is an invalid call, while an infinite one such as 0^-1 overflows.
  if (std::isnan(wert)) vb::Raise(vb::kErrInvalidCall);
  return Endlich(wert);
}

// The one-argument functions.
double Funktion(FormelOp op, double x) {
  switch (op) {
    case FormelOp::Abs:
      return vb::Abs(x);
    case FormelOp::Int:
      return vb::Int(x);
    case FormelOp::Fix:
      return vb::Fix(x);
    case FormelOp::Sgn:
      return vb::Sgn(x);
    case FormelOp::Round:
      return vb::Round(x);
    case FormelOp::Sqr:
      if (x < 0) vb::Raise(vb::kErrInvalidCall);
      return std::sqrt(x);
    case FormelOp::Exp:
      return Endlich(std::exp(x));
    case FormelOp::Log:
      if (x <= 0) vb::Raise(vb::kErrInvalidCall);
      return std::log(x);
    case FormelOp::Atn:
      return std::atan(x);
    case FormelOp::Sin:
      return std::sin(x);
    case FormelOp::Cos:
      return std::cos(x);
    case FormelOp::Tan:
      return Endlich(std::tan(x));
    case FormelOp::CDbl:
      return x;
    case FormelOp::CLng:
      return Long(x);
    case FormelOp::CInt:
      return static_cast<double>(Ganz(x, -32768.0, 32767.0));
    default:
      vb::Raise(vb::kErrInvalidCall);
  }
}

// The operators and functions of two operands.
double Zweistellig(FormelOp op, double a, double b) {
  switch (op) {
    case FormelOp::Plus:
      return Endlich(a + b);
    case FormelOp::Minus:
      return Endlich(a - b);
    case FormelOp::Mal:
      return Endlich(a * b);
    case FormelOp::Durch:
      return Geteilt(a, b);
    case FormelOp::GanzDurch:
      return vb::IntDiv(a, b);
    case FormelOp::Mod:
      return vb::Mod(a, b);
    case FormelOp::Hoch:
      return Potenz(a, b);
    case FormelOp::Gleich:
      return Wahr(a == b);
    case FormelOp::Ungleich:
      return Wahr(a != b);
    case FormelOp::Kleiner:
      return Wahr(a < b);
    case FormelOp::Groesser:
      return Wahr(a > b);
    case FormelOp::KleinerGleich:
      return Wahr(a <= b);
    case FormelOp::GroesserGleich:
      return Wahr(a >= b);
    case FormelOp::And:
      // Both operands must fit in 32 bits, else the call overflows: 6 And 3 is 2, and 6 Or 3 is 7.
      return Long(a) & Long(b);
    case FormelOp::Or:
      return Long(a) | Long(b);
    case FormelOp::RoundStellen: {
      // Round's second argument, the digit count, is itself rounded to a whole number, and a
      // negative count is an invalid call.
      const int32_t stellen = Long(b);
      if (stellen < 0) vb::Raise(vb::kErrInvalidCall);
      return vb::Round(a, stellen);
    }
    default:
      vb::Raise(vb::kErrInvalidCall);
  }
}

}  // namespace

// Decides which steps take two operands. The parser relies on it to track stack depth, and
// Ausfuehren relies on it to fold the top two entries.
bool FormelOpZweistellig(FormelOp op) {
  switch (op) {
    case FormelOp::Plus:
    case FormelOp::Minus:
    case FormelOp::Mal:
    case FormelOp::Durch:
    case FormelOp::GanzDurch:
    case FormelOp::Mod:
    case FormelOp::Hoch:
    case FormelOp::Gleich:
    case FormelOp::Ungleich:
    case FormelOp::Kleiner:
    case FormelOp::Groesser:
    case FormelOp::KleinerGleich:
    case FormelOp::GroesserGleich:
    case FormelOp::And:
    case FormelOp::Or:
    case FormelOp::RoundStellen:
      return true;
    default:
      return false;
  }
}

namespace {

// The steps on a stack of `stapel` entries (at least the program's depth).
double Ausfuehren(const FormelProgramm& programm, const std::vector<double>& werte,
                  double* stapel) {
  int32_t oben = 0;  // entries on the stack
  for (const FormelSchritt& s : programm.schritte) {
    switch (s.op) {
      case FormelOp::Zahl:
        stapel[oben++] = s.zahl;
        break;
      case FormelOp::Variable:
        stapel[oben++] = werte[static_cast<size_t>(s.variable)];
        break;
      case FormelOp::Negativ:
        stapel[oben - 1] = -stapel[oben - 1];
        break;
      case FormelOp::Not:
        stapel[oben - 1] = ~Long(stapel[oben - 1]);
        break;
      default:
        if (FormelOpZweistellig(s.op)) {
          // The left operand lies below the right one: for "8-3" the stack holds 8 then 3, and
          // Minus leaves 5.
          stapel[oben - 2] = Zweistellig(s.op, stapel[oben - 2], stapel[oben - 1]);
          --oben;
        } else {
          stapel[oben - 1] = Funktion(s.op, stapel[oben - 1]);
        }
    }
  }
  // After a complete formula one entry remains, the result. Endlich also catches a non-finite
  // value passed straight through from werte.
  return Endlich(stapel[0]);
}

}  // namespace

double FormelAuswerten(const FormelProgramm& programm, const std::vector<double>& werte) {
  // An empty program, as left by a failed compile, raises an invalid call.
  if (programm.schritte.empty()) vb::Raise(vb::kErrInvalidCall);
  constexpr int32_t kKlein = 32;
  // Programs reaching at most 32 entries run on a fixed array, and deeper ones get a vector of
  // exactly their depth.
  if (programm.stapelTiefe <= kKlein) {
    std::array<double, kKlein> stapel;
    return Ausfuehren(programm, werte, stapel.data());
  }
  std::vector<double> stapel(static_cast<size_t>(programm.stapelTiefe));
  return Ausfuehren(programm, werte, stapel.data());
}

}  // namespace orvo
