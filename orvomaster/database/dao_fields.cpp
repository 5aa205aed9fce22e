/*
 * Reads and writes single fields of a row found by its key in the basis database through DAO, and
 * loads a meter's place assignment. The key lookup opens a dynaset on the whole table and moves to
 * the first match through KeyCriteria. GetTabllenFeld also returns the matching SQL text in
 * selectText, and a non-empty selectText on a later call is opened in place of a new search. Each
 * function catches its errors and keeps the text in LetzterFehler, and closes its recordset before
 * it returns. GetZaehlerFeld uses adobasis when that connection is open, and daoBasis otherwise.
 */
#include "orvomaster/database/dao_fields.h"

#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/key_literal.h"
#include "orvomaster/database/place_assignment.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/db_errors.h"
#include "platform/ui/beep.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace dao = platform::db::dao;
namespace vb = platform::vb;

// Whether the key is compared as a text: forced, or a value that does not read as a number.
bool KeyAsText(const vb::Variant& keyValue, bool quoteKey) {
  // A forced text key wins, and a date is never quoted. Null and Empty count as numbers; anything
  // else is text when IsNumeric says no, so "A12" is text and "12" is a number.
  if (quoteKey) return true;
  if (keyValue.Type() == vb::vbDate) return false;
  return !keyValue.IsNull() && !keyValue.IsEmpty() && !vb::IsNumeric(keyValue);
}

// The lookup query as the basis database's code writes it, with the key as a literal.
std::string KeySelectText(const std::string& table, const std::string& keyField,
                          const vb::Variant& keyValue, bool asText) {
  // Only the text is built here and handed back to the caller; the lookup itself goes through
  // FindKeyRow.
  return " " + std::string(" SELECT  DISTINCTROW * ") + " From " + table + " Where ((" + table +
         "." + keyField + "=" + KeyLiteral(keyValue, asText) + "))" + " WITH OWNERACCESS OPTION;";
}

// A dynaset on the whole table standing on the first row whose key field equals the key.
// `found` tells whether one does; without one the recordset has no row to read or write.
dao::Recordset FindKeyRow(dao::Database& database, const std::string& table,
                          const std::string& keyField, const vb::Variant& keyValue, bool asText,
                          bool& found) {
  dao::Recordset recordset = database.OpenRecordset(table, dao::dbOpenDynaset);
  // FindFirst leaves the dynaset on the first match, and NoMatch tells whether there was one.
  recordset.FindFirst(KeyCriteria(keyField, keyValue, asText));
  found = !recordset.NoMatch();
  return recordset;
}

// This is raised when a field is read but no row matched, using DAO's number for no current
// record.
[[noreturn]] void RaiseNoCurrentRecord() {
  vb::Raise(platform::db::kDaoNoCurrentRecord, "Kein aktueller Datensatz.");
}

}  // namespace

int16_t SetTabellenFeld(dao::Database& database, const std::string& table,
                        const std::string& keyField, const vb::Variant& keyValue,
                        const std::string& field, const vb::Variant& value) {
  int16_t result = -1;
  dao::Recordset recordset;
  try {
    bool found = false;
    // A table argument that contains "SELECT", in any case, is opened as a query and its first row
    // is edited; keyField and keyValue are then not used.
    if (vb::InStr(vb::UCase(table), "SELECT") > 0) {
      recordset = database.OpenRecordset(table, dao::dbOpenDynaset);
      found = !recordset.Eof();
    } else {
      recordset =
          FindKeyRow(database, table, keyField, keyValue, KeyAsText(keyValue, false), found);
    }
    if (!found) {
      result = -2;
    } else {
      // Edit, SetValue and Update must run in this order, because the change is written only by
      // Update.
      recordset.Edit();
      recordset.Fields(field).SetValue(value);
      recordset.Update();
      result = 0;
    }
    recordset.Close();
  } catch (const std::exception& e) {
    // The recordset is closed without raising, so the first error is the one that is kept and
    // logged.
    CloseQuietly(recordset);
    LetzterFehler = e.what();
    platform::ui::Beep();
    LogSchreiben("Fehler in SetTabellenFeld : " + LetzterFehler);
    // Any error, including one from opening or updating, gives -2, the same result as a missing
    // row.
    result = -2;
  }
  return result;
}

std::string GetTabllenFeld(dao::Database& database, const std::string& table,
                           const std::string& keyField, const vb::Variant& keyValue,
                           const std::string& fieldList, bool quoteKey, std::string& selectText) {
  std::string result;
  dao::Recordset recordset;
  try {
    bool found = false;
    // An empty selectText means the key is searched and the query text is handed back for reuse; a
    // filled one is opened as it is.
    if (selectText.empty()) {
      bool asText = KeyAsText(keyValue, quoteKey);
      selectText = KeySelectText(table, keyField, keyValue, asText);
      recordset = FindKeyRow(database, table, keyField, keyValue, asText, found);
    } else {
      recordset = database.OpenRecordset(selectText, dao::dbOpenDynaset);
      found = !recordset.Eof();
    }
    // Field names are separated by ";". With two or more names each value is followed by ";", and
    // with one nothing is appended, so "A;B" gives "1;x;" and "A" gives "1".
    int16_t count = TextFieldGetAnz(fieldList, ";");
    std::string separator = count >= 2 ? ";" : "";
    for (int16_t i = 0; i < count; ++i) {
      // Without a row, the first field read raises no-current-record, which is caught below. With
      // an empty fieldList nothing is raised and the result is empty.
      if (!found) RaiseNoCurrentRecord();
      vb::Variant value = recordset.Fields(TextFieldGet(fieldList, i, ";")).Value();
      // A Null field adds only its separator and sets LetzterFehler to "Null".
      if (value.IsNull()) {
        LetzterFehler = "Null";
        result += separator;
      } else {
        result += vb::CStr(value) + separator;
      }
    }
    recordset.Close();
  } catch (const std::exception& e) {
    CloseQuietly(recordset);
    LetzterFehler = e.what();
    platform::ui::Beep();
    LogSchreiben("Fehler GetTabllenFeld : " + LetzterFehler + "  Tabelle " + table + "  KeyField " +
                 keyField);
  }
  // After an error, the values read up to that point are returned.
  return result;
}

std::string GetTabllenFeld(dao::Database& database, const std::string& table,
                           const std::string& keyField, const vb::Variant& keyValue,
                           const std::string& fieldList, bool quoteKey) {
  // A fresh empty selectText makes the call search by key instead of reusing an earlier query.
  std::string selectText;
  return GetTabllenFeld(database, table, keyField, keyValue, fieldList, quoteKey, selectText);
}

vb::Variant GetZaehlerFeld(const vb::Variant& meterNumber, const std::string& field) {
  // While the ADO connection is open, the lookup goes to table "Zaehler" by "lznr" through ADO,
  // and its not-found flag is ignored.
  if (adobasis.State() == platform::db::adStateOpen) {
    bool notFound = false;
    return ADO_GetTabellenFeld(adobasis, "Zaehler", "lznr", meterNumber, field, "", false,
                               notFound);
  }
  // Empty text is the result when the row is missing or any error occurs.
  vb::Variant result = std::string();
  dao::Recordset recordset;
  try {
    recordset = daoBasis.OpenRecordset("zaehler", dao::dbOpenDynaset);
    recordset.FindFirst(KeyCriteria("LZNR", meterNumber, false));
    if (!recordset.NoMatch()) {
      vb::Variant value = recordset.Fields(field).Value();
      // A Null value is returned as empty text as well.
      result = value.IsNull() ? vb::Variant(std::string()) : value;
    }
  } catch (const std::exception&) {
    // Passed over: the meter's field is simply not known.
  }
  CloseQuietly(recordset);
  return result;
}

int16_t ZaehlerPlatzZuOrdnungLaden(dao::Database& database, int32_t meterNumber,
                                   vb::Variant& EinbauDat, vb::Variant& AusbauDat,
                                   vb::Variant& EinbauZStand, vb::Variant& AusbauZStand) {
  int16_t result = -1;
  // The meter number goes into the SQL as plain digits, and rows whose ZQUELLE is 'Ausgebaut' are
  // left out.
  std::string sql =
      " SELECT tbZaehlerPlatzZuOrdnung.lznr, zaehler.ZQUELLE, tbZaehlerPlatzZuOrdnung.EinbauDat, "
      "tbZaehlerPlatzZuOrdnung.AusbauDat, tbZaehlerPlatzZuOrdnung.EinbauZStand, "
      "tbZaehlerPlatzZuOrdnung.AusbauZStand, tbZaehlerPlatzZuOrdnung.TmMonEinBau"
      " FROM zaehler INNER JOIN tbZaehlerPlatzZuOrdnung ON zaehler.LZNR = "
      "tbZaehlerPlatzZuOrdnung.lznr"
      " WHERE (((tbZaehlerPlatzZuOrdnung.lznr)=" +
      std::to_string(meterNumber) + ") AND ((zaehler.ZQUELLE)<>'Ausgebaut'));";
  dao::Recordset recordset;
  try {
    // When the open fails, -1 is returned with the text in LetzterFehler and no output is written.
    recordset = database.OpenRecordset(sql, dao::dbOpenDynaset);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return result;
  }
  // Of several rows the one that PlaceAssignmentCountsBefore puts first; each value on its
  // own: one that cannot be read stays Empty.
  auto read = [&](const char* name) {
    try {
      return recordset.Fields(name).Value();
    } catch (const std::exception& e) {
      LetzterFehler = e.what();
      return vb::Variant();
    }
  };
  PlaceAssignment best;
  bool found = false;
  try {
    for (; !recordset.Eof(); recordset.MoveNext()) {
      PlaceAssignment row{read("EinbauDat"), read("AusbauDat"), read("EinbauZStand"),
                          read("AusbauZStand")};
      // The first row becomes the best one, and each later row replaces it when
      // PlaceAssignmentCountsBefore puts it ahead.
      if (!found || PlaceAssignmentCountsBefore(row, best)) best = row;
      found = true;
    }
  } catch (const std::exception& e) {
    // An error while moving through the rows keeps the best row found so far.
    LetzterFehler = e.what();
  }
  // The four outputs are written only when a row was found; otherwise they keep their values and
  // -1 is returned.
  if (found) {
    EinbauDat = best.EinbauDat;
    AusbauDat = best.AusbauDat;
    EinbauZStand = best.EinbauZStand;
    AusbauZStand = best.AusbauZStand;
    result = 0;
  }
  CloseQuietly(recordset);
  return result;
}

}  // namespace orvo
