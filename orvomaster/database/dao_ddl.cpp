/*
 * Builds DAO table definitions: it creates a table together with its first field, or adds a field
 * to an existing table. Both functions catch every exception and keep its text in LetzterFehler.
 * The table function reports which step failed, and the field function returns the error number.
 */
#include "orvomaster/database/dao_ddl.h"

#include "orvomaster/foundation/state.h"
#include "platform/db/data_types.h"
#include "platform/vb/error.h"

namespace orvo {

namespace {

namespace dao = platform::db::dao;
namespace vb = platform::vb;

// A VbError gives its own number, and any other exception counts as an invalid call.
int32_t NumberOf(const std::exception& error) {
  auto* vb_error = dynamic_cast<const vb::VbError*>(&error);
  return vb_error != nullptr ? vb_error->Number() : vb::kErrInvalidCall;
}

}  // namespace

int16_t DDL_CreateTableDAO(dao::Database& database, const std::string& tableName,
                           const std::string& fieldName, int16_t typeCode, int32_t attributes) {
  // The result stays -1 while the definition and its first field are built.
  int16_t result = -1;
  try {
    dao::TableDef table = database.CreateTableDef(tableName);
    dao::Field first = table.CreateField(fieldName, typeCode);
    first.SetAttributes(attributes);
    table.Fields().Append(first);
    // From here on a failure can only come from the append to the database, so -2 marks this step;
    // an existing table name fails here.
    result = -2;
    database.TableDefs().Append(table);
    result = 0;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  return result;
}

int32_t DDL_AddFieldDAO(dao::Database& database, const std::string& tableName,
                        const std::string& fieldName, int16_t typeCode, int32_t size) {
  try {
    dao::TableDef table = database.TableDefs().Item(tableName);
    // Size 16 on a Long means a counter, so the field is created with size 0 and given the
    // autoincrement attribute instead.
    bool counter = size == 16 && typeCode == platform::db::dbLong;
    dao::Field field = table.CreateField(fieldName, typeCode, counter ? 0 : size);
    if (counter) field.SetAttributes(platform::db::dbAutoIncrField);
    table.Fields().Append(field);
    return 0;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return NumberOf(e);
  }
}

}  // namespace orvo
