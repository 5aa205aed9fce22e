#include "orvomaster/devices/quelm_online_answer.h"

#include <exception>
#include <functional>

#include "orvomaster/devices/quelm_station_time.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/vb_division.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

std::string Field(const std::string& answer, int16_t n) { return TextFieldGet(answer, n, ";"); }

// A field read as Val reads: up to the first character that is no part of a number.
double Plain(const std::string& answer, int16_t n) { return vb::Val(Field(answer, n)); }

// A field written the German way ("1'234,5").
double German(const std::string& answer, int16_t n) {
  return ZahlAusText(vb::Variant(Field(answer, n)));
}

// A field read under the regional settings; no number raises error 13.
double Regional(const std::string& answer, int16_t n) {
  return vb::CDbl(vb::Variant(Field(answer, n)));
}

// The value written with `pattern` and read back: a rounding to the pattern's decimals that
// goes half away from zero, as the text form does.
double ThroughText(double value, const char* pattern) {
  return vb::CDbl(vb::Variant(vb::Format(value, pattern)));
}

}  // namespace

void Quelm_MPAntwortZerlegen(const std::string& answer, QuelmMPTyp& mp) {
  if (answer.empty()) return;
  try {
    mp.Tm = vb::CLng(vb::Variant(Plain(answer, 2) + kStationTimeStart));
    mp.Tm += GetSommerzeitOffset(vb::Variant::Long(mp.Tm));
    mp.PMaxWert = Plain(answer, 3);
    mp.PRestWert = German(answer, 4);
    mp.PAbgeschaltetWert = Plain(answer, 13);
    mp.PTrendWert = German(answer, 5);
    mp.PMomWert = Regional(answer, 6);
    mp.WMomWert = Regional(answer, 7);
    mp.TRestWert = Plain(answer, 8);
    mp.MPZusatz16 = German(answer, 16);
    mp.MPZusatz17 = German(answer, 17);
    mp.MPZusatz18 = German(answer, 18);
    mp.MPZusatz19 = German(answer, 19);
    mp.MPZusatz20 = German(answer, 20);
    mp.AusgStatusAlle = vb::CLng(vb::Variant(Plain(answer, 21)));
    mp.EingStatusAlle = vb::CLng(vb::Variant(Plain(answer, 22)));
    mp.EingStatusByte = vb::CByte(vb::Variant(Plain(answer, 22)));
    mp.MPNummer = vb::CInt(vb::Variant(Plain(answer, 29)));
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
}

void Quelm_MPWerteUmrechnen(QuelmMPTyp& mp) {
  auto whole = [](double value) { return vb::CLng(vb::Variant(value)); };
  mp.MPNr = mp.MPNummer;
  mp.P_Trend = whole(mp.PTrendWert);
  mp.P_TrendLZ = whole(mp.PTrendWert);
  mp.TgNr = static_cast<int32_t>((static_cast<int64_t>(mp.Tm) - 1) / 86400);
  mp.P_Max = whole(mp.PMaxWert);
  mp.W_Mom = whole(mp.WMomWert);
  mp.TRest = whole(mp.TRestWert);
  mp.P_AlleAbgeschaltet = whole(mp.PAbgeschaltetWert);
  mp.P_Rest = whole(mp.PRestWert);
  mp.P_Mom = whole(mp.PMomWert);
}

bool SetLastPeriodPower(const std::string& answer, TolvTyp& collector, QuelmMPTyp& mp) {
  mp.P_LastMP = vb::CLng(vb::Variant(ThroughText(German(answer, 32), "0.0")));

  // The station's measuring input is BezugsEingNr; its scaling stands in the record after it.
  // Without such a record, or with no impulse there, the value stays unscaled.
  bool scaled = false;
  const int32_t n = static_cast<int32_t>(collector.BezugsEingNr) + 1;
  if (n >= 0 && n <= kMaxEingNr && collector.Eing[n].impulse > 0) {
    const TolvEing& input = collector.Eing[n];
    SkipOnFault([&] {
      mp.P_LastMP = vb::CLng(vb::Variant(VbGeteilt(mp.P_LastMP * input.Faktor, input.impulse)));
    });
    scaled = true;
  }

  const std::function<void()> old_station = [&] {
    if (collector.SlaveVersion != "V4.02/V1.01") return;
    TolvEing& second = collector.Eing[2];
    if (vb::Val(collector.KNOTENADR.str()) == 8853) {
      second.impulse = 10;
      second.Faktor = 1;
    }
    mp.P_LastMP =
        vb::CLng(vb::Variant(vb::Fix(VbGeteilt(mp.P_LastMP * second.Faktor, second.impulse))));
  };
  if (scaled) {
    SkipOnFault(old_station);
  } else {
    old_station();
  }
  return scaled;
}

void SetStValues(const std::string& answer, QuelmMPTyp& mp) {
  mp.St_b = ThroughText(German(answer, 33), "0.00");
  mp.St_r = ThroughText(German(answer, 34), "0.00");
}

}  // namespace orvo
