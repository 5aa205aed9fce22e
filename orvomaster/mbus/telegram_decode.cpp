#include "orvomaster/mbus/telegram_decode.h"

#include <exception>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/mbus/reply_fields.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The meter number of the meter whose MB_id is `ident`; 0 when there is none.
int32_t MeterOfIdent(const std::string& ident) {
  const std::string found = ADO_GetTabellenFeld(adobasis, "zaehler", "MB_id",
                                                vb::Variant(vb::LTrim(ident)), "lznr", "", true);
  int32_t lznr = 0;
  if (!ReadValue(found, lznr)) return 0;
  return lznr;
}

// Takes the new value and read time of record `w`, keeping the previous ones, and forms the
// rate per hour when both times are known and differ.
void TakeValue(MBusSatzWert& w, double wert, int32_t readTime) {
  w.TmWertAlt = w.TmWert;
  w.WertAlt = w.Wert;
  w.TmWert = readTime;
  w.Wert = wert;
  const int32_t span = w.TmWert - w.TmWertAlt;
  if (span != 0 && w.TmWertAlt != 0) w.ProStunde = (w.Wert - w.WertAlt) / span * 3600.0;
}

}  // namespace

int32_t MBus_TelegrammAuswerten(platform::automation::Object& control, MBusSatzTyp& satz,
                                const std::string& telegram, int32_t& readTime) {
  int32_t result = -1;
  try {
    control.Put("LNGLanguage", vb::Variant(int32_t{1}));
    control.Call("APPInterpretTelegramHex", {vb::Variant(telegram)});
    const int32_t empfang = vb::CLng(control.Get("APPReceiveTest"));
    if (empfang < 0 || empfang > 3) return result;
    satz.MB_Id = vb::CStr(control.Get("APPDeviceIDDec"));
    satz.lznr = MeterOfIdent(satz.MB_Id);
    // The control counts -1 records for anything but a long frame; CByte refuses that and a
    // count above 255 alike.
    const int32_t anzahl = vb::CLng(control.Get("APPDataRecordNumber"));
    satz.AnzDR = vb::CByte(vb::Variant(anzahl));
    for (int32_t k = 1; k <= anzahl; ++k) {
      platform::ui::DoEvents();
      const vb::Variant nr(k);
      MBusSatzWert& w = satz.Werte[k];
      w.VIB = vb::CStr(control.Get("APPVIBAsc", {nr}));
      // The control writes its values with "." as decimal point ("1.234560e+003").
      TakeValue(w, vb::Val(vb::CStr(control.Get("APPValueDec", {nr}))), readTime);
      w.Einheit = vb::CStr(control.Get("APPVIBUnitAsc", {nr}));
    }
    result = 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    result = -2;
  }
  return result;
}

int32_t MBus_EinheitTyp(const std::string& einheit) {
  const std::string gross = vb::UCase(einheit);
  int32_t typ = 0;
  if (vb::InStr(gross, "W") > 0 || vb::InStr(einheit, "/") > 1 || vb::InStr(einheit, "°C") > 0 ||
      vb::InStr(einheit, "COS") > 0 || vb::InStr(einheit, "PA") > 0) {
    typ = 1;
  }
  if (gross == "K") typ = 1;
  if (gross == "BAR") typ = 1;
  if (vb::InStr(gross, "WH") > 0) typ = 0;
  return typ;
}

}  // namespace orvo
