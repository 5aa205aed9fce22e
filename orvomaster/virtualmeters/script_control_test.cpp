/*
 * Tests ScriptControl against values, error numbers and error texts. The fixture assigns Z1, Z2
 * and Z10, one in lower case with blanks. One test checks evaluated values from a table. Others
 * check run-time error numbers, the compile errors that Programm reports and Eval raises, a very
 * long formula joined by "x", and which statements AddCode accepts.
 */
#include "orvomaster/virtualmeters/script_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/vb/error.h"

namespace orvo {
namespace {

// Z1 = 3, Z2 = 4, Z10 = 10; Z01 and Z7 are never assigned.
class ScriptControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sc_.AddCode("Z1=3");
    // Lower case and blanks still store Z2, as "z1+Z1" = 6 below relies on.
    sc_.AddCode(" z2 = 4 ");
    sc_.AddCode("Z10=10");
  }
  ScriptControl sc_;
};

// Values by the script language's reference: precedence, \ and Mod, comparisons, the logical
// operators, each function, the references and the portal's signs.
TEST_F(ScriptControlTest, EvaluatesTheFormulaLanguage) {
  struct Fall {
    const char* formel;
    double wert;
  };
  // pi for the "Atn(1)*4" case.
  const double pi = std::acos(-1.0);
  const Fall faelle[] = {
      {"2+3*4", 14},         {"10-4-3", 3},       {"-2^2", -4},
      {"2^3^2", 64},         {"2^-1", 0.5},       {"-Z1+ +Z2", 1},
      {"(2+3)*4", 20},       {"7/2", 3.5},        {"7\\2", 3},
      {"-7\\2", -3},         {"7.5\\2", 4},       {"6.5\\2", 3},
      {"7 Mod 3", 1},        {"-7 mod 3", -1},    {"10.5 Mod 4", 2},
      {"2*3 Mod 4", 2},      {"7 Mod 4 \\ 2", 1}, {"8/4\\2", 1},
      {"1+7 Mod 4", 4},      {"1<2", -1},         {"1=2", 0},
      {"2<>2", 0},           {"1+1=2", -1},       {"3>=3", -1},
      {"3<=2", 0},           {"3>2", -1},         {"Not 0", -1},
      {"Not 1", -2},         {"Not 1=1", 0},      {"6 And 3", 2},
      {"6 Or 3", 7},         {"1=1 And 2=2", -1}, {"Not 0 And 0", 0},
      {"1 Or 2 And 0", 1},   {"(Z1>0)*Z2", -4},   {"Abs(-2.5)", 2.5},
      {"Int(-1.5)", -2},     {"Fix(-1.5)", -1},   {"Sgn(-3)", -1},
      {"Round(2.5)", 2},     {"Round(3.5)", 4},   {"Round(1.2345, 2)", 1.23},
      {"Sqr(16)", 4},        {"Exp(0)", 1},       {"Log(1)", 0},
      {"Atn(1)*4", pi},      {"Sin(0)", 0},       {"Cos(0)", 1},
      {"Tan(0)", 0},         {"CDbl(1.5)", 1.5},  {"CLng(2.5)", 2},
      {"cint(3.5)", 4},      {"CInt(-2.5)", -2},  {"Z10+Z01", 10},
      {"z1+Z1", 6},          {"Z7+1", 1},         {"1E-05*100000", 1},
      {"2.5e+2", 250},       {".5+1", 1.5},       {"Z1xZ2", 12},
      {"Z2\xC3\xB7Z1*3", 4}, {"2xExp(0)", 2},     {"Exp(0)xZ1", 3},
      {"Z1 x Z2", 12},       {"ABS(-Z1)xZ2", 12},
  };
  for (const Fall& f : faelle) {
    // The near-equality check lets the computed Atn(1)*4 match pi.
    EXPECT_DOUBLE_EQ(sc_.Eval(f.formel), f.wert) << f.formel;
  }
}

// Run-time errors of a slot carry the run time's numbers.
TEST_F(ScriptControlTest, RunTimeErrorsRaiseTheirNumbers) {
  struct Fall {
    const char* formel;
    int32_t nummer;
  };
  // Z3 = 0 lets "Z1/Z3" give 11 while "0/0" gives 6.
  sc_.AddCode("Z3=0");
  const Fall faelle[] = {
      {"Sqr(-1)", 5},  {"CInt(40000)", 6}, {"CLng(3E9)", 6},    {"Z1/Z3", 11},    {"0/0", 6},
      {"5\\0", 11},    {"5 Mod 0.4", 11},  {"Log(0)", 5},       {"Exp(1000)", 6}, {"(-8)^0.5", 5},
      {"1E308*10", 6}, {"Not 3E9", 6},     {"Round(1, -1)", 5},
  };
  for (const Fall& f : faelle) {
    // Eval returning without an error records a failure; an exception of another type escapes and
    // fails the test.
    try {
      sc_.Eval(f.formel);
      ADD_FAILURE() << f.formel << " raised nothing";
    } catch (const platform::vb::VbError& e) {
      EXPECT_EQ(e.Number(), f.nummer) << f.formel;
    }
  }
}

// Only formulas compile; the error names the unknown word or character, or where the syntax
// fails.
TEST_F(ScriptControlTest, RefusesWhatIsNoFormula) {
  struct Fall {
    const char* formel;
    const char* fehler;
  };
  // Positions are 1-based and may point one past the end: "Z1+" fails at 4.
  const Fall faelle[] = {
      {"", "Leere Formel"},
      {"   ", "Leere Formel"},
      {"CreateObject(\"WScript.Shell\")", "Unbekanntes Wort \"CreateObject\""},
      {"\"abc\"", "Unbekanntes Zeichen \"\"\" an Stelle 1"},
      {"Z1+Z2 : Z3", "Unbekanntes Zeichen \":\" an Stelle 7"},
      {"Max(Z1, Z2)", "Unbekanntes Wort \"Max\""},
      {"x+1", "Unbekanntes Wort \"x\""},
      {"Z1 & Z2", "Unbekanntes Zeichen \"&\" an Stelle 4"},
      {"Z1+", "Syntaxfehler an Stelle 4"},
      {"Z1 Z2", "Syntaxfehler an Stelle 4"},
      {"(Z1", "Syntaxfehler an Stelle 4"},
      {"Z1)", "Syntaxfehler an Stelle 3"},
      {"Exp 1", "Syntaxfehler an Stelle 5"},
      {"1 Mod", "Syntaxfehler an Stelle 6"},
      {"Abs(1, 2)", "Falsche Anzahl von Argumenten für ABS an Stelle 1"},
      {"1E999", "Zahl zu groß an Stelle 1"},
  };
  for (const Fall& f : faelle) {
    std::string fehler;
    // Programm and Eval must report the same text; the Eval call takes the cached failure.
    EXPECT_EQ(sc_.Programm(f.formel, fehler), nullptr) << f.formel;
    EXPECT_EQ(fehler, f.fehler) << f.formel;
    try {
      sc_.Eval(f.formel);
      ADD_FAILURE() << f.formel;
    } catch (const platform::vb::VbError& e) {
      EXPECT_EQ(e.Number(), 1002);
      EXPECT_EQ(e.Description(), f.fehler);
    }
  }
  std::string fehler;
  // 150 levels of parentheses are refused with their own text.
  EXPECT_EQ(sc_.Programm(std::string(150, '(') + "1" + std::string(150, ')'), fehler), nullptr);
  EXPECT_EQ(fehler, "Formel zu tief geschachtelt");
}

// A long formula joined by the portal's "x" reads whole, every "x" a multiplication (its speed
// is measured by formula_read_benchmark).
TEST_F(ScriptControlTest, ALongFormulaJoinedByXReadsWhole) {
  std::string formel = "Z1";
  // 100000 "x" joins give 100001 operands.
  for (int i = 0; i < 100000; ++i) formel += "xZ2";
  std::string fehler;
  const FormelProgramm* programm = sc_.Programm(formel, fehler);
  ASSERT_NE(programm, nullptr) << fehler;
  EXPECT_EQ(programm->variablen, (std::vector<std::string>{"Z1", "Z2"}));
  // 100001 operands plus 100000 multiplications make 200001 steps; the variables list holds each
  // name once.
  EXPECT_EQ(programm->schritte.size(), 200001u);
}

TEST_F(ScriptControlTest, AddCodeTakesOnlyTheAssignmentOfANumber) {
  sc_.AddCode("Z4=-0.25");
  sc_.AddCode("Z5 = 1E-05");
  EXPECT_DOUBLE_EQ(sc_.Eval("Z4"), -0.25);
  EXPECT_DOUBLE_EQ(sc_.Eval("Z5"), 1e-05);
  for (const char* anweisung :
       {"Z1=Z2", "Z1=1:Z2=2", "MsgBox 1", "Z1=", "=1", "1Z=2", "Z1=1,5", "Z1=--1", "Z1=\"1\""}) {
    EXPECT_THROW(sc_.AddCode(anweisung), platform::vb::VbError) << anweisung;
  }
  EXPECT_DOUBLE_EQ(sc_.Eval("Z1"), 3);  // a refused statement changes nothing
  // After Reset, Z1 and Z2 each count 0.
  sc_.Reset();
  EXPECT_DOUBLE_EQ(sc_.Eval("Z1+Z2"), 0);
}

}  // namespace
}  // namespace orvo
