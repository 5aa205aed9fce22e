/*
 * Implements the SQLite callbacks that RegisterJetFunctions installs. Each callback reads its
 * sqlite3_value arguments as VB values through VariantOf, NumberOf or DateOf, calls the matching
 * vb routine and writes the result back with a sqlite3_result_* call. Most callbacks return SQL
 * NULL for NULL arguments before converting anything. Guarded turns VB errors and std exceptions
 * thrown during conversion into a failed statement. jet_coerce looks up its target column's
 * declared type once per statement and keeps the answer in SQLite auxdata.
 */
#include "platform/db/jet_functions.h"

#include <sqlite3.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/db/db_errors.h"
#include "platform/db/jet_text_compare.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

namespace platform::db {
namespace {

// The byte count is read after sqlite3_value_text, as SQLite requires, so it measures the UTF-8
// form that the text call may have just produced. A NULL value gives an empty view, and the view
// points into SQLite's memory.
std::string_view TextOf(sqlite3_value* value) {
  const unsigned char* text = sqlite3_value_text(value);
  int size = sqlite3_value_bytes(value);
  return text == nullptr ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(text),
                                            static_cast<std::size_t>(size));
}

// True as soon as any argument is SQL NULL; with no arguments, false.
bool AnyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  }
  return false;
}

// A value as VB sees it: whole numbers as Long (Double beyond 32 bits), text as String.
vb::Variant VariantOf(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      return vb::Variant::Null();
    case SQLITE_INTEGER: {
      sqlite3_int64 number = sqlite3_value_int64(value);
      // Example: 3000000000 is outside 32 bits, so it becomes the Double 3e9.
      if (number >= INT32_MIN && number <= INT32_MAX) {
        return vb::Variant(static_cast<int32_t>(number));
      }
      return vb::Variant(static_cast<double>(number));
    }
    case SQLITE_FLOAT:
      return vb::Variant(sqlite3_value_double(value));
    default:
      // Covers SQLITE_TEXT and SQLITE_BLOB; a blob's bytes are read as text.
      return vb::Variant(std::string(TextOf(value)));
  }
}

// A number argument; a text is read under the culture (error 13 when it is no number).
double NumberOf(sqlite3_value* value) {
  int type = sqlite3_value_type(value);
  // Integers and reals are read directly, so only text reaches vb::CDbl and its culture rules; the
  // tests expect '2,5' to give 2.5.
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_value_double(value);
  return vb::CDbl(VariantOf(value));
}

// A date argument: a stored date text, another date text under the culture, or a serial.
vb::VbDate DateOf(sqlite3_value* value) {
  int type = sqlite3_value_type(value);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
    return vb::VbDate{sqlite3_value_double(value)};
  }
  vb::VbDate date;
  // The stored form is tried first so that '2021-08-15 10:00:00' is read exactly; other texts such
  // as '31.01.2021' go through CDate under the culture.
  if (ParseStoredDate(TextOf(value), date)) return date;
  return vb::CDate(VariantOf(value));
}

void ResultText(sqlite3_context* context, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, because the string is usually a temporary that
  // dies when this returns.
  sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Runs a function body; a VB error fails the statement with VB's text.
void Guarded(sqlite3_context* context, const std::function<void()>& body) {
  try {
    body();
  } catch (const vb::VbError& error) {
    sqlite3_result_error(context, error.Description().c_str(), -1);
  } catch (const std::exception& error) {
    sqlite3_result_error(context, error.what(), -1);
  }
}

void JetInt(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(context);
  // Integer input is returned unchanged, so jet_int(5) stays the integer 5; everything else comes
  // back as a real, for example -2.5 gives -3.0.
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(context, argv[0]);
  Guarded(context, [&] { sqlite3_result_double(context, vb::Int(NumberOf(argv[0]))); });
}

// A number as a Single holds it: rounded to float precision. Texts and blobs come back as
// they are and compare as they would without the call.
void JetSingle(sqlite3_context* context, int argc, sqlite3_value** argv) {
  int type = sqlite3_value_type(argv[0]);
  // The function is registered with one argument, so argc is always 1 here.
  if (argc != 1 || (type != SQLITE_INTEGER && type != SQLITE_FLOAT)) {
    return sqlite3_result_value(context, argv[0]);
  }
  // The narrowing to float and widening back drop the extra precision; 0.1 becomes
  // 0.100000001490116....
  sqlite3_result_double(context, static_cast<float>(sqlite3_value_double(argv[0])));
}

void JetIntDiv(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(context);
  // The quotient is written as a 32-bit int. A zero divisor after rounding throws a VbError, which
  // Guarded reports. Example: 10.5 and 4 give 2.
  Guarded(context,
          [&] { sqlite3_result_int(context, vb::IntDiv(NumberOf(argv[0]), NumberOf(argv[1]))); });
}

void JetMod(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(context);
  // The sign follows the dividend, so -9 Mod 4 gives -1. A divisor of 0.4 rounds to 0 and fails as
  // a division by zero.
  Guarded(context,
          [&] { sqlite3_result_int(context, vb::Mod(NumberOf(argv[0]), NumberOf(argv[1]))); });
}

void JetFormat(sqlite3_context* context, int, sqlite3_value** argv) {
  // Only the value is checked for NULL; a NULL pattern reaches vb::Format as an empty view.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  Guarded(context, [&] { ResultText(context, vb::Format(VariantOf(argv[0]), TextOf(argv[1]))); });
}

void JetDateAdd(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(context);
  Guarded(context, [&] {
    // The arguments are interval, count and date. The result is a stored date text so it sorts as
    // a date; ('m', 1, '31.01.2021') gives '2021-02-28 00:00:00'.
    vb::VbDate date = vb::DateAdd(TextOf(argv[0]), NumberOf(argv[1]), DateOf(argv[2]));
    ResultText(context, StoredDateText(date));
  });
}

// What a column's declared type makes of a text put into it.
enum class ColumnKind { kText, kBoolean, kWhole, kNumber, kDate };

// Only the leading run of ASCII letters counts, upper-cased: 'TEXT(10)' reads as TEXT and 'INTEGER
// PRIMARY KEY' as INTEGER. A null declared type gives an empty word and therefore kText.
ColumnKind KindOfDeclaredType(const char* declared) {
  std::string word;
  for (const char* c = declared; c != nullptr && *c != '\0'; ++c) {
    char letter = *c;
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') break;
    word += letter;
  }
  for (const char* w : {"BIT", "BOOLEAN", "LOGICAL", "YESNO"}) {
    if (word == w) return ColumnKind::kBoolean;
  }
  for (const char* w : {"TINYINT", "SMALLINT", "MEDIUMINT", "INTEGER", "INT", "BIGINT", "LONG",
                        "SHORT", "BYTE", "COUNTER"}) {
    if (word == w) return ColumnKind::kWhole;
  }
  for (const char* w :
       {"CURRENCY", "MONEY", "REAL", "SINGLE", "DOUBLE", "FLOAT", "NUMERIC", "DECIMAL", "NUMBER"}) {
    if (word == w) return ColumnKind::kNumber;
  }
  for (const char* w : {"DATETIME", "DATE", "TIME", "TIMESTAMP"}) {
    if (word == w) return ColumnKind::kDate;
  }
  // Every other name, including the LONGTEXT, LONGBINARY and BINARY that the DDL translation
  // emits, is treated as text, so jet_coerce leaves its values alone.
  return ColumnKind::kText;
}

// The kind of the column named by the constant arguments 1 and 2, looked up once per
// statement and kept with the statement.
ColumnKind KindOfColumn(sqlite3_context* context, sqlite3_value** argv) {
  // Slot 2 belongs to the column-name argument. SQLite keeps auxdata only while that argument is a
  // constant, so a literal table and column pair is looked up once per statement.
  if (void* kept = sqlite3_get_auxdata(context, 2)) return *static_cast<ColumnKind*>(kept);
  std::string table(TextOf(argv[1]));
  std::string column(TextOf(argv[2]));
  const char* declared = nullptr;
  ColumnKind kind = ColumnKind::kText;
  // A null schema name searches every attached database. When the table or column is unknown the
  // kind stays kText, the value passes through, and SQLite reports the missing column itself.
  if (sqlite3_table_column_metadata(sqlite3_context_db_handle(context), nullptr, table.c_str(),
                                    column.c_str(), &declared, nullptr, nullptr, nullptr,
                                    nullptr) == SQLITE_OK) {
    kind = KindOfDeclaredType(declared);
  }
  // SQLite owns the heap copy and deletes it through the lambda, possibly at once. For that reason
  // the local kind is returned rather than the kept pointer.
  sqlite3_set_auxdata(context, 2, new ColumnKind(kind),
                      [](void* kept) { delete static_cast<ColumnKind*>(kept); });
  return kind;
}

void JetCoerce(sqlite3_context* context, int, sqlite3_value** argv) {
  // Numbers, NULLs and blobs pass unchanged without the schema being consulted.
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_value(context, argv[0]);
  ColumnKind kind = KindOfColumn(context, argv);
  std::string_view text = TextOf(argv[0]);
  if (kind == ColumnKind::kText) return sqlite3_result_value(context, argv[0]);
  // An empty text put into a typed column becomes NULL.
  if (text.empty()) return sqlite3_result_null(context);
  Guarded(context, [&] {
    vb::Variant value{std::string(text)};
    switch (kind) {
      case ColumnKind::kBoolean:
        sqlite3_result_int(context, vb::CBool(value) ? -1 : 0);
        break;
      case ColumnKind::kWhole:
        // The number is rounded before truncation, so '2,5' put into a SMALLINT stores 2.
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(vb::Round(vb::CDbl(value))));
        break;
      case ColumnKind::kNumber:
        sqlite3_result_double(context, vb::CDbl(value));
        break;
      case ColumnKind::kDate:
        // The original argument is read again through DateOf, so '15.08.2021 10:00:00' is stored
        // as '2021-08-15 10:00:00'.
        ResultText(context, StoredDateText(DateOf(argv[0])));
        break;
      case ColumnKind::kText:
        break;
    }
  });
}

// SQLite calls like(X, Y) for Y LIKE X, which is why argv[1] is the text and argv[0] the pattern.
void Like(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(context);
  std::string_view escape;
  if (argc == 3) {
    escape = TextOf(argv[2]);
    int characters = 0;
    // Only UTF-8 lead bytes are counted (bytes of the form 10xxxxxx are skipped), so 'ä' counts as
    // one character and 'xy' as two.
    for (char c : escape) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters != 1) {
      return sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
    }
  }
  // A match gives 1, not VB's -1, the same as SQLite's own comparisons.
  sqlite3_result_int(context, JetLike(TextOf(argv[1]), TextOf(argv[0]), escape) ? 1 : 0);
}

// The sizes are byte counts; the texts are not NUL-terminated.
int CollateJetText(void*, int size_a, const void* a, int size_b, const void* b) {
  return CompareJetText(
      std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(size_a)),
      std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(size_b)));
}

using Callback = void (*)(sqlite3_context*, int, sqlite3_value**);

void Check(sqlite3* db, int rc) {
  // The message comes from the connection's last error.
  if (rc != SQLITE_OK) ThrowEngineError(Failure::kGeneral, sqlite3_errmsg(db));
}

void AddFunction(sqlite3* db, const char* name, int arguments, Callback callback,
                 bool deterministic = true) {
  // SQLITE_DETERMINISTIC lets SQLite treat the function as giving the same result for the same
  // arguments, for example in index expressions.
  int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
  Check(db, sqlite3_create_function_v2(db, name, arguments, flags, nullptr, callback, nullptr,
                                       nullptr, nullptr));
}

}  // namespace

void RegisterJetFunctions(sqlite3* db) {
  // This overrides the built-in NOCASE on this connection only.
  Check(db,
        sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, CollateJetText, nullptr));
  // There are two arities: one for LIKE without ESCAPE and one for LIKE with it.
  AddFunction(db, "like", 2, Like);
  AddFunction(db, "like", 3, Like);
  AddFunction(db, "jet_int", 1, JetInt);
  AddFunction(db, "jet_single", 1, JetSingle);
  AddFunction(db, "jet_intdiv", 2, JetIntDiv);
  AddFunction(db, "jet_mod", 2, JetMod);
  AddFunction(db, "jet_format", 2, JetFormat);
  AddFunction(db, "jet_dateadd", 3, JetDateAdd);
  // Registered as not deterministic because the result depends on the schema as well as on the
  // arguments.
  AddFunction(db, "jet_coerce", 3, JetCoerce, false);
}

}  // namespace platform::db
