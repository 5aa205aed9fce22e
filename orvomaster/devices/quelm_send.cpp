/*
 * Sends Quelm station requests over the serial line or TCP and builds or normalises the node part
 * of a request. Quelm_SendeBefehl loops over attempts and updates the collector's counters and
 * message fields on each one. QuelmEinzelBefehl hands a single exchange to Brask_SendBefehlTCP
 * with the link kind chosen afresh.
 */
#include "orvomaster/devices/quelm_send.h"

#include "orvomaster/devices/device_command.h"
#include "orvomaster/devices/link_kind.h"
#include "orvomaster/devices/tcp_exchange.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

int32_t Quelm_SendeBefehl(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                          int16_t& link_kind, std::string_view request, std::string_view start_mark,
                          std::string_view end_mark, TolvTyp& collector, std::string& answer,
                          bool send_only, int32_t attempts) {
  answer.clear();
  // Written back through the reference, so the caller sees which link kind was chosen.
  if (link_kind == kLinkChoose) link_kind = LinkKindOf(collector.VERBINDUNG);
  int32_t result = 0;
  for (int32_t attempt = 1;; ++attempt) {
    ++collector.AnzSend;
    collector.MsgSend = std::string(request);
    int32_t code = 0;
    if (link_kind == kLinkSerial) {
      bool answered = false;
      code = ExchangeSerialV2(comm, request, start_mark, end_mark, collector, answer, send_only, 0,
                              answered);
      // A serial send-only exchange has nothing to wait for, so the call ends after one attempt
      // with 0 and MsgRead untouched.
      if (code == 0 && !answered) return 0;
    } else if (link_kind == kLinkTcp) {
      // Over TCP, node 4651 always reads with 5 s, whatever the caller set.
      if (collector.KNOTENADR.str() == "4651") collector.TmOutRead = 5.0;
      std::string text(request);
      code = TCPSendeUndEmpfange(tcp, text, start_mark, end_mark, collector.TmOutRead, answer,
                                 send_only, true);
    }
    if (code != 0) {
      result = -2;
      // A TCP link that is no longer connected ends the repeats at once.
      if (link_kind == kLinkTcp && tcp.State() != platform::net::Winsock::sckConnected) {
        collector.Status = "Fehler";
        return -2;
      }
      // On the last attempt a failed exchange still passes the failure-word check below, which can
      // turn -2 into -3.
      if (attempt < attempts) continue;
    } else {
      collector.MsgRead = answer;
      result = 0;
    }
    // Checked on every answer, for example a serial bad check, which shows as "FEHLER CRC : ..."
    // and gives -3.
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
  return Brask_SendBefehlTCP(tcp, comm, link_kind, request, "y", "x", collector, answer, send_only,
                             0, true);
}

std::string QuelmRequestStart(const TolvTyp& collector) { return "y" + NodeAddressText(collector); }

void NodeZeroAsFourZeros(TolvTyp& collector) {
  // Val reads a blank or non-numeric address as 0, so such an address also becomes "0000".
  if (platform::vb::Val(collector.KNOTENADR.str()) == 0) collector.KNOTENADR = "0000";
}

}  // namespace orvo
