/*
 * Moves the readings of the Mandant's M-Bus meters from their counter files into the portal. It
 * connects the basis database, finds the customer from MandantNr, and lists the customer's meters
 * in databox 20. For each meter it loads the basis meter by meter_lznr and picks the transfer
 * routine by the file name. A failing meter does not stop the loop; every meter adds one Ok or
 * FEHLER line to a summary, which is left in LetzterFehler.
 */
#include "orvomaster/portal/mbus_meter_import.h"

#include <exception>
#include <string>

#include "orvomaster/counterfiles/meter_record.h"
#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/meter_load_dao.h"
#include "orvomaster/portal/counter_file_transfer.h"
#include "orvomaster/portal/portal_lookups.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The databox of a customer's M-Bus meters.
constexpr int32_t kMBusDatabox = 20;
// Counter files hold standard time, the portal UTC.
constexpr int32_t kShift = 3600;

}  // namespace

int16_t Lumio_MBusZaehlerImport_RB6(db::Connection& portal, int16_t& /*engine_type*/,
                                    StatusLabel& label, bool neu_import) {
  std::string summary;
  db::Recordset rs;
  try {
    // The basis connection must be open before ZaehlerDatenLaden reads daoBasis in the loop.
    ADO_ConnectBasis();
    const int32_t customer =
        static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(portal, MandantNr));
    // A customer id of 0 or less means the Mandant has no portal customer, so there is nothing to
    // import.
    if (customer <= 0) {
      LetzterFehler = "FEHLER Customer_ID = " + std::to_string(customer);
      LogSchreiben(LetzterFehler);
      return -2;
    }
    if (!OpenBoundQuery(portal, rs,
                        " SELECT * from lumio_meters where meter_customer_id = ? And "
                        "meter_databox_id = ? ORDER BY meter_id",
                        {vb::Variant(customer), vb::Variant(kMBusDatabox)})) {
      LetzterFehler = "FEHLER laden der MBus Zählerliste";
      LogSchreiben(LetzterFehler);
      return -3;
    }
    LogSchreiben("*************** Bearbeite RB6 Importliste MBus Zähler ************************");
    for (; !rs.Eof(); rs.MoveNext()) {
      // Lets the UI handle events between meters, since a long list of files would otherwise
      // freeze it.
      platform::ui::DoEvents();
      const vb::Variant field = rs.Fields("meter_lznr").Value();
      // A NULL meter_lznr becomes 0; text is parsed with Val, so a non-numeric value also ends up
      // as a number rather than an error.
      const int32_t number = field.IsNull() ? 0 : static_cast<int32_t>(vb::Val(vb::CStr(field)));
      const std::string lznr = std::to_string(number);
      const int32_t meter_id = vb::CLng(rs.Fields("meter_id").Value());
      ZaehlerTyp meter;
      // Only a load result of 0 leads to a transfer. Any other result skips it and is reported
      // below under that same value.
      int32_t result = ZaehlerDatenLaden(daoBasis, vb::Variant(number), meter);
      const std::string& path = meter.DatenDatei;
      if (result == 0) {
        LogSchreibenAdmin("Bearbeite Zähler " + meter.ZNr + " " + path + " lznr=" + lznr +
                          " meter_id=" + std::to_string(meter_id));
        // The path is upper-cased so ".orvo" in any case picks the RB6 transfer; every other file
        // goes to the M-Bus RB transfer. Both get the one-hour shift from standard time to UTC.
        if (vb::UCase(path).find(".ORVO") != std::string::npos) {
          result = RB6_In_LumioUebertragen(portal, MandantNr, path, meter_id, 1, label, kShift,
                                           neu_import);
        } else {
          result = MBus_RB_DateiIn_Lumio_MeterReadingsUebertragen(portal, MandantNr, path, meter_id,
                                                                  1, label, kShift, neu_import, 0);
        }
      }
      // A non-negative result is the number of values transferred, as the Ok line states.
      if (result >= 0) {
        const std::string line = meter.ZNr + " " + path + " RB6 in Lumio Ok ." +
                                 std::to_string(result) + " Daten übertragen";
        LogSchreibenAdmin(line);
        summary += line + "\r\n";
      } else {
        const std::string rc =
            " RB6 in Lumio rc = " + std::to_string(result) + "  " + LetzterFehler;
        LogSchreiben("FEHLER MBusZaehlerImport_RB6 " + meter.ZNr + " " + path + " lznr=" + lznr +
                     " meter_id=" + std::to_string(meter_id) + " " + rc);
        summary += "FEHLER " + meter.ZNr + " " + path + rc + "\r\n";
      }
    }
    rs.Close();
    // The summary replaces LetzterFehler even on success, so the caller can show the per-meter
    // lines.
    LetzterFehler = summary;
    return 0;
  } catch (const std::exception& error) {
    CloseQuietly(rs);
    LetzterFehler = summary + "\r\n" + error.what();
    return -99;
  }
}

}  // namespace orvo
