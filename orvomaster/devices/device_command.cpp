/*
 * Carries one prebuilt request over the serial line or TCP and collects the device's answer into
 * the collector. Brask_SendBefehlTCP resolves the link kind, counts and records the request, and
 * hands it to ExchangeSerialV2 or ExchangeTcp. It then turns a link failure into -2 and a failure
 * word in the answer into -3, and logs both texts. NodeAddressText formats the address that serial
 * answers must begin with.
 */
#include "orvomaster/devices/device_command.h"

#include "orvomaster/devices/link_kind.h"
#include "orvomaster/devices/tcp_exchange.h"
#include "orvomaster/devices/v2_serial_link.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

// Exchanges over TCP; the link code of the exchange (0 for a "KeskV5" answer that failed
// only its check).
int32_t ExchangeTcp(platform::net::Winsock& tcp, std::string_view request,
                    std::string_view start_mark, std::string_view end_mark, TolvTyp& collector,
                    std::string& answer, bool send_only, bool check) {
  std::string text(request);
  int32_t code = TCPSendeUndEmpfange(tcp, text, start_mark, end_mark, collector.TmOutRead, answer,
                                     send_only, check);
  if (code == -2 && collector.IERTyp == "KeskV5") code = 0;
  // MsgRead keeps the answer only on success; otherwise it is cleared.
  collector.MsgRead = code == 0 ? answer : std::string();
  return code;
}

}  // namespace

std::string NodeAddressText(const TolvTyp& collector) {
  const std::string stored = collector.KNOTENADR.str();
  // For example, "42" becomes "0042"; non-numeric text is returned unchanged.
  if (platform::vb::IsNumeric(stored))
    return platform::vb::Format(platform::vb::Val(stored), "0000");
  return stored;
}

int32_t ExchangeSerialV2(platform::serial::SerialPort& comm, std::string_view request,
                         std::string_view start_mark, std::string_view end_mark, TolvTyp& collector,
                         std::string& answer, bool send_only, int32_t read_mode, bool& answered) {
  std::string text(request);
  const int32_t sent = AllgV2CommSendMsg(comm, text, collector.TmOutRTSOn, collector.TmOutSend,
                                         collector.TmOutRTSOff);
  // A failed send returns its own code without reading, and `answered` stays false.
  if (sent != 0) return sent;
  // The wait also runs before a send-only return.
  WaitForTimerTick();
  if (send_only) return 0;
  // With start mark "y" and address "0042", the read waits for "y0042".
  const std::string answer_start = std::string(start_mark) + NodeAddressText(collector);
  const platform::vb::Variant read =
      AllgV2CommReadMsg(comm, answer_start, end_mark, collector.TmOutRead, read_mode);
  // A port fault ends the read with a number: the exchange failed as a silent device's does.
  answer = read.IsString() ? read.StringValue() : "FEHLER Port : " + LetzterFehler;
  collector.MsgRead = answer;
  // The result stays 0 even for a "FEHLER ..." text; HoldsFailureWord decides that later.
  answered = true;
  return 0;
}

bool HoldsFailureWord(std::string_view answer) {
  const std::string upper = platform::vb::UCase(answer);
  return platform::vb::InStr(upper, "FEHLER") > 0 || platform::vb::InStr(upper, "TIMEOUT") > 0;
}

int32_t Brask_SendBefehlTCP(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                            int16_t& link_kind, std::string_view request,
                            std::string_view start_mark, std::string_view end_mark,
                            TolvTyp& collector, std::string& answer, bool send_only,
                            int32_t read_mode, bool check) {
  answer.clear();
  // The chosen kind is written back to the caller's variable.
  if (link_kind == kLinkChoose) link_kind = LinkKindOf(collector.VERBINDUNG);
  ++collector.AnzSend;
  collector.MsgSend = std::string(request);
  int32_t code = 0;
  if (link_kind == kLinkSerial) {
    bool answered = false;
    code = ExchangeSerialV2(comm, request, start_mark, end_mark, collector, answer, send_only,
                            read_mode, answered);
    // A serial send-only exchange that succeeded returns here, skipping the failure checks and the
    // log.
    if (code == 0 && !answered) return 0;
  } else if (link_kind == kLinkTcp) {
    code = ExchangeTcp(tcp, request, start_mark, end_mark, collector, answer, send_only, check);
  }
  int32_t result = 0;
  // A link kind that is neither serial nor TCP leaves code 0 and the cleared answer, so the result
  // is 0.
  if (code != 0) {
    result = -2;
    LetzterFehler =
        "Fehler Brask_SendBefehlTCP  rc=" + std::to_string(code) + " ErrorCode  = " + LetzterFehler;
  }
  // This check runs after the link check, so -3 overrides -2; a serial read that ended in "FEHLER
  // Timeout : ..." or "FEHLER Port : ..." gives -3 and counts one more AnzFehler.
  if (HoldsFailureWord(answer)) {
    result = -3;
    ++collector.AnzFehler;
  }
  // Logging also happens for -2 and -3 results.
  if (LogSchalter[0] != 0 || LogSchalter[1] != 0) {
    LogSchreiben("Send : " + collector.MsgSend);
    LogSchreiben("Read : " + collector.MsgRead);
  }
  return result;
}

}  // namespace orvo
