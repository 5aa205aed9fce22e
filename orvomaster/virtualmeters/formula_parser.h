#pragma once

#include <string>
#include <string_view>

#include "orvomaster/virtualmeters/formula_program.h"

// The parser of virtual-meter formulas: the arithmetic subset of the script language that the
// stored formulas use, compiled into a FormelProgramm. It reads
//  - numbers: digits with an optional "." fraction and an optional exponent "E", sign, digits;
//  - meter references "Z" and digits in either letter case ("z1" is "Z1"; "Z01" is another
//    reference than "Z1");
//  - parentheses; ^; unary - and +; *, /, \, Mod; +, -; = <> < > <= >=; Not; And; Or, with the
//    script language's precedence in this order (so -2^2 is -4);
//  - the functions Abs, Int, Fix, Sgn, Round (one or two arguments), Sqr, Exp, Log, Atn, Sin,
//    Cos, Tan, CDbl, CLng, CInt (names in any letter case, always read whole);
//  - "x" and "÷" between two operands as * and /, the portal's way of writing them.
// Anything else (another word, a string, a second statement) is refused.
namespace orvo {

// Compiles `text`. True when it is a formula; otherwise `fehler` names the cause in German
// (the unknown word or character, or the position of a syntax error, counted from 1).
bool FormelUebersetzen(std::string_view text, FormelProgramm& programm, std::string& fehler);

}  // namespace orvo
