/*
 * Plain int enumerations with ADO's numeric values, which the database objects take as arguments
 * and report back. Code written against ADO's constant names therefore keeps ADO's numbers.
 */
#pragma once

namespace platform::db {

// The ADO enumerations the program passes and reads, with ADO's numbers.

enum CursorTypeEnum : int {
  adOpenUnspecified = -1,
  adOpenForwardOnly = 0,
  adOpenKeyset = 1,
  adOpenDynamic = 2,
  adOpenStatic = 3,
};

enum LockTypeEnum : int {
  adLockUnspecified = -1,  // the recordset's own: read-only
  adLockReadOnly = 1,
  adLockPessimistic = 2,
  adLockOptimistic = 3,
  adLockBatchOptimistic = 4,
};

enum CursorLocationEnum : int {
  adUseServer = 2,
  adUseClient = 3,
};

enum ObjectStateEnum : int {
  adStateClosed = 0,
  adStateOpen = 1,
};

enum ConnectModeEnum : int {
  adModeUnknown = 0,
  adModeRead = 1,
  adModeWrite = 2,
  adModeReadWrite = 3,
  // 16 is a sharing bit that is OR'ed with a read/write mode, so adModeReadWrite |
  // adModeShareDenyNone gives 3 | 16 = 19.
  adModeShareDenyNone = 16,
};

enum CommandTypeEnum : int {
  adCmdUnspecified = -1,
  adCmdText = 1,
  adCmdTable = 2,
  adCmdStoredProc = 4,
  adCmdUnknown = 8,
  adCmdTableDirect = 512,
  // In ADO, 128 is an execute option that is OR'ed with a command type, not a command type of its
  // own.
  adExecuteNoRecords = 128,
};

enum EditModeEnum : int {
  adEditNone = 0,
  adEditInProgress = 1,
  adEditAdd = 2,
  adEditDelete = 4,
};

enum SearchDirectionEnum : int {
  adSearchBackward = -1,
  adSearchForward = 1,
};

enum PersistFormatEnum : int {
  adPersistADTG = 0,
  adPersistXML = 1,
};

enum SchemaEnum : int {
  adSchemaColumns = 4,
  adSchemaTables = 20,
};

enum FilterGroupEnum : int {
  adFilterNone = 0,
};

}  // namespace platform::db
