#include "orvomaster/mbus/measuring_period.h"

#include <string_view>

#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/bit_ops.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/mbus/reply_fields.h"
#include "orvomaster/mbus/state.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The station whose load-management controller answers G5, and the least number of fields of
// its reply.
constexpr double kG5Station = 4651;
constexpr int16_t kMinFields = 32;
// At most this many occurrences are removed from the reply.
constexpr int32_t kMaxReplacements = 1000;

// The remaining power of the period from the record's previous P_Max, W_Mom and TRest;
// unchanged when TRest is 0 or the result does not fit a Long.
void ComputeRest(QuelmMPTyp& mp) {
  if (mp.TRest == 0) return;
  RoundToLong((mp.P_Max / 4.0 - mp.W_Mom) * 3600.0 / mp.TRest, mp.P_Rest);
}

// Stores fields 1 to 43 of the field text; each failing conversion leaves its target alone.
void StoreFields(const std::string& fields, QuelmMPTyp& mp) {
  auto field = [&](int16_t k) { return TextFieldGet(fields, k, ";"); };
  double number = 0;
  double subtrahend = 0;

  ReadStationTime(field(1), mp.Tm);
  mp.Reihenfolge = field(2);
  ReadInteger(field(3), mp.EingStatusAlle);
  ReadValue(field(4), mp.AusgStatusAlle);
  ReadByte(field(5), G5StatusFlag);
  if (G5StatusFlag == 1) {
    LongSetBit(mp.EingStatusAlle, 31);
  } else {
    LongClearBit(mp.EingStatusAlle, 31);
  }
  ReadInteger(field(6), mp.P_Trend);
  ReadInteger(field(7), mp.MPNr);
  if (mp.Tm != INT32_MIN) mp.TgNr = (mp.Tm - 1) / 86400;  // \ truncates toward zero
  ReadInteger(field(8), mp.P_Diff);
  ReadInteger(field(9), mp.P_Max);
  ReadInteger(field(10), mp.W_Mom);
  ReadInteger(field(11), mp.P_RestzuRegeln);
  ReadInteger(field(12), mp.TRest);
  ReadInteger(field(13), mp.P_EigenErz);
  if (ReadLeadingNumber(field(14), number) && ReadLeadingNumber(field(13), subtrahend)) {
    RoundToLong(number - subtrahend, mp.P_Mom);
  }
  ReadValue(field(16), mp.P_AlleZugeschaltet);
  ReadValue(field(17), mp.P_AlleAbgeschaltet);
  ReadInteger(field(19), mp.P_TrendLZ);
  ReadReal(field(20), mp.St_b);
  ReadReal(field(21), mp.St_r);
  ReadInteger(field(28), mp.QuelmStatus);
  ReadInteger(field(30), mp.RestZuRegelnEingeschalteteGM);
  ReadReal(field(33), mp.St_b_NextMP);
  ReadReal(field(34), mp.St_r_NextMP);
  if (ReadLeadingNumber(field(35), number)) RoundToLong(number * 4, mp.P_LastMP);
  ReadInteger(field(36), mp.P_Zugeschaltet);
  ReadNumberText(field(38), P_Sicherheit);
  if (ReadReal(field(39), number)) P_SicherheitMom = number * 4;
  ReadValue(field(42), GM_Status20mA);
}

}  // namespace

int16_t Quelm_G5_MessperiodeZerlegen(const std::string& reply, QuelmMPTyp& mp) {
  std::string fields;
  try {
    if (TextFieldGetAnz(reply, ";") < kMinFields) {
      LetzterFehler = "Zu wenige Felder in der msg. Ist = 1  Soll = 32";
      return -1;
    }
    if (vb::InStr(reply, "y" + vb::Format(kG5Station, "0000")) == 0) return -2;
    if (vb::InStr(reply, "G5;") == 0) {
      LetzterFehler = "Kein G5 Befehl";
      return -3;
    }
    const std::string ownPrefix = "y" + vb::Format(AktTolv.KNOTENADR.str(), "0000");
    fields = vb::Replace(reply, ownPrefix, "", 1, kMaxReplacements);
    fields = vb::Replace(fields, "G5;", "", 1, kMaxReplacements);
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return -88;
  }
  ComputeRest(mp);
  StoreFields(fields, mp);
  return 0;
}

}  // namespace orvo
