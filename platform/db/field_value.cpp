/*
 * Converts values in both directions between VB Variants and ADO field types. ValueForField checks
 * and converts what a caller puts into a field, and raises the provider's error numbers through
 * Converted, NumberOf and WholeNumber. ValueFromEngine turns what the database returns into the
 * subtype of the declared type, and gives back the raw value when a conversion fails. TypeOfValue
 * names the ADO type for a value's subtype in an untyped column.
 */
#include "platform/db/field_value.h"

#include <cmath>
#include <limits>

#include "platform/db/db_errors.h"
#include "platform/db/jet_functions.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace platform::db {
namespace {

// adGUID counts as text, so a GUID value is stored and length-checked as a text.
bool IsTextType(DataTypeEnum type) {
  switch (type) {
    case adChar:
    case adWChar:
    case adVarChar:
    case adVarWChar:
    case adLongVarChar:
    case adLongVarWChar:
    case adGUID:
      return true;
    default:
      return false;
  }
}

bool IsDateType(DataTypeEnum type) {
  return type == adDate || type == adDBDate || type == adDBTime || type == adDBTimeStamp;
}

// Runs a VB conversion and turns its errors into the provider's: 13 (not a number or date)
// into 80020005, 6 (overflow) into 80040E21.
template <typename Convert>
auto Converted(Convert convert) -> decltype(convert()) {
  try {
    return convert();
  } catch (const vb::VbError& e) {
    // Overflow is tested first, and every other VB error, not only 13, becomes a type mismatch.
    if (e.Number() == vb::kErrOverflow) vb::Raise(kMultipleStepErrors);
    vb::Raise(kTypeMismatch);
  }
}

// A number read from a text put into a number field: the culture's reading, nothing else.
double NumberOf(const vb::Variant& value) {
  // A text of only blanks is refused as a type mismatch before CDbl sees it.
  if (value.IsString() && vb::Trim(value.StringValue()).empty()) vb::Raise(kTypeMismatch);
  return Converted([&] { return vb::CDbl(value); });
}

int64_t WholeNumber(const vb::Variant& value, int64_t min, int64_t max) {
  // A Boolean takes VB's values, True as -1 and False as 0, before any rounding or range check.
  if (value.Type() == vb::vbBoolean) return value.BooleanValue() ? -1 : 0;
  // Under the default rounding mode, nearbyint rounds halves to even, so 2.5 gives 2 and 3.5 gives
  // 4. The negated range test also sends NaN to the range error.
  double number = std::nearbyint(NumberOf(value));
  if (!(number >= static_cast<double>(min) && number <= static_cast<double>(max))) {
    vb::Raise(kMultipleStepErrors);
  }
  return static_cast<int64_t>(number);
}

}  // namespace

vb::Variant ValueForField(const vb::Variant& value, DataTypeEnum type, int64_t size) {
  if (value.IsNull() || value.IsEmpty()) return vb::Variant::Null();
  switch (type) {
    case adBoolean:
      if (value.IsString()) return vb::Variant(Converted([&] { return vb::CBool(value); }));
      return vb::Variant(NumberOf(value) != 0);
    case adUnsignedTinyInt:
      return vb::Variant::Byte(static_cast<uint8_t>(WholeNumber(value, 0, 255)));
    case adTinyInt:
      return vb::Variant::Integer(static_cast<int16_t>(WholeNumber(value, -128, 127)));
    case adSmallInt:
      return vb::Variant::Integer(static_cast<int16_t>(WholeNumber(value, -32768, 32767)));
    case adUnsignedSmallInt:
      return vb::Variant::Long(static_cast<int32_t>(WholeNumber(value, 0, 65535)));
    case adInteger:
      return vb::Variant::Long(static_cast<int32_t>(WholeNumber(
          value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
    case adUnsignedInt:
    case adBigInt:
    case adUnsignedBigInt:
      // These types are held as a Double, so the range is ±2^53, where every whole number is still
      // exact.
      return vb::Variant(
          static_cast<double>(WholeNumber(value, -(int64_t{1} << 53), int64_t{1} << 53)));
    case adSingle: {
      double number = NumberOf(value);
      if (std::fabs(number) > std::numeric_limits<float>::max()) vb::Raise(kMultipleStepErrors);
      return vb::Variant::Single(static_cast<float>(number));
    }
    case adCurrency: {
      double number = NumberOf(value);
      // Currency holds a 64-bit count of ten-thousandths, and this limit keeps number * 10000
      // inside int64. For example, "1,23456" reads as 1.23456; times 10000 that is 12345.6, which
      // rounds to 12346.
      if (std::fabs(number) > 922337203685477.0) vb::Raise(kMultipleStepErrors);
      return vb::Variant(vb::Currency{static_cast<int64_t>(std::nearbyint(number * 10000))});
    }
    case adDouble:
    case adNumeric:
    case adDecimal:
    case adVarNumeric:
      return vb::Variant(NumberOf(value));
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp:
      if (value.IsString() && vb::Trim(value.StringValue()).empty()) vb::Raise(kTypeMismatch);
      return vb::Variant(Converted([&] { return vb::CDate(value); }));
    case adBinary:
    case adVarBinary:
    case adLongVarBinary: {
      // Non-text values become bytes through CStr. Here the size counts bytes, while the text
      // branch counts characters with vb::Len.
      std::string bytes = value.IsString() ? value.StringValue() : vb::CStr(value);
      if (size > 0 && static_cast<int64_t>(bytes.size()) > size) vb::Raise(kMultipleStepErrors);
      return vb::Variant(std::move(bytes));
    }
    default:
      break;
  }
  if (IsTextType(type)) {
    // Numbers become text through CStr under the current culture, so 2.5 becomes "2,5" in the
    // German culture the tests expect.
    std::string text = value.IsString() ? value.StringValue() : vb::CStr(value);
    // Long texts too: a server's TINYTEXT or TEXT holds no more than its defined size.
    if (size > 0 && vb::Len(text) > size) vb::Raise(kMultipleStepErrors);
    return vb::Variant(std::move(text));
  }
  // Any other type, adEmpty included, takes the value unchanged.
  return value;
}

vb::Variant ValueFromEngine(const vb::Variant& raw, DataTypeEnum type) {
  // Null passes through for every type, before any conversion is tried.
  if (raw.IsNull()) return raw;
  try {
    switch (type) {
      case adEmpty:
        // In an untyped column, only a text that ParseStoredDate accepts becomes a Date. Other
        // texts, such as "15.08.2021", stay text.
        if (raw.IsString()) {
          vb::VbDate date;
          if (ParseStoredDate(raw.StringValue(), date)) return vb::Variant(date);
        }
        return raw;
      case adBoolean:
        if (raw.IsString()) return vb::Variant(vb::CBool(raw));
        return vb::Variant(vb::CDbl(raw) != 0);
      case adUnsignedTinyInt:
        return vb::Variant::Byte(vb::CByte(raw));
      case adTinyInt:
      case adSmallInt:
        return vb::Variant::Integer(vb::CInt(raw));
      case adInteger:
      case adUnsignedSmallInt:
        return vb::Variant::Long(vb::CLng(raw));
      case adSingle:
        return vb::Variant::Single(vb::CSng(raw));
      case adCurrency:
        return vb::Variant(
            vb::Currency{static_cast<int64_t>(std::nearbyint(vb::CDbl(raw) * 10000))});
      case adDouble:
      case adNumeric:
      case adDecimal:
      case adVarNumeric:
      case adBigInt:
      case adUnsignedInt:
      case adUnsignedBigInt:
        // A Double is returned as it is. A text is read with Val rather than CDbl, and any other
        // subtype with CDbl.
        if (raw.Type() == vb::vbDouble) return raw;
        return vb::Variant(raw.IsString() ? vb::Val(raw.StringValue()) : vb::CDbl(raw));
      default:
        break;
    }
    if (IsDateType(type)) {
      if (raw.Type() == vb::vbDate) return raw;
      if (raw.IsString()) {
        vb::VbDate date;
        if (ParseStoredDate(raw.StringValue(), date)) return vb::Variant(date);
      }
      // Non-text values, and texts ParseStoredDate refuses, go to CDate. If CDate fails, the catch
      // below leaves the raw value.
      return vb::Variant(vb::CDate(raw));
    }
    // A text already in a text column is left as stored; only a non-text value becomes text.
    if (IsTextType(type) && !raw.IsString()) return vb::Variant(vb::CStr(raw));
  } catch (const vb::VbError&) {
    // A value that does not fit its declared type (SQLite keeps what it is given).
  }
  return raw;
}

// Any subtype not listed, Null and Empty included, reports adEmpty.
DataTypeEnum TypeOfValue(const vb::Variant& value) {
  switch (value.Type()) {
    case vb::vbBoolean:
      return adBoolean;
    case vb::vbByte:
      return adUnsignedTinyInt;
    case vb::vbInteger:
      return adSmallInt;
    case vb::vbLong:
      return adInteger;
    case vb::vbSingle:
      return adSingle;
    case vb::vbDouble:
      return adDouble;
    case vb::vbCurrency:
      return adCurrency;
    case vb::vbDate:
      return adDate;
    case vb::vbString:
      // Every string reports adVarWChar, whatever its length.
      return adVarWChar;
    default:
      return adEmpty;
  }
}

}  // namespace platform::db
