#pragma once

#include <cstdint>
#include <string>

#include "platform/db/dao_database.h"
#include "platform/vb/variant.h"

// Single fields of the basis database through DAO: the keyed read and write of the schema
// update and the meter loaders, and two meter lookups. The key value is never pasted into
// SQL: the row is found with FindFirst on the table, the value bound as a literal of its kind
// (key_literal.h).
namespace orvo {

// Writes `value` into `field` of the first row of `table` whose `keyField` equals `keyValue`
// (a key that reads as a number is compared as a number, any other as a text). When `table`
// holds the word SELECT (any case) it is the caller's query instead, and its first row is
// written. Returns 0 when written, -2 when no row matched or the write failed (then
// LetzterFehler holds the error text, a beep sounds and "Fehler in SetTabellenFeld : " is
// logged).
int16_t SetTabellenFeld(platform::db::dao::Database& database, const std::string& table,
                        const std::string& keyField, const platform::vb::Variant& keyValue,
                        const std::string& field, const platform::vb::Variant& value);

// The values of the ";"-separated fields of `fieldList` in the first row of `table` whose
// `keyField` equals `keyValue` (compared as a text when `quoteKey` is set or the key is no
// number), as one text: one field gives its bare value, two or more give every value followed
// by ";". A Null field keeps its place (empty, with its ";") and sets LetzterFehler to "Null".
//
// `selectText`: when empty on entry it receives the query written out (the key as a quoted
// literal), so that the caller can run the same lookup again; when not empty it is the
// caller's query, and table, key field and key value are not used.
//
// No matching row, or any other error: LetzterFehler holds the error text, a beep sounds,
// "Fehler GetTabllenFeld : ..." is logged, and the result is what was collected before.
std::string GetTabllenFeld(platform::db::dao::Database& database, const std::string& table,
                           const std::string& keyField, const platform::vb::Variant& keyValue,
                           const std::string& fieldList, bool quoteKey, std::string& selectText);
// The same without a select text of the caller's.
std::string GetTabllenFeld(platform::db::dao::Database& database, const std::string& table,
                           const std::string& keyField, const platform::vb::Variant& keyValue,
                           const std::string& fieldList, bool quoteKey = false);

// The value of `field` in the meter row `meterNumber` of table zaehler: through
// ADO_GetTabellenFeld on adobasis when that is open, else through daoBasis (the empty text
// when the row is missing or the value is Null; errors on this path are passed over and
// leave LetzterFehler alone).
platform::vb::Variant GetZaehlerFeld(const platform::vb::Variant& meterNumber,
                                     const std::string& field);

// The place assignment of a meter that is not "Ausgebaut": EinbauDat, AusbauDat, EinbauZStand
// and AusbauZStand of its row of tbZaehlerPlatzZuOrdnung joined to zaehler; of several rows
// the open one (no AusbauDat), else the one with the latest EinbauDat (place_assignment.h).
// Returns 0 when a row was found (the four values written), -1 otherwise; errors keep their
// text in LetzterFehler.
int16_t ZaehlerPlatzZuOrdnungLaden(platform::db::dao::Database& database, int32_t meterNumber,
                                   platform::vb::Variant& EinbauDat,
                                   platform::vb::Variant& AusbauDat,
                                   platform::vb::Variant& EinbauZStand,
                                   platform::vb::Variant& AusbauZStand);

}  // namespace orvo
