#include "orvomaster/portal/databox_address.h"

#include <exception>
#include <string>

#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/portal_lookups.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace vb = platform::vb;

int32_t Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen(platform::db::Connection& portal,
                                                  TolvTyp& record) {
  // The record comes fresh from the collector list on every run, its cache empty: the
  // customer is looked up and the number written in the same call.
  if (record.Customer_id == 0) {
    record.Customer_id = static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(portal, MandantNr));
    if (record.Customer_id == 0) return -1;
  }
  const std::string statement =
      " SELECT databox_connection_number from lumio_databoxes where databox_id = " +
      std::to_string(record.Databox_id);
  LogSchreibenAdmin("Fehler Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen : " + statement);
  const std::string number =
      ADO_GetTabellenFeld(portal, "lumio_databoxes", "databox_id", vb::Variant(record.Databox_id),
                          "databox_connection_number");
  if (number.empty()) {
    LogSchreibenAdmin("Fehler Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen : " + statement);
    return -3;
  }
  if (number != record.MODEMNR) {
    try {
      ExecuteBound(portal,
                   "UPDATE lumio_databoxes SET databox_connection_number = ? WHERE databox_id = ?",
                   {vb::Variant(record.MODEMNR), vb::Variant(record.Databox_id)});
    } catch (const std::exception& error) {
      LetzterFehler = error.what();
      LogSchreiben("Fehler Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen : " + LetzterFehler);
      return -3;
    }
    // The changes of a collector's address are kept in a file of their own beside the daily
    // log, so that they can be followed over days.
    LogSchreiben(MandantNr + " " + record.iername +
                     " Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen : " + statement,
                 "Test_IP.log");
  }
  return 0;
}

}  // namespace orvo
