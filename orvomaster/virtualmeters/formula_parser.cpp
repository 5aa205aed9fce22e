/*
 * Compiles formula text in two passes. Zerleger splits the text into tokens, each with its
 * position counted from 1, and closes them with an Ende token. Uebersetzer walks the tokens by
 * recursive descent and appends postfix steps to the FormelProgramm. While doing so it tracks the
 * highest stack the steps reach and the references in order of first use. FormelUebersetzen clears
 * the program first and again when translating fails, so a refused formula leaves an empty program
 * and a German message in fehler.
 */
#include "orvomaster/virtualmeters/formula_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace orvo {

namespace {

enum class Art : uint8_t { Zahl, Bezug, Wort, Zeichen, Ende };

struct Token {
  Art art = Art::Ende;
  std::string text;  // a word in capitals, a reference in capitals, an operator as written
  double zahl = 0;
  size_t stelle = 0;  // from 1
};

struct Funktionsname {
  const char* name;
  FormelOp op;
};

constexpr Funktionsname kFunktionen[] = {
    {"ABS", FormelOp::Abs},   {"INT", FormelOp::Int},     {"FIX", FormelOp::Fix},
    {"SGN", FormelOp::Sgn},   {"ROUND", FormelOp::Round}, {"SQR", FormelOp::Sqr},
    {"EXP", FormelOp::Exp},   {"LOG", FormelOp::Log},     {"ATN", FormelOp::Atn},
    {"SIN", FormelOp::Sin},   {"COS", FormelOp::Cos},     {"TAN", FormelOp::Tan},
    {"CDBL", FormelOp::CDbl}, {"CLNG", FormelOp::CLng},   {"CINT", FormelOp::CInt},
};

constexpr const char* kOperatorWoerter[] = {"MOD", "NOT", "AND", "OR"};

constexpr int kMaxTiefe = 100;  // nesting of parentheses, signs and Not

std::string Gross(std::string_view text) {
  std::string gross(text);
  // The cast to unsigned char keeps std::toupper defined for bytes above 127.
  for (char& c : gross) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return gross;
}

bool IstBuchstabe(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IstZiffer(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IstNamenszeichen(char c) { return IstBuchstabe(c) || IstZiffer(c) || c == '_'; }

// Expects text already in capitals. Function names and operator words both pass here and both
// become Wort tokens.
bool IstBekanntesWort(const std::string& gross) {
  for (const Funktionsname& f : kFunktionen) {
    if (gross == f.name) return true;
  }
  for (const char* w : kOperatorWoerter) {
    if (gross == w) return true;
  }
  return false;
}

// Splits the text into tokens; false with `fehler` set on a word or character it does not know.
class Zerleger {
 public:
  explicit Zerleger(std::string_view text) : text_(text) {}

  bool Zerlegen(std::vector<Token>& tokens, std::string& fehler) {
    while (true) {
      while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
      if (pos_ >= text_.size()) break;
      Token t;
      t.stelle = pos_ + 1;
      if (!Naechstes(t, fehler)) return false;
      // Records whether the token just read can end an operand; only then is a following
      // lower-case "x" read as multiplication.
      nachOperand_ = t.art == Art::Zahl || t.art == Art::Bezug || t.text == ")";
      tokens.push_back(std::move(t));
    }
    Token ende;
    // The end token sits one past the last character, so "1+" reports its syntax error at position
    // 3.
    ende.stelle = text_.size() + 1;
    tokens.push_back(ende);
    return true;
  }

 private:
  bool Naechstes(Token& t, std::string& fehler) {
    const char c = text_[pos_];
    // A number may begin with a digit or with "." followed by a digit (".5"); a lone "." falls
    // through to the unknown-character error.
    if (IstZiffer(c) || (c == '.' && pos_ + 1 < text_.size() && IstZiffer(text_[pos_ + 1]))) {
      return Zahl(t, fehler);
    }
    if (IstBuchstabe(c)) return Wort(t, fehler);
    if (text_.substr(pos_, 2) == "\xC3\xB7") {  // "÷" in UTF-8
      t.art = Art::Zeichen;
      t.text = "/";
      pos_ += 2;
      return true;
    }
    // The two-character operators are tried before the single characters, so "<=" is one token
    // rather than "<" followed by "=".
    for (const char* op : {"<>", "<=", ">="}) {
      if (text_.substr(pos_, 2) == op) {
        t.art = Art::Zeichen;
        t.text = op;
        pos_ += 2;
        return true;
      }
    }
    if (std::string_view("+-*/\\^()=<>,").find(c) != std::string_view::npos) {
      t.art = Art::Zeichen;
      t.text = std::string(1, c);
      ++pos_;
      return true;
    }
    fehler =
        "Unbekanntes Zeichen \"" + std::string(1, c) + "\" an Stelle " + std::to_string(pos_ + 1);
    return false;
  }

  bool Zahl(Token& t, std::string& fehler) {
    size_t ende = pos_;
    while (ende < text_.size() && IstZiffer(text_[ende])) ++ende;
    if (ende < text_.size() && text_[ende] == '.') {
      ++ende;
      while (ende < text_.size() && IstZiffer(text_[ende])) ++ende;
    }
    // The exponent is taken only when digits follow. In "2E" the number ends before the E, which
    // then fails as an unknown word.
    if (ende < text_.size() && (text_[ende] == 'E' || text_[ende] == 'e')) {
      size_t e = ende + 1;
      if (e < text_.size() && (text_[e] == '+' || text_[e] == '-')) ++e;
      if (e < text_.size() && IstZiffer(text_[e])) {
        while (e < text_.size() && IstZiffer(text_[e])) ++e;
        ende = e;
      }
    }
    const char* anfang = text_.data() + pos_;
    const auto [zeiger, ec] = std::from_chars(anfang, text_.data() + ende, t.zahl);
    // The whole scanned span must convert, so a value beyond double's range, reported as a range
    // error, or one that is not finite is refused.
    if (ec != std::errc() || zeiger != text_.data() + ende || !std::isfinite(t.zahl)) {
      fehler = "Zahl zu groß an Stelle " + std::to_string(pos_ + 1);
      return false;
    }
    t.art = Art::Zahl;
    pos_ = ende;
    return true;
  }

  bool Wort(Token& t, std::string& fehler) {
    const char c = text_[pos_];
    // A Z or z directly followed by a digit becomes a reference made of the digits only. So
    // "z12ab" yields Z12 and then fails on the unknown word "ab".
    if ((c == 'Z' || c == 'z') && pos_ + 1 < text_.size() && IstZiffer(text_[pos_ + 1])) {
      size_t ende = pos_ + 1;
      while (ende < text_.size() && IstZiffer(text_[ende])) ++ende;
      t.art = Art::Bezug;
      t.text = Gross(text_.substr(pos_, ende - pos_));
      pos_ = ende;
      return true;
    }
    // The portal's multiplication sign. No known word begins with "x", so the sign is taken
    // before the word is read: in "Z1xZ1x..." the rest of the text is one run of name
    // characters, and reading it for every "x" would take time growing with the square of
    // the length.
    if (c == 'x' && nachOperand_) {
      t.art = Art::Zeichen;
      t.text = "*";
      ++pos_;
      return true;
    }
    // A word runs over letters, digits and "_", so "Abs1" is one unknown word rather than Abs
    // followed by 1.
    size_t ende = pos_;
    while (ende < text_.size() && IstNamenszeichen(text_[ende])) ++ende;
    const std::string wort(text_.substr(pos_, ende - pos_));
    if (IstBekanntesWort(Gross(wort))) {
      t.art = Art::Wort;
      t.text = Gross(wort);
      pos_ = ende;
      return true;
    }
    fehler = "Unbekanntes Wort \"" + wort + "\"";
    return false;
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool nachOperand_ = false;
};

// Recursive descent over the tokens, one function per precedence level, emitting postfix steps.
class Uebersetzer {
 public:
  Uebersetzer(const std::vector<Token>& tokens, FormelProgramm& programm)
      : tokens_(tokens), p_(programm) {}

  bool Uebersetzen(std::string& fehler) {
    // A list holding only the end token means the text was empty or blank.
    if (tokens_.size() == 1) {
      fehler = "Leere Formel";
      return false;
    }
    // A parse that stops before the end token, as at the ")" of "1)", is a syntax error at that
    // token. A specific message already stored in fehler_ takes precedence over the position.
    if (!Or() || Aktuell().art != Art::Ende) {
      fehler = fehler_.empty() ? Syntaxfehler() : fehler_;
      return false;
    }
    return true;
  }

 private:
  const Token& Aktuell() const { return tokens_[i_]; }
  bool Ist(const char* text) const {
    return (Aktuell().art == Art::Zeichen || Aktuell().art == Art::Wort) && Aktuell().text == text;
  }
  std::string Syntaxfehler() const {
    return "Syntaxfehler an Stelle " + std::to_string(Aktuell().stelle);
  }

  // tiefe_ follows the run-time stack: a number or reference pushes one entry, a two-operand step
  // pops one, and every other step leaves it. For example, "Z1+2*3" reaches 3 before Mal and Plus
  // bring it back to 1.
  void Schritt(FormelOp op, double zahl = 0, int32_t variable = -1) {
    p_.schritte.push_back({op, zahl, variable});
    if (op == FormelOp::Zahl || op == FormelOp::Variable) {
      ++tiefe_;
      p_.stapelTiefe = std::max(p_.stapelTiefe, tiefe_);
    } else if (FormelOpZweistellig(op)) {
      --tiefe_;
    }
  }

  // One level of left-associative binary operators.
  template <typename Weiter>
  bool Links(std::initializer_list<std::pair<const char*, FormelOp>> ops, Weiter weiter) {
    // Each operator found folds the two operands parsed so far, which makes the level
    // left-associative: "8-3-2" emits 8 3 Minus 2 Minus and gives 3.
    if (!weiter()) return false;
    while (true) {
      bool gefunden = false;
      for (const auto& [text, op] : ops) {
        if (Ist(text)) {
          ++i_;
          if (!weiter()) return false;
          Schritt(op);
          gefunden = true;
          break;
        }
      }
      if (!gefunden) return true;
    }
  }

  // Precedence rises from Or down to Potenz, and each level parses the next tighter one for its
  // operands.
  bool Or() {
    return Links({{"OR", FormelOp::Or}}, [this] { return And(); });
  }
  bool And() {
    return Links({{"AND", FormelOp::And}}, [this] { return Not(); });
  }
  bool Not() {
    // Not sits above the comparisons, so "Not Z1 = 1" negates the whole comparison.
    if (!Ist("NOT")) return Vergleich();
    ++i_;
    // verschachtelung_ is decremented only after a successful operand, since any failure ends the
    // parse anyway.
    if (!Tiefer() || !Not()) return false;
    --verschachtelung_;
    Schritt(FormelOp::Not);
    return true;
  }
  bool Vergleich() {
    return Links({{"=", FormelOp::Gleich},
                  {"<>", FormelOp::Ungleich},
                  {"<=", FormelOp::KleinerGleich},
                  {">=", FormelOp::GroesserGleich},
                  {"<", FormelOp::Kleiner},
                  {">", FormelOp::Groesser}},
                 [this] { return Summe(); });
  }
  bool Summe() {
    return Links({{"+", FormelOp::Plus}, {"-", FormelOp::Minus}}, [this] { return Modulo(); });
  }
  bool Modulo() {
    return Links({{"MOD", FormelOp::Mod}}, [this] { return GanzTeilung(); });
  }
  bool GanzTeilung() {
    return Links({{"\\", FormelOp::GanzDurch}}, [this] { return Produkt(); });
  }
  bool Produkt() {
    return Links({{"*", FormelOp::Mal}, {"/", FormelOp::Durch}}, [this] { return Vorzeichen(); });
  }
  // Unary signs bind less tightly than ^: -2^2 is -(2^2).
  bool Vorzeichen() {
    // A chain of signs recurses, so "--2" is 2 and each sign counts against kMaxTiefe.
    if (Ist("-") || Ist("+")) {
      const bool negativ = Ist("-");
      ++i_;
      if (!Tiefer() || !Vorzeichen()) return false;
      --verschachtelung_;
      if (negativ) Schritt(FormelOp::Negativ);
      return true;
    }
    return Potenz();
  }
  bool Potenz() {
    if (!Einfach()) return false;
    // The loop keeps ^ left-associative: "2^3^2" is (2^3)^2 = 64.
    while (Ist("^")) {
      ++i_;
      if (!Exponent()) return false;
      Schritt(FormelOp::Hoch);
    }
    return true;
  }
  // The right operand of ^ may carry a sign of its own (2^-1).
  bool Exponent() {
    if (Ist("-") || Ist("+")) {
      const bool negativ = Ist("-");
      ++i_;
      if (!Tiefer() || !Exponent()) return false;
      --verschachtelung_;
      if (negativ) Schritt(FormelOp::Negativ);
      return true;
    }
    return Einfach();
  }
  bool Einfach() {
    const Token& t = Aktuell();
    if (t.art == Art::Zahl) {
      ++i_;
      Schritt(FormelOp::Zahl, t.zahl);
      return true;
    }
    if (t.art == Art::Bezug) {
      ++i_;
      Schritt(FormelOp::Variable, 0, Variable(t.text));
      return true;
    }
    if (Ist("(")) {
      ++i_;
      if (!Tiefer() || !Or()) return false;
      --verschachtelung_;
      return Schliessen();
    }
    if (t.art == Art::Wort) return Aufruf();
    // Any other token (an operator, ")" or the end) leaves fehler_ empty, which gives a syntax
    // error at that token.
    return false;
  }
  bool Aufruf() {
    const Token& name = Aktuell();
    const Funktionsname* f = nullptr;
    for (const Funktionsname& k : kFunktionen) {
      if (name.text == k.name) f = &k;
    }
    if (f == nullptr) return false;  // Mod, Not, And, Or where an operand belongs
    ++i_;
    // A function name must be followed by "(", so "Abs 1" is a syntax error at the 1.
    if (!Ist("(")) return false;
    ++i_;
    if (!Tiefer() || !Or()) return false;
    int argumente = 1;
    while (Ist(",")) {
      ++i_;
      if (!Or()) return false;
      ++argumente;
    }
    --verschachtelung_;
    // Only Round accepts a second argument. The count is checked before the closing ")", so
    // "Abs(1,2)" reports the wrong argument count.
    const int erlaubt = f->op == FormelOp::Round ? 2 : 1;
    if (argumente > erlaubt) {
      fehler_ = "Falsche Anzahl von Argumenten für " + name.text + " an Stelle " +
                std::to_string(name.stelle);
      return false;
    }
    if (!Schliessen()) return false;
    // Round with two arguments becomes RoundStellen, a two-operand step; any other call emits the
    // function's own one-operand step.
    Schritt(argumente == 2 ? FormelOp::RoundStellen : f->op);
    return true;
  }
  bool Schliessen() {
    if (!Ist(")")) return false;
    ++i_;
    return true;
  }
  bool Tiefer() {
    // The counter covers parentheses, signs, Not and function calls. Past 100 levels the parse
    // stops with its own message instead of recursing further.
    if (++verschachtelung_ <= kMaxTiefe) return true;
    fehler_ = "Formel zu tief geschachtelt";
    return false;
  }

  // The index of reference `name` in the program's list, added at its end when new.
  int32_t Variable(const std::string& name) {
    // For example, "Z2+Z1+Z2" yields the list Z2, Z1 and the indices 0, 1, 0.
    const auto [it, neu] = indizes_.emplace(name, static_cast<int32_t>(p_.variablen.size()));
    if (neu) p_.variablen.push_back(name);
    return it->second;
  }

  const std::vector<Token>& tokens_;
  FormelProgramm& p_;
  size_t i_ = 0;
  int32_t tiefe_ = 0;
  int verschachtelung_ = 0;
  std::string fehler_;
  std::unordered_map<std::string, int32_t> indizes_;  // the references named so far
};

}  // namespace

bool FormelUebersetzen(std::string_view text, FormelProgramm& programm, std::string& fehler) {
  // Clearing the program first means a tokenizer failure also leaves it empty.
  programm = FormelProgramm{};
  fehler.clear();
  std::vector<Token> tokens;
  if (!Zerleger(text).Zerlegen(tokens, fehler)) return false;
  if (!Uebersetzer(tokens, programm).Uebersetzen(fehler)) {
    // This drops any steps emitted before the error.
    programm = FormelProgramm{};
    return false;
  }
  return true;
}

}  // namespace orvo
