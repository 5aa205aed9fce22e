/*
 * Serializes a cursor's visible rows into the XML rowset format, building the whole document in a
 * string stream before any file is touched. The schema gets one AttributeType per column, with
 * attributes taken from ColumnInfo, XmlTypeOf and PrecisionOf. Then each row gets a z:row whose
 * values are made text by ValueText, hex-encoded by Hex for bin.hex columns and escaped by
 * Escaped. One names vector labels both the schema and the row attributes, so they always match.
 */
#include "platform/db/recordset_xml.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/db/cursor.h"
#include "platform/vb/error.h"

namespace platform::db {
namespace {

// The XML data type of a field and what ADO wrote beside it.
struct XmlType {
  const char* type;
  const char* db_type;  // rs:dbtype, or null
  // Becomes rs:fixedlength='true'; is_long becomes rs:long='true' and is set only for the three
  // adLongVar* types.
  bool fixed;
  bool is_long;
};

// Unlisted types fall to the default, a variable-length string with no rs:dbtype. A db_type adds
// the finer engine type, e.g. adCurrency is written as i8 with rs:dbtype='currency'.
XmlType XmlTypeOf(DataTypeEnum type) {
  switch (type) {
    case adBoolean:
      return {"boolean", nullptr, true, false};
    case adUnsignedTinyInt:
      return {"ui1", nullptr, true, false};
    case adTinyInt:
      return {"i1", nullptr, true, false};
    case adSmallInt:
      return {"i2", nullptr, true, false};
    case adUnsignedSmallInt:
      return {"ui2", nullptr, true, false};
    case adInteger:
      return {"int", nullptr, true, false};
    case adUnsignedInt:
      return {"ui4", nullptr, true, false};
    case adBigInt:
      return {"i8", nullptr, true, false};
    case adUnsignedBigInt:
      return {"ui8", nullptr, true, false};
    case adSingle:
      return {"r4", nullptr, true, false};
    case adDouble:
      return {"float", nullptr, true, false};
    case adCurrency:
      return {"i8", "currency", true, false};
    case adNumeric:
    case adDecimal:
    case adVarNumeric:
      return {"number", "numeric", true, false};
    case adDate:
      return {"dateTime", "variantdate", true, false};
    case adDBDate:
      return {"date", nullptr, true, false};
    case adDBTime:
      return {"time", nullptr, true, false};
    case adDBTimeStamp:
      return {"dateTime", "timestamp", true, false};
    case adGUID:
      return {"uuid", nullptr, true, false};
    case adChar:
      return {"string", "str", true, false};
    case adWChar:
      return {"string", nullptr, true, false};
    case adVarChar:
      return {"string", "str", false, false};
    case adLongVarChar:
      return {"string", "str", false, true};
    case adLongVarWChar:
      return {"string", nullptr, false, true};
    case adBinary:
      return {"bin.hex", nullptr, true, false};
    case adVarBinary:
      return {"bin.hex", nullptr, false, false};
    case adLongVarBinary:
      return {"bin.hex", nullptr, false, true};
    default:
      return {"string", nullptr, false, false};
  }
}

// Fixed-size numeric and date types get a set digit count (adDouble gives 15); others keep the
// declared precision. A result of 0, as adBoolean gives, makes the writer leave rs:precision out.
int PrecisionOf(DataTypeEnum type, int declared) {
  switch (type) {
    case adBoolean:
      return 0;
    case adUnsignedTinyInt:
    case adTinyInt:
      return 3;
    case adSmallInt:
    case adUnsignedSmallInt:
      return 5;
    case adInteger:
    case adUnsignedInt:
      return 10;
    case adBigInt:
    case adUnsignedBigInt:
    case adCurrency:
      return 19;
    case adSingle:
      return 7;
    case adDouble:
      return 15;
    case adDate:
    case adDBTimeStamp:
      return 19;
    default:
      return declared;
  }
}

// Besides the five markup characters, every byte below 0x20 becomes a decimal character reference,
// e.g. a tab becomes &#9;, so a&b'<c> turns into a&amp;b&apos;&lt;c&gt;. Bytes at or above 0x80
// are copied unchanged.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
        } else {
          out += c;
        }
    }
  }
  return out;
}

// Needs a letter, underscore or byte at or above 0x80 first, then also allows digits, '-' and '.',
// and rejects a leading xml in any case. So 'Ein Feld' fails on its space.
bool IsXmlName(std::string_view name) {
  if (name.empty()) return false;
  unsigned char first = static_cast<unsigned char>(name[0]);
  if (!(std::isalpha(first) || first == '_' || first >= 0x80)) return false;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == '_' || c == '-' || c == '.' || u >= 0x80)) return false;
  }
  return name.size() < 3 || (std::tolower(name[0]) != 'x' || std::tolower(name[1]) != 'm' ||
                             std::tolower(name[2]) != 'l');
}

// std::to_chars gives the shortest text that reads back to the same double and ignores the locale,
// so 2.5 is written as 2.5 with a point.
std::string Number(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string ValueText(const vb::Variant& value) {
  switch (value.Type()) {
    case vb::vbBoolean:
      return value.BooleanValue() ? "True" : "False";
    case vb::vbByte:
      return std::to_string(value.ByteValue());
    case vb::vbInteger:
      return std::to_string(value.IntegerValue());
    case vb::vbLong:
      return std::to_string(value.LongValue());
    case vb::vbSingle: {
      char buffer[32];
      auto result = std::to_chars(buffer, buffer + sizeof buffer, value.SingleValue());
      return std::string(buffer, result.ptr);
    }
    case vb::vbDouble:
      return Number(value.DoubleValue());
    case vb::vbCurrency:
      // Currency is held scaled by 10000, so a scaled value of 25000 prints as 2.5.
      return Number(value.CurrencyValue().scaled / 10000.0);
    case vb::vbDate: {
      // The date serial is split into civil fields and written without fraction or zone, e.g.
      // 2021-08-15T10:30:00.
      vb::CivilDateTime c = vb::CivilFromSerial(value.DateValue());
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day,
                    c.hour, c.minute, c.second);
      return buffer;
    }
    case vb::vbString:
      return value.StringValue();
    default:
      return {};
  }
}

// Each byte becomes two lowercase hex digits, high nibble first; 0x3F becomes 3f.
std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

}  // namespace

void WriteRowsetXml(Cursor& cursor, const std::string& path) {
  std::ostringstream xml;
  xml << "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00805F9B34C8'\n"
         "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
         "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
         "\txmlns:z='#RowsetSchema'>\n"
         "<s:Schema id='RowsetSchema'>\n"
         "\t<s:ElementType name='row' content='eltOnly'"
      << (cursor.updatable() ? " rs:updatable='true'" : "") << ">\n";
  std::vector<std::string> names;
  for (int i = 0; i < cursor.ColumnCount(); ++i) {
    const CursorColumn& column = cursor.Column(i);
    const ColumnInfo& info = column.info;
    // The fallback is c plus the zero-based column index, and the real name is then kept in
    // rs:name.
    std::string name = IsXmlName(info.name) ? info.name : "c" + std::to_string(i);
    names.push_back(name);
    XmlType type = XmlTypeOf(column.type);
    xml << "\t\t<s:AttributeType name='" << Escaped(name) << "'";
    if (name != info.name) xml << " rs:name='" << Escaped(info.name) << "'";
    xml << " rs:number='" << i + 1 << "'";
    if (info.nullable) xml << " rs:nullable='true'";
    // Autoincrement columns never get rs:writeunknown, even when the cursor marks them writable.
    if (column.writable && !info.autoincrement) xml << " rs:writeunknown='true'";
    if (!info.base_table.empty()) {
      xml << " rs:basetable='" << Escaped(info.base_table) << "' rs:basecolumn='"
          << Escaped(info.base_column) << "'";
    }
    if (info.primary_key) xml << " rs:keycolumn='true'";
    if (info.autoincrement) xml << " rs:autoincrement='true'";
    xml << ">\n\t\t\t<s:datatype dt:type='" << type.type << "'";
    if (type.db_type) xml << " rs:dbtype='" << type.db_type << "'";
    xml << " dt:maxLength='" << column.size << "'";
    int precision = PrecisionOf(column.type, info.precision);
    if (precision > 0) xml << " rs:precision='" << precision << "'";
    // adVarNumeric shares the number type but gets no rs:scale.
    if (column.type == adNumeric || column.type == adDecimal) {
      xml << " rs:scale='" << info.scale << "'";
    }
    if (type.fixed) xml << " rs:fixedlength='true'";
    if (type.is_long) xml << " rs:long='true'";
    if (!info.nullable) xml << " rs:maybenull='false'";
    xml << "/>\n\t\t</s:AttributeType>\n";
  }
  xml << "\t\t<s:extends type='rs:rowbase'/>\n\t</s:ElementType>\n</s:Schema>\n<rs:data>\n";
  int64_t count = cursor.VisibleCount();
  for (int64_t p = 0; p < count; ++p) {
    const std::vector<vb::Variant>& row = cursor.RowAt(p);
    xml << "\t<z:row";
    for (size_t i = 0; i < row.size(); ++i) {
      // Null and Empty values write no attribute, so a row with only Null fields is a bare
      // <z:row/>.
      if (row[i].IsNull() || row[i].IsEmpty()) continue;
      std::string text = ValueText(row[i]);
      // The type is looked up by the value's index, so each row is taken to hold one value per
      // column.
      if (std::string_view(XmlTypeOf(cursor.Column(static_cast<int>(i)).type).type) == "bin.hex") {
        text = Hex(text);
      }
      // names[i] needs no escaping: IsXmlName and the c<n> fallback admit no quote, ampersand or
      // angle bracket.
      xml << " " << names[i] << "='" << Escaped(text) << "'";
    }
    xml << "/>\n";
  }
  xml << "</rs:data>\n</xml>";
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // Opening truncates the target; a folder that does not exist fails here and raises
  // kErrPathNotFound.
  if (!file) vb::Raise(vb::kErrPathNotFound);
  file << xml.str();
  // Closing flushes the buffer, so a failed write shows only in the check after close and raises
  // kErrIoError.
  file.close();
  if (!file) vb::Raise(vb::kErrIoError);
}

}  // namespace platform::db
