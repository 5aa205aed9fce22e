/*
 * Reads a filter condition of comparisons, LIKE and IS NULL joined by AND, OR, NOT and
 * parentheses, and tests rows against it. Parse tokenizes the text, then a recursive-descent
 * parser builds a tree whose leaves name fields but do not yet locate them. Resolve must run next:
 * it asks a callback for each field's column index and stores it in the leaf. Matches then
 * evaluates the tree against one row of values indexed by those columns; a Criteria with no tree
 * matches no row.
 */
#include "platform/db/criteria.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/db/jet_functions.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace platform::db {

// One node of the condition tree: AND and OR own two children, NOT owns only left, and the leaf
// kinds test one field.
struct Criteria::Node {
  enum Kind { kAnd, kOr, kNot, kCompare, kLike, kIsNull } kind = kCompare;
  std::unique_ptr<Node> left, right;  // kAnd, kOr; kNot uses left
  std::string field;                  // kCompare, kLike, kIsNull
  // Index into the row, set by Resolve and -1 until then; Evaluate reads row[column] directly, so
  // Resolve must have found every field first.
  int column = -1;
  std::string op;        // "=", "<>", "<", ">", "<=", ">="
  vb::Variant value;     // the literal; kLike: the pattern text
  bool negated = false;  // IS NOT NULL, NOT LIKE
};

namespace {

using Node = Criteria::Node;

enum class TokenKind { kEnd, kName, kNumber, kText, kDate, kOperator, kOpen, kClose };

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;
};

// Bytes from 0x80 up count as name characters so UTF-8 letters such as ä or ß stay inside a name;
// the dot lets table.column read as one token.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Splits a condition into tokens; false for an unclosed quote, bracket or date.
bool Tokenize(std::string_view text, std::vector<Token>& tokens) {
  // Quotes, brackets and # dates are read whole, so blanks and operators inside them stay in the
  // token text.
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '(' || c == ')') {
      tokens.push_back({c == '(' ? TokenKind::kOpen : TokenKind::kClose, std::string(1, c)});
      ++i;
    } else if (c == '\'' || c == '"') {
      std::string value;
      ++i;
      for (;;) {
        if (i >= text.size()) return false;
        if (text[i] == c) {
          // A doubled quote stands for one quote character: 'it''s' reads as it's.
          if (i + 1 < text.size() && text[i + 1] == c) {
            value += c;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += text[i++];
      }
      tokens.push_back({TokenKind::kText, value});
    } else if (c == '#' || c == '[') {
      char close = c == '#' ? '#' : ']';
      size_t end = text.find(close, i + 1);
      if (end == std::string_view::npos) return false;
      // The date keeps its inner text unparsed here; ParseLiteral converts it later.
      std::string inner(text.substr(i + 1, end - i - 1));
      i = end + 1;
      if (c == '[') {
        // [table].[column]: the column counts.
        while (i + 1 < text.size() && text[i] == '.' && text[i + 1] == '[') {
          size_t next = text.find(']', i + 2);
          if (next == std::string_view::npos) return false;
          inner = std::string(text.substr(i + 2, next - i - 2));
          i = next + 1;
        }
      }
      tokens.push_back({c == '#' ? TokenKind::kDate : TokenKind::kName, inner});
    } else if (c == '<' || c == '>' || c == '=' || c == '!') {
      std::string op(1, c);
      // Two-character operators are <=, >=, ==, != and <>; "!=" is stored as "<>", and a lone "!"
      // rejects the whole text.
      if (i + 1 < text.size() && (text[i + 1] == '=' || (c == '<' && text[i + 1] == '>'))) {
        op += text[i + 1];
      }
      i += op.size();
      if (op == "!=") op = "<>";
      if (op == "!") return false;
      tokens.push_back({TokenKind::kOperator, op});
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               ((c == '-' || c == '+' || c == '.') && i + 1 < text.size() &&
                (std::isdigit(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '.'))) {
      // A number may start with a sign or dot only when a digit or dot follows, so "-3" is one
      // token; a sign inside is taken only right after E, as in 1.5E-3.
      size_t start = i++;
      while (i < text.size() &&
             (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.' ||
              text[i] == 'E' || text[i] == 'e' ||
              ((text[i] == '-' || text[i] == '+') && (text[i - 1] == 'E' || text[i - 1] == 'e')))) {
        ++i;
      }
      tokens.push_back({TokenKind::kNumber, std::string(text.substr(start, i - start))});
    } else if (IsNameChar(c)) {
      size_t start = i;
      while (i < text.size() && IsNameChar(text[i])) ++i;
      std::string name(text.substr(start, i - start));
      // table.column: the column counts.
      if (size_t dot = name.rfind('.'); dot != std::string::npos && dot + 1 < name.size()) {
        // A name ending in a dot keeps it, since no column follows.
        name = name.substr(dot + 1);
      }
      tokens.push_back({TokenKind::kName, name});
    } else {
      return false;
    }
  }
  // The closing kEnd token lets the parser peek past the last real token without leaving the
  // vector.
  tokens.push_back({TokenKind::kEnd, ""});
  return true;
}

bool IsWord(const Token& token, std::string_view word) {
  // Keywords are name tokens compared ignoring case, so and, Or and NOT all work.
  return token.kind == TokenKind::kName && vb::StrComp(token.text, word, vb::vbTextCompare) == 0;
}

// Reads a date between # marks: ISO, m/d/yyyy as Jet SQL writes it, or the culture's form.
bool ParseDateLiteral(const std::string& text, vb::VbDate& out) {
  // The stored date format is tried first; a slash then means month/day/year with optional time,
  // and otherwise the culture's date text decides.
  if (ParseStoredDate(text, out)) return true;
  if (text.find('/') != std::string::npos) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    int read = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &month, &day, &year, &hour, &minute,
                           &second);
    if (read < 3 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    // Two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930, so #3/4/25# is 4 March
    // 2025.
    if (year < 30)
      year += 2000;
    else if (year < 100)
      year += 1900;
    out = vb::SerialFromCivil(year, month, day, hour, minute, second);
    return true;
  }
  return vb::ParseDateText(text, out);
}

// A recursive-descent parser over the tokens.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  std::unique_ptr<Node> ParseAll(std::string& error) {
    std::unique_ptr<Node> node = ParseOr();
    // Leftover tokens fail the whole condition, so "A = 1 B" is rejected rather than read as A =
    // 1.
    if (node && Peek().kind != TokenKind::kEnd) node = nullptr;
    if (!node) error = error_.empty() ? "Bedingung nicht lesbar" : error_;
    return node;
  }

 private:
  const Token& Peek() const { return tokens_[pos_]; }
  // At the last token, which is always kEnd, Next stays put instead of advancing, so repeated
  // calls at the end keep returning kEnd.
  const Token& Next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

  std::unique_ptr<Node> Join(Node::Kind kind, std::unique_ptr<Node> left,
                             std::unique_ptr<Node> right) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
  }

  // OR binds loosest: a = 1 OR b = 2 AND c = 3 reads as a = 1 OR (b = 2 AND c = 3); chains fold to
  // the left.
  std::unique_ptr<Node> ParseOr() {
    std::unique_ptr<Node> left = ParseAnd();
    while (left && IsWord(Peek(), "OR")) {
      Next();
      std::unique_ptr<Node> right = ParseAnd();
      if (!right) return nullptr;
      left = Join(Node::kOr, std::move(left), std::move(right));
    }
    return left;
  }

  std::unique_ptr<Node> ParseAnd() {
    std::unique_ptr<Node> left = ParseFactor();
    while (left && IsWord(Peek(), "AND")) {
      Next();
      std::unique_ptr<Node> right = ParseFactor();
      if (!right) return nullptr;
      left = Join(Node::kAnd, std::move(left), std::move(right));
    }
    return left;
  }

  std::unique_ptr<Node> ParseFactor() {
    // NOT applies to one factor, so NOT a = 1 AND b = 2 negates only a = 1.
    if (IsWord(Peek(), "NOT")) {
      Next();
      std::unique_ptr<Node> inner = ParseFactor();
      if (!inner) return nullptr;
      return Join(Node::kNot, std::move(inner), nullptr);
    }
    if (Peek().kind == TokenKind::kOpen) {
      Next();
      std::unique_ptr<Node> inner = ParseOr();
      // The closing parenthesis is required; any other token there fails the parse.
      if (!inner || Next().kind != TokenKind::kClose) return nullptr;
      return inner;
    }
    return ParseComparison();
  }

  bool ParseLiteral(vb::Variant& out) {
    const Token& token = Next();
    switch (token.kind) {
      case TokenKind::kText:
        out = vb::Variant(token.text);
        return true;
      case TokenKind::kNumber: {
        double number = 0;
        auto [end, ec] =
            std::from_chars(token.text.data(), token.text.data() + token.text.size(), number);
        if (ec != std::errc() || end != token.text.data() + token.text.size()) return false;
        // Whole numbers inside the 32-bit range become Long, as 42 does; 2.5 or 3000000000 stays
        // Double.
        if (number == std::trunc(number) && std::fabs(number) < 2147483648.0) {
          out = vb::Variant::Long(static_cast<int32_t>(number));
        } else {
          out = vb::Variant(number);
        }
        return true;
      }
      case TokenKind::kDate: {
        vb::VbDate date;
        if (!ParseDateLiteral(token.text, date)) return false;
        out = vb::Variant(date);
        return true;
      }
      case TokenKind::kName:
        // TRUE, FALSE and NULL are the only bare words taken as values, so a field name on the
        // right side is refused.
        if (IsWord(token, "TRUE"))
          out = vb::Variant(true);
        else if (IsWord(token, "FALSE"))
          out = vb::Variant(false);
        else if (IsWord(token, "NULL"))
          out = vb::Variant::Null();
        else
          return false;
        return true;
      default:
        return false;
    }
  }

  std::unique_ptr<Node> ParseComparison() {
    // The field must come first; the forms are name IS [NOT] NULL, name [NOT] LIKE 'text' and name
    // operator literal, so 1 = a fails.
    const Token& name = Next();
    if (name.kind != TokenKind::kName) return nullptr;
    auto node = std::make_unique<Node>();
    node->field = name.text;
    if (IsWord(Peek(), "IS")) {
      Next();
      node->kind = Node::kIsNull;
      if (IsWord(Peek(), "NOT")) {
        Next();
        node->negated = true;
      }
      if (!IsWord(Next(), "NULL")) return nullptr;
      return node;
    }
    if (IsWord(Peek(), "NOT")) {
      Next();
      node->negated = true;
      // NOT after a field name is valid only before LIKE.
      if (!IsWord(Peek(), "LIKE")) return nullptr;
    }
    if (IsWord(Peek(), "LIKE")) {
      Next();
      node->kind = Node::kLike;
      const Token& pattern = Next();
      // A LIKE pattern must be quoted text; a number or date there fails.
      if (pattern.kind != TokenKind::kText) return nullptr;
      node->value = vb::Variant(pattern.text);
      return node;
    }
    if (Peek().kind != TokenKind::kOperator) return nullptr;
    node->op = Next().text;
    if (!ParseLiteral(node->value)) return nullptr;
    if (node->value.IsNull() && (node->op == "=" || node->op == "<>")) {
      // "x = Null" as ADO's Filter reads it.
      node->kind = Node::kIsNull;
      // Other operators against Null stay comparisons, which Evaluate never lets match.
      node->negated = node->op == "<>";
    }
    return node;
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  std::string error_;
};

// The characters of a UTF-8 text as code points.
std::u32string CodePoints(std::string_view text) {
  // Decodes by the lead byte's length class: for ü (C3 BC) the lead gives 0x03 and the follow byte
  // 0x3C, so (0x03 << 6) | 0x3C = 0xFC.
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    // A sequence cut off at the end of the text keeps the bits read so far.
    for (int k = 1; k <= extra && i + k < text.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out += cp;
    i += extra + 1;
  }
  return out;
}

// LIKE on code points, letters already in one case.
bool LikeMatch(const std::u32string& text, const std::u32string& pattern) {
  // Matches with backtracking to the last * or % seen: on a mismatch that star takes one more text
  // character and the rest of the pattern is retried.
  size_t t = 0, p = 0, star_p = std::u32string::npos, star_t = 0;
  while (t < text.size()) {
    // ? and _ match any one code point; there are no bracket classes, so [ matches itself.
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == U'_' || pattern[p] == text[t])) {
      ++t;
      ++p;
    } else if (p < pattern.size() && (pattern[p] == U'*' || pattern[p] == U'%')) {
      star_p = p++;
      star_t = t;
    } else if (star_p != std::u32string::npos) {
      p = star_p + 1;
      t = ++star_t;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == U'*' || pattern[p] == U'%')) ++p;
  // Trailing * or % match an empty rest, so MÜ% matches MÜ.
  return p == pattern.size();
}

// -1, 0 or 1 comparing a field's value with a literal; false when they cannot compare.
bool CompareTo(const vb::Variant& field, const vb::Variant& literal, int& result) {
  // Text against text compares ignoring case; a date on either side turns both into date serials;
  // otherwise both must be numeric, so a field holding "5" equals the literal 5.
  auto sign = [](double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; };
  try {
    if (field.IsString() && literal.IsString()) {
      result = vb::StrComp(field.StringValue(), literal.StringValue(), vb::vbTextCompare);
      return true;
    }
    if (field.Type() == vb::vbDate || literal.Type() == vb::vbDate) {
      if (!vb::IsDate(field) && !field.IsNumericType()) return false;
      if (!vb::IsDate(literal) && !literal.IsNumericType()) return false;
      result = sign(vb::CDate(field).serial - vb::CDate(literal).serial);
      return true;
    }
    if (!vb::IsNumeric(field) || !vb::IsNumeric(literal)) return false;
    result = sign(vb::CDbl(field) - vb::CDbl(literal));
    return true;
  } catch (const vb::VbError&) {
    // A failed conversion counts as not comparable, so the row just does not match.
    return false;
  }
}

bool Evaluate(const Node& node, const std::vector<vb::Variant>& row) {
  switch (node.kind) {
    case Node::kAnd:
      return Evaluate(*node.left, row) && Evaluate(*node.right, row);
    case Node::kOr:
      return Evaluate(*node.left, row) || Evaluate(*node.right, row);
    case Node::kNot:
      return !Evaluate(*node.left, row);
    case Node::kIsNull:
      // Null gives true for IS NULL, any other value true for IS NOT NULL; negated flips the
      // result.
      return row[node.column].IsNull() != node.negated;
    case Node::kLike: {
      const vb::Variant& v = row[node.column];
      if (v.IsNull()) return false;
      // Non-text values match through their CStr form, and both sides are upper-cased before the
      // code points are compared, which is how case is ignored.
      std::string text = v.IsString() ? v.StringValue() : vb::CStr(v);
      bool match =
          LikeMatch(CodePoints(vb::UCase(text)), CodePoints(vb::UCase(node.value.StringValue())));
      return match != node.negated;
    }
    case Node::kCompare: {
      const vb::Variant& v = row[node.column];
      // Null on either side fails every operator, <> included; only a NOT around the comparison
      // turns that into a match.
      if (v.IsNull() || node.value.IsNull()) return false;
      int c = 0;
      if (!CompareTo(v, node.value, c)) return false;
      if (node.op == "=") return c == 0;
      if (node.op == "<>") return c != 0;
      if (node.op == "<") return c < 0;
      if (node.op == ">") return c > 0;
      if (node.op == "<=") return c <= 0;
      return c >= 0;
    }
  }
  return false;
}

std::string ResolveNode(Node& node, const std::function<int(std::string_view)>& column_of) {
  if (node.kind == Node::kAnd || node.kind == Node::kOr) {
    // Returns the first field column_of cannot place, empty when all resolve; after a miss on the
    // left the right side is not resolved.
    std::string missing = ResolveNode(*node.left, column_of);
    return missing.empty() ? ResolveNode(*node.right, column_of) : missing;
  }
  if (node.kind == Node::kNot) return ResolveNode(*node.left, column_of);
  node.column = column_of(node.field);
  // A negative index from column_of marks an unknown field.
  return node.column < 0 ? node.field : "";
}

}  // namespace

// Defined here, where Node is a complete type, which destroying and moving the tree's owning
// pointers needs.
Criteria::Criteria() = default;
Criteria::~Criteria() = default;
Criteria::Criteria(Criteria&&) noexcept = default;
Criteria& Criteria::operator=(Criteria&&) noexcept = default;

bool Criteria::Parse(std::string_view text, Criteria& out, std::string& error) {
  std::vector<Token> tokens;
  if (!Tokenize(text, tokens)) {
    // The message carries the condition text so the caller can show what could not be read.
    error = "Bedingung nicht lesbar: " + std::string(text);
    return false;
  }
  Parser parser(std::move(tokens));
  out.root_ = parser.ParseAll(error);
  // Parser errors get the condition text appended the same way.
  if (!out.root_) error += ": " + std::string(text);
  return out.root_ != nullptr;
}

std::string Criteria::Resolve(const std::function<int(std::string_view)>& column_of) {
  // With no tree there are no fields, so nothing is reported missing.
  return root_ ? ResolveNode(*root_, column_of) : "";
}

bool Criteria::Matches(const std::vector<vb::Variant>& row) const {
  // A Criteria without a tree matches no row.
  return root_ && Evaluate(*root_, row);
}

}  // namespace platform::db
