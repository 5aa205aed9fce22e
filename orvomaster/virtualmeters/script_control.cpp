/*
 * Evaluates consumption-list formulas without running any script. AddCode checks a "name=number"
 * statement and stores the number under the upper-cased name. Programm compiles each distinct
 * formula text once through FormelUebersetzen and caches the outcome, failures included. Eval
 * takes the cached program, fills its variables from the stored values, with 0 for unassigned
 * names, and runs FormelAuswerten. Reset clears only the values, so compiled formulas carry over
 * between rows.
 */
#include "orvomaster/virtualmeters/script_control.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "orvomaster/virtualmeters/formula_parser.h"
#include "platform/vb/error.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

constexpr int32_t kErrSyntax = 1002;
// More different formulas than any list holds: the kept ones are dropped and compiled anew.
constexpr size_t kMaxFormeln = 4096;

// Only spaces and tabs are trimmed.
std::string_view Getrimmt(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A letter first, then letters, digits or underscores: "Z_1" passes, "1Z" does not.
bool IstName(std::string_view name) {
  if (name.empty() || std::isalpha(static_cast<unsigned char>(name[0])) == 0) return false;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
  }
  return true;
}

// A number as the parser reads one, with an optional sign in front.
bool IstZahl(std::string_view text, double& zahl) {
  bool negativ = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negativ = text[0] == '-';
    // Blanks may follow the sign, so "- 5" reads as -5.
    text = Getrimmt(text.substr(1));
  }
  // Rejects a second sign: "--1" is refused.
  if (text.empty() || text[0] == '+' || text[0] == '-') return false;
  // Requiring a digit or dot first keeps from_chars from taking words such as "inf" or "nan".
  if (std::isdigit(static_cast<unsigned char>(text[0])) == 0 && text[0] != '.') return false;
  const auto [ende, ec] = std::from_chars(text.data(), text.data() + text.size(), zahl);
  // The whole text must be consumed: "1,5" stops at the comma and is refused.
  if (ec != std::errc() || ende != text.data() + text.size() || !std::isfinite(zahl)) return false;
  if (negativ) zahl = -zahl;
  return true;
}

// Upper-casing makes names case-blind: "z2" is stored and looked up as "Z2".
std::string Gross(std::string_view text) {
  std::string gross(text);
  for (char& c : gross) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return gross;
}

}  // namespace

void ScriptControl::Reset() { werte_.clear(); }

void ScriptControl::AddCode(std::string_view anweisung) {
  const size_t gleich = anweisung.find('=');
  double zahl = 0;
  if (gleich == std::string_view::npos) {
    vb::Raise(kErrSyntax, "Keine Zuweisung: " + std::string(anweisung));
  }
  const std::string_view name = Getrimmt(anweisung.substr(0, gleich));
  // Both checks come before the store, so a refused statement leaves every value as it was.
  if (!IstName(name) || !IstZahl(Getrimmt(anweisung.substr(gleich + 1)), zahl)) {
    vb::Raise(kErrSyntax, "Keine Zuweisung einer Zahl: " + std::string(anweisung));
  }
  werte_[Gross(name)] = zahl;
}

const FormelProgramm* ScriptControl::Programm(std::string_view formel, std::string& fehler) {
  // The key is the exact text: "Z1+Z2" and "Z1 + Z2" are compiled and kept separately.
  auto it = formeln_.find(std::string(formel));
  if (it == formeln_.end()) {
    // Clearing invalidates every pointer returned earlier.
    if (formeln_.size() >= kMaxFormeln) formeln_.clear();
    Uebersetzung neu;
    // A failed compile is kept too, with its text, so a bad formula is not parsed again on each
    // row.
    neu.gueltig = FormelUebersetzen(formel, neu.programm, neu.fehler);
    it = formeln_.emplace(std::string(formel), std::move(neu)).first;
  }
  if (!it->second.gueltig) {
    fehler = it->second.fehler;
    return nullptr;
  }
  // Points into a map node; it stays valid when other entries are added, but not after the clear
  // above.
  return &it->second.programm;
}

double ScriptControl::Eval(std::string_view formel) {
  std::string fehler;
  const FormelProgramm* programm = Programm(formel, fehler);
  // Raising here comes before any use of the null program.
  if (programm == nullptr) vb::Raise(kErrSyntax, fehler);
  std::vector<double> werte;
  werte.reserve(programm->variablen.size());
  // One value per program variable, in the program's order.
  for (const std::string& name : programm->variablen) {
    const auto it = werte_.find(name);
    werte.push_back(it == werte_.end() ? 0.0 : it->second);
  }
  return FormelAuswerten(*programm, werte);
}

}  // namespace orvo
