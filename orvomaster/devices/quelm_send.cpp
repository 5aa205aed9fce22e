#include "orvomaster/devices/quelm_send.h"

#include "orvomaster/devices/device_command.h"
#include "orvomaster/devices/link_kind.h"
#include "orvomaster/devices/tcp_exchange.h"
#include "orvomaster/devices/v2_serial_link.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

// One serial exchange: the send's code, 0 once an answer text (of any kind) was read.
int32_t ExchangeSerial(platform::serial::SerialPort& comm, std::string_view request,
                       std::string_view start_mark, std::string_view end_mark, TolvTyp& collector,
                       std::string& answer, bool send_only, bool& sent_only) {
  std::string text(request);
  const int32_t sent = AllgV2CommSendMsg(comm, text, collector.TmOutRTSOn, collector.TmOutSend,
                                         collector.TmOutRTSOff);
  if (sent != 0) return sent;
  WaitForTimerTick();
  if (send_only) {
    sent_only = true;
    return 0;
  }
  const std::string answer_start = std::string(start_mark) + NodeAddressText(collector);
  answer = platform::vb::CStr(
      AllgV2CommReadMsg(comm, answer_start, end_mark, collector.TmOutRead, 0));
  collector.MsgRead = answer;
  return 0;
}

bool HoldsFailureWord(const std::string& answer) {
  const std::string upper = platform::vb::UCase(answer);
  return platform::vb::InStr(upper, "FEHLER") > 0 || platform::vb::InStr(upper, "TIMEOUT") > 0;
}

}  // namespace

int32_t Quelm_SendeBefehl(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                          int16_t& link_kind, std::string_view request,
                          std::string_view start_mark, std::string_view end_mark,
                          TolvTyp& collector, std::string& answer, bool send_only,
                          int32_t attempts) {
  answer.clear();
  if (link_kind == kLinkChoose) link_kind = LinkKindOf(collector.VERBINDUNG);
  int32_t result = 0;
  for (int32_t attempt = 1;; ++attempt) {
    ++collector.AnzSend;
    collector.MsgSend = std::string(request);
    int32_t code = 0;
    if (link_kind == kLinkSerial) {
      bool sent_only = false;
      code = ExchangeSerial(comm, request, start_mark, end_mark, collector, answer, send_only,
                            sent_only);
      if (sent_only) return 0;
    } else if (link_kind == kLinkTcp) {
      if (collector.KNOTENADR.str() == "4651") collector.TmOutRead = 5.0;
      std::string text(request);
      code = TCPSendeUndEmpfange(tcp, text, start_mark, end_mark, collector.TmOutRead, answer,
                                 send_only, true);
    }
    if (code != 0) {
      result = -2;
      if (link_kind == kLinkTcp && tcp.State() != platform::net::Winsock::sckConnected) {
        collector.Status = "Fehler";
        return -2;
      }
      if (attempt < attempts) continue;
    } else {
      collector.MsgRead = answer;
      result = 0;
    }
    if (HoldsFailureWord(answer)) {
      result = -3;
      ++collector.AnzFehler;
      if (attempt < attempts) continue;
    }
    return result;
  }
}

int32_t QuelmEinzelBefehl(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                          TolvTyp& collector, std::string_view request, std::string& answer,
                          bool send_only) {
  int16_t link_kind = kLinkChoose;
  return Brask_SendBefehlTCP(tcp, comm, link_kind, request, "y", "x", collector, answer,
                             send_only, 0, true);
}

std::string QuelmRequestStart(const TolvTyp& collector) {
  return "y" + NodeAddressText(collector);
}

void NodeZeroAsFourZeros(TolvTyp& collector) {
  if (platform::vb::Val(collector.KNOTENADR.str()) == 0) collector.KNOTENADR = "0000";
}

}  // namespace orvo
