/*
 * Closes recordsets and rolls back transactions on exit paths. An exception from the close or
 * rollback is swallowed. The ADO recordset is closed only when its State reports open, and the DAO
 * one only when IsOpen.
 */
#include "orvomaster/database/close_quietly.h"

#include <exception>

#include "platform/db/ado_enums.h"

namespace orvo {

void CloseQuietly(platform::db::Recordset& recordset) {
  try {
    if (recordset.State() == platform::db::adStateOpen) recordset.Close();
  } catch (const std::exception&) {
  }
}

void CloseQuietly(platform::db::dao::Recordset& recordset) {
  try {
    if (recordset.IsOpen()) recordset.Close();
  } catch (const std::exception&) {
  }
}

void RollbackQuietly(platform::db::Connection& connection) {
  try {
    connection.RollbackTrans();
  } catch (const std::exception&) {
  }
}

}  // namespace orvo
