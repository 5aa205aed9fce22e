#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// The rows of a basis table, read whole before the portal is written, so that no result stays
// open while either database changes. A field is found by its name without regard to case.
namespace orvo {

// One row: its fields by name.
class SourceRow {
 public:
  explicit SourceRow(std::vector<std::pair<std::string, platform::vb::Variant>> fields)
      : fields_(std::move(fields)) {}

  // The value of field `name`; a name the row does not have raises error 3265, as reading a
  // missing field of a recordset does.
  const platform::vb::Variant& Field(const std::string& name) const;
  // The value of field `name`; nullptr when the row has no such field.
  const platform::vb::Variant* Find(const std::string& name) const;
  // The field's value as text; Null and Empty give "".
  std::string Text(const std::string& name) const;

 private:
  std::vector<std::pair<std::string, platform::vb::Variant>> fields_;
};

// Every row of `sql` on `connection`, its "?" filled from `values` (OpenBoundQuery; a failure
// to open is logged there). False when the query does not open; an error while reading raises.
bool ReadSourceRows(platform::db::Connection& connection, const std::string& sql,
                    const std::vector<platform::vb::Variant>& values, std::vector<SourceRow>& rows);

}  // namespace orvo
