#pragma once

#include <string>
#include <string_view>

#include "platform/vb/variant.h"

// Key values that an operation looks a row up by, written as literals of their own kind for
// the search conditions of Recordset Find/FindFirst and for the select texts this system
// hands back to its callers. A text is always enclosed in apostrophes with its own apostrophes
// doubled, so no key value can change what the condition says ("O'Brien" stays one value).
namespace orvo {

// The key value as a literal of SQL: a text (in apostrophes) when `asText` is set or when the
// value does not read as a number; a number with "." as decimal point; a date as the text
// 'yyyy-mm-dd hh:nn:ss' (the form dates are stored in); Null and Empty as Null, which
// matches no row.
std::string KeyLiteral(const platform::vb::Variant& value, bool asText);

// The condition "[field] = literal" for Find and FindFirst; a date is written
// #yyyy-mm-dd hh:nn:ss# there.
std::string KeyCriteria(std::string_view field, const platform::vb::Variant& value, bool asText);

}  // namespace orvo
