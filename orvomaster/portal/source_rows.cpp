/*
 * Copies every row of an opened query into SourceRow objects of name/value pairs, so the recordset
 * is closed before the caller goes on. Field lookup compares upper-cased names.
 */
#include "orvomaster/portal/source_rows.h"

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "platform/db/db_errors.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

const vb::Variant* SourceRow::Find(const std::string& name) const {
  const std::string wanted = vb::UCase(name);
  // The search is linear. If two fields share a name up to case, the first one wins.
  for (const auto& [field, value] : fields_) {
    if (vb::UCase(field) == wanted) return &value;
  }
  return nullptr;
}

const vb::Variant& SourceRow::Field(const std::string& name) const {
  if (const vb::Variant* value = Find(name)) return *value;
  // Raises the same error number ADO gives for a missing field, so callers can treat both the same
  // way.
  throw vb::VbError(db::kAdoItemNotFound, "Feld nicht gefunden: " + name);
}

std::string SourceRow::Text(const std::string& name) const {
  const vb::Variant& value = Field(name);
  return value.IsNull() || value.IsEmpty() ? std::string() : vb::CStr(value);
}

bool ReadSourceRows(db::Connection& connection, const std::string& sql,
                    const std::vector<vb::Variant>& values, std::vector<SourceRow>& rows) {
  db::Recordset rs;
  if (!OpenBoundQuery(connection, rs, sql, values)) return false;
  try {
    // rows is cleared only once the query has opened. An error while reading rethrows with rows
    // partly filled.
    rows.clear();
    const int count = rs.FieldCount();
    for (; !rs.Eof(); rs.MoveNext()) {
      std::vector<std::pair<std::string, vb::Variant>> fields;
      for (int k = 0; k < count; ++k)
        fields.emplace_back(rs.Fields(k).Name(), rs.Fields(k).Value());
      rows.emplace_back(std::move(fields));
    }
    rs.Close();
  } catch (...) {
    // Closes the recordset before rethrowing, so no result stays open on the error path.
    CloseQuietly(rs);
    throw;
  }
  return true;
}

}  // namespace orvo
