/*
 * Reads the motor status of a station's load-management controller. Quelm_StatusMotorenLesen sends
 * the "GM;G0;;x" request, writes the trace line, shows the exchange in the protocol grid and, only
 * on success, calls Quelm_StatusMotorenZerlegen. The parse hands each motor's '+'-segment to
 * GM_InitAusString, then logs that motor with GM_MotorStatusLoggen and appends its PMom to
 * GM_PMomTxt, in that order. So both the log line and the text show the values just stored.
 */
#include "orvomaster/mbus/motor_status.h"

#include <exception>
#include <string>

#include "orvomaster/devices/protocol_grid.h"
#include "orvomaster/devices/protocol_grid_day_file.h"
#include "orvomaster/devices/quelm_send.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/mbus/reply_fields.h"
#include "orvomaster/mbus/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// A motor's time as the status line shows it: the date and time, or "" for a negative time,
// which is set to 0 on the way (TmToDate).
std::string TimeText(int32_t& tm) { return vb::CStr(TmToDate(tm)); }

}  // namespace

void GM_InitAusString(uint8_t index, GM_MotorTabelle& motors, const std::string& segment) {
  GM_Motor& m = motors[index];
  auto field = [&](int16_t n) { return TextFieldGet(segment, n, ";"); };
  std::string fault;
  // The && chain stops at the first read that fails. Fields after it keep their old values, and
  // `fault` holds only that field's error text.
  const bool all =
      ReadByte(field(2), m.Status, &fault) && ReadInteger(field(3), m.PMom, &fault) &&
      ReadInteger(field(4), m.PSoll, &fault) && ReadInteger(field(5), m.PKorr, &fault) &&
      ReadInteger(field(6), m.PKorrNeg, &fault) && ReadStationTime(field(7), m.TmStart, &fault) &&
      ReadReal(field(8), m.ArbeitMP, &fault) &&
      ReadStationTime(field(9), m.TmAusgeschaltet, &fault) &&
      ReadStationTime(field(10), GM_TmAktStatus[index], &fault) &&
      ReadInteger(field(11), m.AnzEin, &fault) && ReadInteger(field(12), m.TmBtrh, &fault) &&
      ReadByte(field(13), m.Grund, &fault);
  // Applied whatever the chain's outcome, so a negative PMom kept from before is also set to 0.
  if (m.PMom < 0) m.PMom = 0;
  if (!all) LetzterFehler = fault;
}

void GM_MotorStatusLoggen(GM_MotorTabelle& motors, uint8_t index) {
  GM_Motor& m = motors[index];
  const std::string line =
      " MotorNr " + std::to_string(index) + " Status=" + std::to_string(m.Status) +
      " PMom = " + std::to_string(m.PMom) + " PSoll = " + std::to_string(m.PSoll) +
      " PKorr = " + std::to_string(m.PKorr) + " PKorrNeg = " + std::to_string(m.PKorrNeg) +
      " TmStart = " + TimeText(m.TmStart) + " ArbeitMP = " + vb::CStr(vb::Variant(m.ArbeitMP)) +
      " TmAusgeschaltet = " + TimeText(m.TmAusgeschaltet) + " GM_TmAktStatus = ?" +
      " AnzEin = " + std::to_string(m.AnzEin) + " TmBtrH = " + std::to_string(m.TmBtrh) +
      " GM_MotorEinGrund = ? " + " Grund = " + std::to_string(m.Grund) + " GM_MotorMinEin(Nr) = ?";
  LogSchreibenAdmin(line);
}

int32_t Quelm_StatusMotorenZerlegen(GM_MotorTabelle& motors, const std::string& reply,
                                    int32_t& station_time) {
  // vb::InStr gives 0 when the text is absent. The match is case sensitive, so a reply with
  // ";GM;G0" returns -1 before anything changes.
  if (vb::InStr(reply, ";GM;g0") == 0) return -1;
  try {
    // Val reads the leading number of field 4. An error raised here or in a motor's parse ends in
    // -99, and motors already parsed keep their new values.
    station_time = vb::CLng(vb::Variant(vb::Val(TextFieldGet(reply, 4, ";"))));
    // Cleared before the loop, so after an error it holds only the PMom values of the motors
    // reached.
    GM_PMomTxt.clear();
    for (uint8_t index = 0; index <= 3; ++index) {
      GM_InitAusString(index, motors, TextFieldGet(reply, index + 2, "+"));
      GM_MotorStatusLoggen(motors, index);
      GM_PMomTxt += std::to_string(motors[index].PMom) + ";";
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -99;
  }
  return 0;
}

int32_t Quelm_StatusMotorenLesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                                 TolvTyp& collector, GM_MotorTabelle& motors, StatusLabel& label,
                                 platform::ui::FlexGrid& protocol) {
  // QuelmRequestStart gives "y" and the node address; for station 4651 the request is
  // "y4651GM;G0;;x".
  const std::string request = QuelmRequestStart(collector) + "GM;G0;;x";
  // Set on the collector record itself, so the 6 s time-out stays there after this call.
  collector.TmOutRead = 6.0;
  label.SetCaption("Lese Status der Motoren");
  std::string reply;
  int32_t result = QuelmEinzelBefehl(tcp, comm, collector, request, reply);
  // Checked before the result is, so failed requests also leave a trace line. An empty reply is
  // traced as "GM=;" alone.
  if (PlainFileName(collector.iername, "Quelm_StatusMotorenLesen")) {
    LogSchreiben("GM=;" + reply, collector.iername + "OptG0.txt", true, "yymmdd");
  }
  Quelm_ProtokollAnzeigen(protocol, collector, 500, false);
  // A failed request returns its own code, and the motor table and GM_PMomTxt stay as they were.
  if (result == 0) {
    label.SetCaption("Verarbeite Daten der Motoren");
    int32_t station_time = 0;
    result = Quelm_StatusMotorenZerlegen(motors, reply, station_time);
  }
  label.SetCaption("Fertig lesen Status der Motoren");
  return result;
}

}  // namespace orvo
