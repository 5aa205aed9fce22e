#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

// One "key=value" pair of a connection text.
struct ConnectionPart {
  std::string key;
  std::string value;
};

// Splits an OLE DB or ODBC connection text into its pairs, in order: pairs are separated
// by ";", blanks around keys and values are dropped, a value in braces ("{a;b}", with "}}"
// for "}") or in double quotes may hold ";" and comes without its braces or quotes. Empty
// pieces are skipped.
std::vector<ConnectionPart> ParseConnectionString(std::string_view text);

// The value of `key` (letter case ignored), or "" when the text has none.
std::string ConnectionValue(const std::vector<ConnectionPart>& parts, std::string_view key);

// Which engine a provider name stands for.
enum class ProviderKind {
  kJet,        // "Microsoft.Jet.OLEDB.4.0" (and the ACE provider): a SQLite file
  kOdbc,       // "MSDASQL" or no provider: an ODBC connection text
  kSqlServer,  // "SQLNCLI.1", "SQLOLEDB": through ODBC
  kOracle,     // "OraOLEDB.Oracle.1", "MSDAORA": through ODBC
  kUnknown,
};
ProviderKind ProviderKindOf(std::string_view provider);

// The database file of a Jet connection text ("Provider=...;Data Source=C:\x.mdb"), or the
// text itself when it holds no "Data Source" (DAO passes plain file names).
std::string JetFileOf(std::string_view text);

// The text with the values of password keys (PWD, Password, Jet OLEDB:Database Password)
// left out, for reading back and for error texts.
std::string WithoutPasswords(std::string_view text);

// The text with every non-empty password value replaced by "***" ("PWD=***"), for messages
// that show the whole connection text.
std::string PasswordsMasked(std::string_view text);

// A free text that may quote a connection text, such as a driver's error message: the value of
// every password field ("PWD=", "Password=", also as the end of "Jet OLEDB:Database Password=",
// the key standing as a word of its own) replaced by "***" where it stands; everything else
// stays letter for letter, so the password's letters elsewhere in the text give nothing away.
std::string PasswordFieldsMasked(std::string_view text);

}  // namespace platform::db
