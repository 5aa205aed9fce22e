/*
 * Loads and saves the HS_Dateien rows of one collector, keyed by LTolvNr = record.iernr, and
 * creates QuelmCfgTabelle. Loading fills entries from place 0 in row order and reports the count,
 * -2 for no rows or -1 for a failure; Quelm_HS_DateienFestlegen saves its built-in list only after
 * a -2. Saving deletes the collector's rows and inserts the entries in use inside one transaction,
 * so a failure leaves the earlier rows as they were. Both report errors in LetzterFehler and the
 * daily log.
 */
#include "orvomaster/acquisition/memory_file_table.h"

#include <exception>
#include <iterator>
#include <string>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/dao_ddl.h"
#include "orvomaster/database/ddl_text.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The entry fields read from one row of HS_Dateien.
void ReadEntry(const db::Recordset& rs, TolvHSDatei& entry) {
  // Columns are looked up by name, so their order in the table does not matter.
  auto value = [&rs](const char* column) { return rs.Fields(column).Value(); };
  // Nr, EingVon and EingBis go through CByte; a stored value such as 300 makes reading fail, and
  // the whole load returns -1.
  entry.HS_Nr = vb::CByte(value("HS_Nr"));
  entry.HS_DName = vb::CStr(value("HS_DName"));
  entry.HS_AnzDaten = vb::CLng(value("HS_AnzDaten"));
  entry.HS_SpalteTm = vb::CLng(value("HS_SpalteTm"));
  entry.HS_SpalteSpPlatzNr = vb::CLng(value("HS_SpalteSpPlatzNr"));
  entry.HS_SpalteStartEing = vb::CLng(value("HS_SpalteStartEing"));
  entry.HS_AnzEing = vb::CLng(value("HS_AnzEing"));
  entry.HS_BefRead = vb::CStr(value("HS_BefRead"));
  entry.HS_BefInfo = vb::CStr(value("HS_BefInfo"));
  entry.HS_EingOffset = vb::CLng(value("HS_EingOffset"));
  entry.HS_EingVon = vb::CByte(value("HS_EingVon"));
  entry.HS_EingBis = vb::CByte(value("HS_EingBis"));
}

// An entry that no memory file uses.
void FreeEntry(TolvHSDatei& entry) {
  // Only the layout fields are reset; HS_AnzDaten, the positions and HS_EingOffset keep what they
  // held.
  entry.HS_Nr = 0;
  entry.HS_BefRead.clear();
  entry.HS_BefInfo = "g";
  entry.HS_DName.clear();
  entry.HS_SpalteSpPlatzNr = 1;
  entry.HS_SpalteTm = 2;
  entry.HS_SpalteStartEing = 3;
  entry.HS_AnzEing = 0;
  entry.HS_EingVon = 0;
  entry.HS_EingBis = 0;
}

// The placeholders follow the order of the values array in the save, LTolvNr first.
constexpr char kInsertEntry[] =
    "INSERT INTO HS_Dateien (LTolvNr, HS_Nr, HS_DName, HS_AnzDaten, HS_SpalteTm, "
    "HS_SpalteSpPlatzNr, HS_SpalteStartEing, HS_AnzEing, HS_BefRead, HS_BefInfo, "
    "HS_EingOffset, HS_EingVon, HS_EingBis) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

}  // namespace

int32_t Quelm_HS_DateienLadenAusTbl(db::Connection& connection, TolvTyp& record) {
  db::Recordset rs;
  // The collector number is bound as a parameter, not written into the text.
  if (!OpenBoundQuery(connection, rs, "Select * from HS_Dateien where LTolvNr=?",
                      {vb::Variant(record.iernr)})) {
    // An open that fails reports -1, which the catalogue does not treat as an empty table, so
    // nothing is saved.
    return -1;
  }
  int32_t k = 0;
  try {
    for (; !rs.Eof(); rs.MoveNext()) {
      // The record has room for 12 files; further rows are named in the log and left out.
      if (k > kMaxHSDateiNr) {
        LogSchreiben("Quelm_HS_DateienLadenAusTbl : mehr als " + std::to_string(k) +
                     " Speicherdateien für LTolvNr " + std::to_string(record.iernr) +
                     ", weitere Zeilen werden ignoriert");
        break;
      }
      ReadEntry(rs, record.HS_Datei[k]);
      ++k;
    }
    rs.Close();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in Quelm_HS_DateienLadenAusTbl : " + LetzterFehler);
    return -1;
  }
  // Only a query that ran and found no rows gives -2; HS_AnzDateien is then left unchanged.
  if (k == 0) return -2;
  record.HS_AnzDateien = static_cast<uint8_t>(k);
  // Places k to 8 are freed; with one row loaded, places 1 to 8 become free, and with nine or more
  // rows none are.
  for (int32_t i = k; i <= 8; ++i) FreeEntry(record.HS_Datei[i]);
  return k;
}

int32_t Quelm_HS_DateienSpeichernInTbl(db::Connection& connection, TolvTyp& record) {
  // The old rows go and the new ones come in one transaction: a save cut off half-way must
  // not leave a partial catalogue that later loads would take for the collector's own.
  bool in_transaction = false;
  try {
    connection.BeginTrans();
    in_transaction = true;
    db::Command remove;
    remove.SetActiveConnection(connection);
    remove.SetCommandText("Delete from HS_Dateien where LTolvNr=?");
    remove.AppendParameter(vb::Variant(record.iernr));
    remove.Execute();

    db::Command insert;
    insert.SetActiveConnection(connection);
    insert.SetCommandText(kInsertEntry);
    for (int32_t k = 0; k < record.HS_AnzDateien; ++k) {
      TolvHSDatei& entry = record.HS_Datei[CheckedIndex(k, kMaxHSDateiNr)];
      // Empty commands are replaced in the record itself, so the caller sees r0 and g0 after the
      // save.
      if (entry.HS_BefRead.empty()) entry.HS_BefRead = "r0";
      if (entry.HS_BefInfo.empty()) entry.HS_BefInfo = "g0";
      const vb::Variant values[] = {
          vb::Variant(record.iernr),
          vb::Variant(entry.HS_Nr),
          vb::Variant(entry.HS_DName),
          vb::Variant(entry.HS_AnzDaten),
          vb::Variant(entry.HS_SpalteTm),
          vb::Variant(entry.HS_SpalteSpPlatzNr),
          vb::Variant(entry.HS_SpalteStartEing),
          vb::Variant(entry.HS_AnzEing),
          vb::Variant(entry.HS_BefRead),
          vb::Variant(entry.HS_BefInfo),
          vb::Variant(entry.HS_EingOffset),
          vb::Variant(entry.HS_EingVon),
          vb::Variant(entry.HS_EingBis),
      };
      for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
        // The first entry appends the 13 parameters; later entries overwrite them by position,
        // reusing the one prepared command.
        if (k == 0) {
          insert.AppendParameter(values[i]);
        } else {
          insert.SetParameter(i, values[i]);
        }
      }
      insert.Execute();
    }
    // Only this commit makes the delete and all inserts take effect together.
    connection.CommitTrans();
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    if (in_transaction) {
      try {
        // A rollback that fails is ignored so that LetzterFehler keeps the first error.
        connection.RollbackTrans();
      } catch (const std::exception&) {
        // Ended already; the first error is the one to report.
      }
    }
    LogSchreiben("Fehler in Quelm_HS_DateienSpeichernInTbl : " + LetzterFehler);
    return -1;
  }
}

void Quelm_CfgTabelleErzeugen() {
  // Any nonzero result from creating the table with its auto-increment key skips adding the four
  // fields.
  if (DDL_CreateTableDAO(daoBasis, "QuelmCfgTabelle", "nr", kDaoLong, kDaoAutoIncrField) != 0) {
    return;
  }
  DDL_AddFieldDAO(daoBasis, "QuelmCfgTabelle", "LTolvNr", kDaoLong, 20);
  DDL_AddFieldDAO(daoBasis, "QuelmCfgTabelle", "CfgName", kDaoText, 30);
  DDL_AddFieldDAO(daoBasis, "QuelmCfgTabelle", "AnzEintr", kDaoLong, 20);
  DDL_AddFieldDAO(daoBasis, "QuelmCfgTabelle", "BefNr", kDaoByte, 20);
}

}  // namespace orvo
