/*
 * Maps column type declarations and DAO type codes onto ADO type numbers with a size, and maps
 * back. TypeFromDeclaration upper-cases and trims a declared type, splits off its parenthesized
 * arguments, and looks the name up in a fixed table of Jet names, synonyms and other engines'
 * names. TypeFromDao gives the same kind of result for a DAO code. DaoTypeFromAdo maps an ADO type
 * back to a DAO code. JetTypeName gives the DDL name used to declare a column of a DAO code.
 */
#include "platform/db/declared_type.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace platform::db {
namespace {

struct TypeName {
  const char* name;
  DataTypeEnum type;
  // Used as the size when the declaration gives no usable length, for example 255 for TEXT and
  // 536870910 for MEMO.
  int64_t size;  // the fixed or default size
};

// Jet's type names and their synonyms, and the names other engines' tables use.
constexpr TypeName kTypeNames[] = {
    {"BIT", adBoolean, 2},
    {"YESNO", adBoolean, 2},
    {"LOGICAL", adBoolean, 2},
    {"LOGICAL1", adBoolean, 2},
    {"BOOLEAN", adBoolean, 2},
    {"BYTE", adUnsignedTinyInt, 1},
    {"INTEGER1", adUnsignedTinyInt, 1},
    {"TINYINT", adUnsignedTinyInt, 1},
    {"SMALLINT", adSmallInt, 2},
    {"SHORT", adSmallInt, 2},
    {"INTEGER2", adSmallInt, 2},
    {"LONG", adInteger, 4},
    {"INT", adInteger, 4},
    {"INTEGER", adInteger, 4},
    {"INTEGER4", adInteger, 4},
    {"COUNTER", adInteger, 4},
    {"AUTOINCREMENT", adInteger, 4},
    {"MEDIUMINT", adInteger, 4},
    {"BIGINT", adBigInt, 8},
    {"SINGLE", adSingle, 4},
    {"REAL", adSingle, 4},
    {"FLOAT4", adSingle, 4},
    {"IEEESINGLE", adSingle, 4},
    {"DOUBLE", adDouble, 8},
    {"FLOAT", adDouble, 8},
    {"FLOAT8", adDouble, 8},
    {"IEEEDOUBLE", adDouble, 8},
    {"NUMBER", adDouble, 8},
    {"CURRENCY", adCurrency, 8},
    {"MONEY", adCurrency, 8},
    {"DATE", adDate, 8},
    {"DATETIME", adDate, 8},
    {"TIME", adDate, 8},
    {"TIMESTAMP", adDate, 8},
    {"TEXT", adVarWChar, 255},
    {"VARCHAR", adVarWChar, 255},
    {"NVARCHAR", adVarWChar, 255},
    {"STRING", adVarWChar, 255},
    {"ALPHANUMERIC", adVarWChar, 255},
    {"CHARACTER VARYING", adVarWChar, 255},
    {"CHAR", adWChar, 255},
    {"CHARACTER", adWChar, 255},
    {"NCHAR", adWChar, 255},
    {"MEMO", adLongVarWChar, 536870910},
    {"LONGTEXT", adLongVarWChar, 536870910},
    {"LONGCHAR", adLongVarWChar, 536870910},
    {"NOTE", adLongVarWChar, 536870910},
    {"NTEXT", adLongVarWChar, 536870910},
    {"CLOB", adLongVarWChar, 536870910},
    {"LONGBINARY", adLongVarBinary, 1073741823},
    {"OLEOBJECT", adLongVarBinary, 1073741823},
    {"GENERAL", adLongVarBinary, 1073741823},
    {"IMAGE", adLongVarBinary, 1073741823},
    {"BLOB", adLongVarBinary, 1073741823},
    {"BINARY", adVarBinary, 510},
    {"VARBINARY", adVarBinary, 510},
    {"DECIMAL", adNumeric, 19},
    {"NUMERIC", adNumeric, 19},
    {"DEC", adNumeric, 19},
    {"GUID", adGUID, 16},
    {"UNIQUEIDENTIFIER", adGUID, 16},
};

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

}  // namespace

DeclaredType TypeFromDeclaration(std::string_view declaration) {
  std::string text = Upper(Trim(declaration));
  std::string arguments;
  // Everything from the first "(" on is cut off, including words after ")": "VARCHAR(50) NOT NULL"
  // looks up "VARCHAR" with the arguments "50".
  if (size_t open = text.find('('); open != std::string::npos) {
    size_t close = text.find(')', open);
    arguments =
        text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    text = Trim(text.substr(0, open));
  }
  // "INTEGER PRIMARY KEY ..." and "UNSIGNED" words after the name do not change the type.
  std::string name = text;
  // The names must match whole after upper-casing, so "text" matches TEXT, while "CHARACTER
  // VARYING" matches only with its single blank.
  for (const TypeName& candidate : kTypeNames) {
    if (name == candidate.name) {
      DeclaredType result{candidate.type, candidate.size};
      if (!arguments.empty()) {
        // strtol reads up to the first non-digit and gives 0 for an empty or non-numeric argument;
        // for "10, 2" the first number is 10 and the second, read after the comma, is 2.
        long first = std::strtol(arguments.c_str(), nullptr, 10);
        size_t comma = arguments.find(',');
        long second = comma == std::string::npos
                          ? 0
                          : std::strtol(arguments.c_str() + comma + 1, nullptr, 10);
        // DECIMAL(10,2) gives precision 10 and scale 2 and keeps size 19; the arguments of other
        // numeric types are ignored.
        if (result.type == adNumeric) {
          result.precision = static_cast<int>(first);
          result.scale = static_cast<int>(second);
        } else if (first > 0 && (result.type == adVarWChar || result.type == adWChar ||
                                 result.type == adVarBinary)) {
          result.size = first;
        }
      } else if (result.type == adNumeric) {
        // A bare DECIMAL or NUMERIC gets precision 18 and the default scale.
        result.precision = 18;
      }
      return result;
    }
  }
  // An unmatched name with a blank is retried on its first word, with the arguments put back:
  // "INTEGER PRIMARY KEY" becomes "INTEGER", giving adInteger with size 4. The recursion ends
  // because the retried name has no blank.
  if (size_t blank = name.find(' '); blank != std::string::npos) {
    return TypeFromDeclaration(name.substr(0, blank) +
                               (arguments.empty() ? "" : "(" + arguments + ")"));
  }
  // An unknown name yields a default-constructed DeclaredType.
  return {};
}

int DaoTypeFromAdo(DataTypeEnum type) {
  switch (type) {
    case adBoolean:
      return dbBoolean;
    case adUnsignedTinyInt:
      return dbByte;
    case adTinyInt:
    case adSmallInt:
      return dbInteger;
    case adInteger:
    // Unsigned types map to the next wider signed code so their values fit: unsigned small int to
    // dbLong, unsigned int to dbBigInt.
    case adUnsignedSmallInt:
      return dbLong;
    case adCurrency:
      return dbCurrency;
    case adSingle:
      return dbSingle;
    case adDouble:
      return dbDouble;
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp:
      return dbDate;
    case adBinary:
    case adVarBinary:
      return dbBinary;
    case adChar:
    case adWChar:
    case adVarChar:
    case adVarWChar:
      return dbText;
    case adLongVarBinary:
      return dbLongBinary;
    case adLongVarChar:
    case adLongVarWChar:
      return dbMemo;
    case adGUID:
      return dbGUID;
    case adBigInt:
    case adUnsignedInt:
    case adUnsignedBigInt:
      return dbBigInt;
    case adNumeric:
    case adDecimal:
    case adVarNumeric:
      return dbDecimal;
    default:
      // adEmpty and any type not listed map to 0, which no DAO code uses.
      return 0;
  }
}

DeclaredType TypeFromDao(int dao_type, int64_t size) {
  switch (dao_type) {
    case dbBoolean:
      return {adBoolean, 2};
    case dbByte:
      return {adUnsignedTinyInt, 1};
    case dbInteger:
      return {adSmallInt, 2};
    case dbLong:
      return {adInteger, 4};
    case dbCurrency:
      return {adCurrency, 8};
    case dbSingle:
      return {adSingle, 4};
    case dbDouble:
      return {adDouble, 8};
    case dbDate:
      return {adDate, 8};
    case dbBinary:
      // A size of 0 or less takes the same defaults as an unsized declaration: 510 for binary, 255
      // for text.
      return {adVarBinary, size > 0 ? size : 510};
    case dbText:
      return {adVarWChar, size > 0 ? size : 255};
    case dbLongBinary:
      return {adLongVarBinary, 1073741823};
    case dbMemo:
      return {adLongVarWChar, 536870910};
    case dbGUID:
      return {adGUID, 16};
    case dbBigInt:
      return {adBigInt, 8};
    case dbDecimal:
      // Precision 18 and scale 0 match a bare DECIMAL declaration.
      return {adNumeric, 19, 18, 0};
    default:
      return {};
  }
}

const char* JetTypeName(int dao_type) {
  switch (dao_type) {
    case dbBoolean:
      return "BIT";
    case dbByte:
      return "BYTE";
    case dbInteger:
      return "SMALLINT";
    case dbLong:
      return "LONG";
    case dbCurrency:
      return "CURRENCY";
    case dbSingle:
      return "SINGLE";
    case dbDouble:
      return "DOUBLE";
    case dbDate:
      return "DATETIME";
    case dbBinary:
      return "BINARY";
    case dbText:
      return "TEXT";
    case dbLongBinary:
      return "LONGBINARY";
    case dbMemo:
      return "MEMO";
    case dbGUID:
      return "GUID";
    case dbBigInt:
      return "BIGINT";
    case dbDecimal:
      return "DECIMAL";
    default:
      // Unknown codes give an empty name, which a caller can check before building DDL.
      return "";
  }
}

}  // namespace platform::db
