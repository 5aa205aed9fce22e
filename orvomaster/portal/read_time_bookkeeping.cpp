/*
 * Stamps the portal with how current each raw table is. Lumio_Alle_TabellenMaxTmEintragen reads
 * every MINMAXTM row with dateinr 0 into memory and closes that result before any portal write. It
 * then looks up the customer and, for each row, the databox. It passes MaxTm - 3600 to
 * Lumio_Databox_LastReadTmSet and ends with Lumio_Customer_LastActionSet. Errors are reported
 * through the shared LetzterFehler and the log.
 */
#include "orvomaster/portal/read_time_bookkeeping.h"

#include <exception>
#include <vector>

#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/portal_lookups.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// A Tm as the date and time text of the log lines.
std::string DateText(int32_t tm) { return vb::CStr(TmToDate(tm)); }

// One row of MINMAXTM: the raw table and the newest Tm (none when the field is Null).
struct TableMaxTm {
  std::string table;
  std::optional<int32_t> max_tm;
};

}  // namespace

bool Lumio_Databox_LastReadTmSet(db::Connection& portal, int32_t databox_id, int32_t tm) {
  // A closed portal returns false without logging and without touching LetzterFehler.
  if (portal.State() != db::adStateOpen) return false;
  try {
    const int16_t rc =
        ADO_SetTabellenFeld(portal, "lumio_databoxes", "databox_id", vb::Variant(databox_id),
                            "databox_last_successful_read", vb::Variant(tm), vb::Variant(false));
    // ADO_SetTabellenFeld gives 0 when the write succeeds, so only 0 returns true; any other code
    // keeps the LetzterFehler left by that call.
    if (rc == 0) {
      LogSchreibenAdmin("Fehler Lumio_Databox_LastReadTmSet = true");
      return true;
    }
    LogSchreibenAdmin("Fehler Lumio_Databox_LastReadTmSet = false : " + LetzterFehler);
    return false;
  } catch (const std::exception& error) {
    // An exception is turned into a false return, so the caller sees a throw the same way as a
    // failed write.
    LetzterFehler = error.what();
    LogSchreibenAdmin("Fehler ADO_SetTabellenFeld " + LetzterFehler);
    return false;
  }
}

std::optional<bool> Lumio_Customer_LastActionSet(db::Connection& portal,
                                                 const std::string& customer_number,
                                                 const vb::Variant& value) {
  const int32_t id = static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(portal, customer_number));
  // An id of 0 means no such customer, reported as no value rather than false, so the caller can
  // tell a missing customer from a failed write.
  if (id == 0) return std::nullopt;
  return ADO_SetTabellenFeld(portal, "lumio_customers", "customer_id", vb::Variant(id),
                             "customer_last_action", value, vb::Variant(false)) == 0;
}

void Lumio_Alle_TabellenMaxTmEintragen(db::Connection& raw, db::Connection& portal,
                                       const std::string& customer_number) {
  if (raw.State() != db::adStateOpen) {
    LogSchreiben("Fehler beim eintragen MaxTm in Lumio DB Rohdaten nicht geöffnet");
    return;
  }
  if (portal.State() != db::adStateOpen) {
    const std::string text = "Fehler beim eintragen MaxTm in Lumio DB adoExport nicht geöffnet";
    // The log line is written only when the portal has a connection string. LetzterFehler is set
    // either way.
    if (!portal.ConnectionString().empty()) LogSchreiben(text);
    LetzterFehler = text;
    return;
  }
  db::Recordset rs;
  try {
    std::string sql = " select * from MINMAXTM where dateinr=0";
    if (!ADO_GetRecordset(raw, rs, sql, 0, -1, 0, false)) {
      LogSchreiben("Lumio_Alle_TabellenMaxTmEintragen : Fehler beim eintragen MaxTm in Lumio " +
                   LetzterFehler);
      return;
    }
    // The rows are read first, so that no raw-data result stays open while the portal is written.
    std::vector<TableMaxTm> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      const vb::Variant table = rs.Fields("Tabelle").Value();
      const vb::Variant max_tm = rs.Fields("MaxTm").Value();
      // A Null table name becomes "" instead of raising on the conversion.
      TableMaxTm row{table.IsNull() ? std::string() : vb::CStr(table), std::nullopt};
      // Null and Empty both leave max_tm unset, so the row is skipped and logged below instead of
      // writing 0 - 3600.
      if (!max_tm.IsNull() && !max_tm.IsEmpty()) row.max_tm = vb::CLng(max_tm);
      rows.push_back(row);
    }
    rs.Close();

    // The customer lookup and the final stamp use "9000" for "9004". The databox lookup below
    // still receives the unmapped customer_number as its last argument.
    const std::string number = customer_number == "9004" ? std::string("9000") : customer_number;
    int32_t customer_id = static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(portal, number));
    LogSchreiben("databox_customer_id : " + number + " ID = " + std::to_string(customer_id));

    for (const TableMaxTm& row : rows) {
      LogSchreibenAdmin("Suche Databox ID für " + row.table);
      const int32_t databox = static_cast<int32_t>(
          LumioGetDatabox_ID_AusNrUName(portal, customer_id, row.table, customer_number));
      // Ids below 1 count as not found; the row is logged with the lookup's LetzterFehler and the
      // walk goes on.
      if (databox < 1) {
        LogSchreiben("Fehler Lumio_Alle_TabellenMaxTmEintragen :  : " + row.table +
                     " error = " + LetzterFehler);
        continue;
      }
      if (!row.max_tm) {
        LogSchreiben("Fehler Lumio_Alle_TabellenMaxTmEintragen : MaxTm fehlt : " + row.table);
        continue;
      }
      const int32_t max_tm = *row.max_tm;
      LogSchreibenAdmin("MxTm für " + row.table + "MaxTm=" + DateText(max_tm));
      // Example: a MaxTm of 7200 writes 3600. The log lines show the unshifted MaxTm.
      if (Lumio_Databox_LastReadTmSet(portal, databox, max_tm - 3600)) {
        LogSchreiben("Eintragen MaxTm in Lumio für : " + row.table + " Tm = " + DateText(max_tm));
      } else {
        LogSchreiben("Fehler beim eintragen MaxTm in Lumio : Databox id nicht gefunden " +
                     row.table + " " + LetzterFehler);
      }
    }
    // The result is ignored; a missing customer or a failed stamp leaves no trace here.
    Lumio_Customer_LastActionSet(portal, number, vb::Variant(int32_t{0}));
  } catch (const std::exception& error) {
    const auto* vb_error = dynamic_cast<const vb::VbError*>(&error);
    // The VB error number is used when the exception is a VbError and 0 otherwise. The older
    // LetzterFehler text is kept after it.
    LetzterFehler = "Fehler Umio_Alle_TabellenMaxTmEintragen Err = " +
                    std::to_string(vb_error ? vb_error->Number() : 0) + "   " + LetzterFehler;
    LogSchreiben(LetzterFehler);
    // rs may already be closed when the error came after the read loop, hence the quiet close.
    CloseQuietly(rs);
  }
}

}  // namespace orvo
