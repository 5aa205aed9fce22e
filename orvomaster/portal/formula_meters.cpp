/*
 * Manages the portal's formula meters (meter type 3): lists them into grids, finds a meter id by
 * its number, hands out next numbers and copies meters. A copy takes the meter row, its lowest
 * index row and, for a plain copy, its part list. Row reads a table row with all its columns by
 * name, and InsertWithoutKey writes it back without its first column, so copies follow whatever
 * columns the table has. Values are bound, and column and table names enter SQL only after
 * PlainName accepts them. The full delete alone works on adoExport instead of the connection
 * passed in.
 */
#include "orvomaster/portal/formula_meters.h"

#include <cctype>
#include <exception>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/portal_list_grids.h"
#include "orvomaster/portal/rows_by_name.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/ui/beep.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The inner join gives a meter one row per index row it has.
constexpr const char* kMeterColumns =
    " SELECT  Lumio_meters.meter_id , meter_type_id , Lumio_meters.meter_nr ,"
    " Lumio_meters.meter_name , meter_digits , meter_arithmetic_formular "
    " from  Lumio_meters INNER JOIN  lumio_meter_indices"
    " ON Lumio_meters.meter_id = lumio_meter_indices.meter_id";

// True for a name made of letters, digits and "_" only, which may stand in SQL as it is.
bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    // Any other character, such as a space or a quote, makes the name unusable in SQL text.
    if (!std::isalnum(c) && c != '_') return false;
  }
  return true;
}

// Whether two field names are one, without regard to ASCII case.
bool SameFieldName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// One row read by name: the field names and values, in column order.
struct Row {
  std::vector<std::string> names;
  std::vector<vb::Variant> values;

  // Sets every column of that name. A name the row lacks is ignored, so the copy then has no such
  // column.
  void Set(const std::string& name, const vb::Variant& value) {
    for (size_t k = 0; k < names.size(); ++k) {
      if (SameFieldName(names[k], name)) values[k] = value;
    }
  }
  // Returns the first column of that name, or an empty Variant when there is none.
  vb::Variant Get(const std::string& name) const {
    for (size_t k = 0; k < names.size(); ++k) {
      if (SameFieldName(names[k], name)) return values[k];
    }
    return vb::Variant();
  }
};

// The first row of a bound query; false when it has none. A failed open throws with
// LetzterFehler's text.
bool FirstRow(db::Connection& portal, const std::string& sql,
              const std::vector<vb::Variant>& values, Row& row, bool& opened) {
  db::Recordset rs;
  // opened tells a failed open (false) apart from a query without rows (true, with a false
  // result).
  opened = OpenBoundQuery(portal, rs, sql, values);
  if (!opened) return false;
  if (rs.Eof()) return false;
  // Takes every column in query order; InsertWithoutKey relies on this and treats column 0 as the
  // key.
  for (int k = 0; k < rs.FieldCount(); ++k) {
    row.names.push_back(rs.Fields(k).Name());
    row.values.push_back(rs.Fields(k).Value());
  }
  rs.Close();
  return true;
}

// Adds `row` to `table` without its first column (the key the database assigns); the new key.
int32_t InsertWithoutKey(db::Connection& portal, const std::string& table, const Row& row) {
  std::string columns;
  std::string marks;
  std::vector<vb::Variant> values;
  // Starts at 1 to leave out the key. For example, columns meter_id, meter_name and meter_nr give
  // "INSERT INTO t (meter_name, meter_nr) VALUES (?, ?)".
  for (size_t k = 1; k < row.names.size(); ++k) {
    // Column names are pasted into the SQL, so each must pass PlainName; a failing name ends the
    // insert before anything is sent.
    if (!PlainName(row.names[k])) throw vb::VbError(5, "Ungültiger Spaltenname");
    columns += (values.empty() ? "" : ", ") + row.names[k];
    marks += values.empty() ? "?" : ", ?";
    values.push_back(row.values[k]);
  }
  ExecuteBound(portal, "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")",
               values);
  // The key the database gave the new row, read on the same connection right after the insert.
  return LastInsertId(portal);
}

// The highest value of a query "SELECT max(...) as NextNumber ...", 0 for none.
int32_t HighestNumber(db::Connection& portal, const std::string& sql,
                      const std::vector<vb::Variant>& values) {
  Row row;
  bool opened = false;
  if (!FirstRow(portal, sql, values, row, opened)) return 0;
  const vb::Variant value = row.values.empty() ? vb::Variant() : row.values[0];
  // max over no rows is null, which gives 0, as do a failed open and an empty result.
  if (value.IsNull() || value.IsEmpty()) return 0;
  return static_cast<int32_t>(vb::Round(vb::CDbl(value)));
}

// Copies the lowest index row of `source_id` onto `new_id`; the step code. Errors reach the
// caller.
int16_t CopyLowestIndex(db::Connection& portal, int32_t source_id, int32_t new_id) {
  // Returns -1 for a missing id or a failed open, -2 when the source has no index row and -3 after
  // the copy.
  if (source_id <= 0 || new_id <= 0) return -1;
  Row row;
  bool opened = false;
  // The lowest index_id comes first, with ties broken by the index row's own key.
  const bool found = FirstRow(portal,
                              " select * from lumio_meter_indices where meter_id = ?"
                              " ORDER BY index_id, meter_indice_id",
                              {vb::Variant(source_id)}, row, opened);
  if (!opened) return -1;
  if (!found) return -2;
  // Only the meter id changes; the index row's key is left to the database by InsertWithoutKey.
  row.Set("meter_id", vb::Variant(new_id));
  InsertWithoutKey(portal, "lumio_meter_indices", row);
  return -3;
}

// The LIKE pattern of the names that contain `filter`; it is bound whole, so that the
// statement needs no text concatenation, whose form differs from engine to engine.
std::string ContainsPattern(const std::string& filter) { return "%" + filter + "%"; }

// Stores the error text, beeps and logs "Fehler in <procedure> : <text>".
void Trap(const char* procedure, const std::exception& error) {
  LetzterFehler = error.what();
  platform::ui::Beep();
  LogSchreiben(std::string("Fehler in ") + procedure + " : " + LetzterFehler);
}

}  // namespace

int32_t Lumio_Formelzaehler_KundeInGrid(db::Connection& portal, int32_t customer_id,
                                        platform::ui::FlexGrid& grid, const std::string& filter) {
  std::string sql = std::string(kMeterColumns) +
                    " where meter_customer_id = ? AND Lumio_meters.meter_type_id = 3";
  std::vector<vb::Variant> values{vb::Variant(customer_id)};
  // Without a filter the name is not tested at all, so meters with a null name are listed too.
  if (!filter.empty()) {
    sql += " AND Lumio_meters.meter_name LIKE ?";
    values.push_back(vb::Variant(ContainsPattern(filter)));
  }
  return BoundQueryInGrid(portal, sql, values, grid);
}

int32_t Lumio_Meters_MitFormel_DataboxInGrid(db::Connection& portal, int32_t databox_id,
                                             platform::ui::FlexGrid& grid,
                                             const std::string& filter) {
  const int32_t count = BoundQueryInGrid(
      portal,
      std::string(kMeterColumns) +
          " where meter_databox_id = ? AND Lumio_meters.meter_name LIKE ? ORDER BY meter_io_nr",
      {vb::Variant(databox_id), vb::Variant(ContainsPattern(filter))}, grid);
  // On success the grid's own row count is returned, not the query's; any negative count becomes
  // -1.
  return count < 0 ? -1 : grid.Rows();
}

int32_t Lumio_Formelzaehler_TeileInGrid(db::Connection& portal, int32_t formula_id,
                                        platform::ui::FlexGrid& grid) {
  // Only index 1 of each part is joined, so each part row shows once, sorted by line name and then
  // by insert order.
  return BoundQueryInGrid(
      portal,
      " SELECT Lumio_meters.meter_id , meter_name, meter_factor AS Fa, meter_impulse AS Imp,"
      " meter_value_offset AS `Offset`, meter_digits AS Stellen,"
      " lumio_meter_indices.index_type_id AS Type,"
      " lumio_arithmetic_meter_parts.meter_z_nr AS meter_z_nr"
      " FROM lumio_arithmetic_meter_parts INNER JOIN Lumio_meters"
      " ON Lumio_meters.meter_id = lumio_arithmetic_meter_parts.meter_id"
      " INNER JOIN lumio_meter_indices ON Lumio_meters.meter_id = lumio_meter_indices.meter_id"
      " Where a_meter_id = ? AND lumio_meter_indices.index_id = 1"
      " ORDER BY lumio_arithmetic_meter_parts.meter_z_nr, lumio_arithmetic_meter_parts.part_id",
      {vb::Variant(formula_id)}, grid);
}

int32_t LumioGetMeter_ID_AusMeterNr(db::Connection& portal, int32_t customer_id,
                                    const std::string& meter_nr, uint8_t& index_type) {
  // The number is compared here, by the rule of every portal name (rows_by_name.h).
  std::vector<FieldRow> rows;
  // The fixed conditions, customer and index 1, are bound; the number itself is compared by
  // ReadRowsForName's rule, not in SQL.
  if (!ReadRowsForName(portal,
                       "SELECT lumio_meters.meter_id, meter_nr, index_type_id from lumio_meters"
                       " INNER JOIN lumio_meter_indices"
                       " ON lumio_meters.meter_id = lumio_meter_indices.meter_id",
                       {"meter_customer_id", "lumio_meter_indices.index_id"},
                       {vb::Variant(customer_id), vb::Variant(1)}, "meter_nr", meter_nr,
                       "lumio_meters.meter_id", rows)) {
    return -1;
  }
  const FieldRow* row = FirstRowNamed(rows, meter_nr);
  // No matching row, or a row with fewer than three fields, gives -1 and leaves index_type
  // unchanged.
  if (row == nullptr || row->size() < 3) return -1;
  index_type = static_cast<uint8_t>(FieldNumber((*row)[2]));
  return FieldNumber((*row)[0]);
}

int32_t Lumio_GetNextNumberWhere(db::Connection& portal, const std::string& column,
                                 const std::string& where_column, int32_t where_value,
                                 const std::string& table) {
  // Any name that is not plain gives 0 without a query.
  if (!PlainName(column) || !PlainName(where_column) || !PlainName(table)) return 0;
  const int32_t n = HighestNumber(
      portal,
      "SELECT max(" + column + ") as NextNumber from " + table + " where " + where_column + " = ?",
      {vb::Variant(where_value)});
  // Returns the highest value plus one, so a highest io_nr of 7 gives 8; no row gives 0.
  return n > 0 ? n + 1 : n;
}

int32_t Lumio_GetNextNumber(db::Connection& portal, const std::string& column,
                            const std::string& table) {
  if (!PlainName(column) || !PlainName(table)) return 0;
  const int32_t n =
      HighestNumber(portal, "SELECT max(" + column + ") as NextNumber from " + table, {});
  if (n <= 0) return 0;
  // For meter_id the highest value itself is returned, for every other column the next one: a
  // highest value of 42 gives 42 for meter_id and 43 elsewhere.
  return column == "meter_id" ? n : n + 1;
}

int32_t Lumio_NextFormelKopieLznr(db::Connection& portal) {
  const int32_t highest = HighestNumber(
      portal, "SELECT max(meter_lznr) as NextNumber from Lumio_meters where meter_lznr >= ?",
      {vb::Variant(kFormelKopieLznrAb)});
  // Copies take numbers from kFormelKopieLznrAb upward: the first copy gets kFormelKopieLznrAb,
  // later ones the highest such number plus one.
  return highest >= kFormelKopieLznrAb ? highest + 1 : kFormelKopieLznrAb;
}

int16_t Lumio_Meters_Index_1_Anlegen(db::Connection& portal, int32_t source_id, int32_t new_id) {
  try {
    return CopyLowestIndex(portal, source_id, new_id);
  } catch (const std::exception& error) {
    Trap("Lumio_Meters_Index_1_Anlegen", error);
    // An error is logged through Trap and also answered with -3.
    return -3;
  }
}

int16_t Lumio_Meters_Formelzaehler_Kopieren(db::Connection& portal, int32_t source_id) {
  if (source_id <= 0) {
    LetzterFehler = "Kein Formelzähler gewählt";
    return -1;
  }
  bool in_transaction = false;
  try {
    Row row;
    bool opened = false;
    const bool found = FirstRow(portal, " select * from Lumio_meters where meter_id = ?",
                                {vb::Variant(source_id)}, row, opened);
    // A failed open returns -1 before anything is written.
    if (!opened) return -1;
    if (!found) {
      LetzterFehler = "Zähler " + std::to_string(source_id) + " nicht in der Lumio gefunden!";
      return -2;
    }
    // Name and number get the prefix "Kopie "; every other column, type and databox included, is
    // copied as it is.
    row.Set("meter_name", vb::Variant("Kopie " + vb::CStr(row.Get("meter_name"))));
    row.Set("meter_nr", vb::Variant("Kopie " + vb::CStr(row.Get("meter_nr"))));
    // The copy number is fetched before the transaction begins.
    row.Set("meter_lznr", vb::Variant(Lumio_NextFormelKopieLznr(portal)));
    portal.BeginTrans();
    in_transaction = true;
    const int32_t new_id = InsertWithoutKey(portal, "Lumio_meters", row);
    // Its step code is not checked; errors come as exceptions and roll back the whole copy.
    CopyLowestIndex(portal, source_id, new_id);
    // The part list is copied inside the database with the new meter as a_meter_id, in the
    // source's part order; the line names in meter_z_nr stay as they are.
    ExecuteBound(portal,
                 " INSERT INTO lumio_arithmetic_meter_parts (a_meter_id, meter_id, meter_z_nr)"
                 " SELECT ?, meter_id, meter_z_nr FROM lumio_arithmetic_meter_parts"
                 " where a_meter_id = ? ORDER BY part_id",
                 {vb::Variant(new_id), vb::Variant(source_id)});
    portal.CommitTrans();
    // -3 stands for a finished copy.
    return -3;
  } catch (const std::exception& error) {
    if (in_transaction) {
      RollbackQuietly(portal);
    }
    Trap("Lumio_Meters_Formelzaehler_Kopieren", error);
    return -99;
  }
}

int32_t Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(db::Connection& portal, int32_t source_id,
                                                      int32_t databox_id, int32_t type_id) {
  if (databox_id <= 0) {
    LogSchreiben("Formelzaehler_CopyIn_VBZ_Databox meter_databox_id_neu <= 0");
    return -1;
  }
  if (source_id <= 0) {
    LogSchreiben("Formelzaehler_CopyIn_VBZ_Databox Meter_id_Quelle <= 0");
    return -1;
  }
  // step records how far the call got: an exception while reading the source returns -1, any later
  // exception -3.
  int32_t step = -1;
  bool in_transaction = false;
  try {
    Row row;
    bool opened = false;
    const bool found = FirstRow(portal, " select * from Lumio_meters where meter_id = ?",
                                {vb::Variant(source_id)}, row, opened);
    if (!opened) {
      LogSchreiben("Formelzaehler_CopyIn_VBZ_Databox Meter_id_Quelle " + LetzterFehler);
      return -1;
    }
    step = -2;
    if (!found) return -2;
    step = -3;
    row.Set("meter_name", vb::Variant("VBZ " + vb::CStr(row.Get("meter_name"))));
    row.Set("meter_nr", vb::Variant("VBZ " + vb::CStr(row.Get("meter_nr"))));
    row.Set("meter_type_id", vb::Variant(type_id));
    row.Set("meter_databox_id", vb::Variant(databox_id));
    row.Set("meter_lznr", vb::Variant(Lumio_NextFormelKopieLznr(portal)));
    // The copy gets the next io number in the target databox plus one. With a highest meter_io_nr
    // of 7, Lumio_GetNextNumberWhere gives 8 and the copy gets 9; an empty databox gives 0 and the
    // copy gets 1.
    row.Set("meter_io_nr",
            vb::Variant(1 + Lumio_GetNextNumberWhere(portal, "meter_io_nr", "meter_databox_id",
                                                     databox_id, "Lumio_meters")));
    portal.BeginTrans();
    in_transaction = true;
    // Only the meter row and its lowest index are copied here, not the part list.
    const int32_t new_id = InsertWithoutKey(portal, "Lumio_meters", row);
    CopyLowestIndex(portal, source_id, new_id);
    portal.CommitTrans();
    // On success the new meter's key is returned.
    return new_id;
  } catch (const std::exception& error) {
    if (in_transaction) {
      RollbackQuietly(portal);
    }
    Trap("Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox", error);
    return step;
  }
}

int16_t Lumio_Meter_Loeschen_Alles(int32_t meter_id, const std::string& suffix) {
  LogSchreiben("Starte löschen AktMeter_ID = " + std::to_string(meter_id));
  try {
    // An empty readings name fails only at its own statement, after the meter row has already been
    // deleted.
    const std::string readings = PortalReadingsTable(adoExport, suffix);
    const std::vector<std::string> statements{
        "delete from  lumio_meters WHERE meter_id = ?",
        readings.empty() ? std::string() : "delete from  " + readings + " WHERE meter_id = ?",
        "delete from  lumio_meter_indices WHERE meter_id = ?",
        "delete from  lumio_enpi_meters WHERE enpi_meter_id = ?",
        "delete from  lumio_enpi_meter_verb WHERE enpi_meter_id = ?",
        "delete from  lumio_meter_key_figures  WHERE key_figure_meter_id = ?",
        "delete from  lumio_meter_timetable  WHERE meter_id = ?",
        "delete from  lumio_saved_indy_charts_meter WHERE meter_id = ?",
        "delete from lumio_saved_pie_charts_meter WHERE meter_id = ?",
        "delete from lumio_seu_meters WHERE enpi_meter_id = ?"};
    // The statements run one by one without a transaction: those done before an error stay, and
    // the error stops the rest.
    for (const std::string& sql : statements) {
      if (sql.empty()) throw vb::VbError(5, "Ungültige Kundennummer: " + suffix);
      ExecuteBound(adoExport, sql, {vb::Variant(meter_id)});
    }
    return 0;
  } catch (const std::exception& error) {
    Trap("Lumio_Meter_Loeschen_Alles", error);
    return -99;
  }
}

}  // namespace orvo
