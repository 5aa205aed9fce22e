#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "orvomaster/virtualmeters/formula_program.h"

// The formula evaluator of the consumption lists, with the three members the computation uses
// of a script control: Reset, AddCode and Eval. It runs no script: AddCode takes only the
// assignment of a number to a name, Eval only the formulas formula_parser.h reads. Each
// formula is compiled once and kept.
namespace orvo {

class ScriptControl {
 public:
  // Forgets every value that AddCode assigned; compiled formulas stay.
  void Reset();

  // Runs "name=number" (blanks allowed around both, a sign before the number), for example
  // "Z2=1234.5" or "z3=-1E-05"; names are read without regard to letter case. Any other
  // statement raises platform::vb::VbError 1002 naming it.
  void AddCode(std::string_view anweisung);

  // The value of `formel` with the assigned values; a reference never assigned counts 0.
  // A formula that does not compile raises VbError 1002 with the parser's text; run-time
  // errors (division by zero, overflow, an argument outside a function's domain) raise theirs.
  double Eval(std::string_view formel);

  // The compiled form of `formel`, kept for later calls; nullptr with `fehler` set when it
  // does not compile. The pointer stays valid until a later call compiles another formula.
  const FormelProgramm* Programm(std::string_view formel, std::string& fehler);

 private:
  struct Uebersetzung {
    bool gueltig = false;
    FormelProgramm programm;
    std::string fehler;
  };

  std::unordered_map<std::string, Uebersetzung> formeln_;
  std::unordered_map<std::string, double> werte_;  // names in capitals
};

}  // namespace orvo
