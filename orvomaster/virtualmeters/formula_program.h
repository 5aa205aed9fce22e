#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A compiled virtual-meter formula: the steps of a stack machine in postfix order, with the
// meter references it names. Plain data; formula_parser.h makes it, FormelAuswerten runs it.
namespace orvo {

// What one step does. Zahl pushes a number, Variable the value of a reference; the operators
// take their operands from the stack and push the result.
enum class FormelOp : uint8_t {
  Zahl,
  Variable,
  Negativ,
  Plus,
  Minus,
  Mal,
  Durch,
  GanzDurch,  // "\"
  Mod,
  Hoch,
  Gleich,
  Ungleich,
  Kleiner,
  Groesser,
  KleinerGleich,
  GroesserGleich,
  Not,
  And,
  Or,
  Abs,
  Int,
  Fix,
  Sgn,
  Round,
  RoundStellen,  // Round with a second argument
  Sqr,
  Exp,
  Log,
  Atn,
  Sin,
  Cos,
  Tan,
  CDbl,
  CLng,
  CInt,
};

struct FormelSchritt {
  FormelOp op = FormelOp::Zahl;
  double zahl = 0;        // the number of a Zahl step
  int32_t variable = -1;  // index into FormelProgramm::variablen of a Variable step
};

struct FormelProgramm {
  std::vector<FormelSchritt> schritte;
  // The references the formula names, in capitals as written ("Z1", "Z01", "Z10"), each once.
  std::vector<std::string> variablen;
  int32_t stapelTiefe = 0;  // the deepest stack the steps need
};

// True for the steps that take two operands from the stack.
bool FormelOpZweistellig(FormelOp op);

// Runs the program with werte[i] as the value of variablen[i] (the caller gives one value per
// reference). Division by zero, overflow (also a result that is no finite number), an argument
// outside a function's domain and a whole number out of range raise platform::vb::VbError with
// the run time's number and text.
double FormelAuswerten(const FormelProgramm& programm, const std::vector<double>& werte);

}  // namespace orvo
