#include "orvomaster/acquisition/operating_hours_panel_send.h"

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/devices/device_command.h"
#include "orvomaster/devices/link_kind.h"
#include "orvomaster/devices/tolv_commands.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::ui::MsgBox;

// Inputs 65 and up have no box on the panel and are sent as 0.
int FlagOf(const BtrhEinstellung& einstellung, int eingang) {
  return eingang <= static_cast<int>(einstellung.eingaenge.size())
             ? einstellung.eingaenge[eingang - 1]
             : 0;
}

// Function 17 with one digit per input; the flags are kept in the record as they are sent.
void SendToTolv(TolvTyp& record, const BtrhEinstellung& einstellung,
                platform::net::Winsock& winsock, platform::serial::SerialPort& comm) {
  std::string ziffern;
  for (int i = 1; i <= record.AnzEing; ++i) {
    const int flag = FlagOf(einstellung, i);
    if (i <= kMaxEingNr) record.Eing[i].QuelmTyp = static_cast<uint8_t>(flag);
    ziffern += std::to_string(flag);
  }
  TolvBefehlTyp befehl;
  TolvBefehlTyp antwort;
  const auto anlage = static_cast<int32_t>(platform::vb::Val(MandantNr));
  Tolv_SendeBefehl(comm, winsock, record, befehl, antwort, anlage, 0, 17, 1, ziffern, 2);
  // The device confirms with "OK" after a leading character; its result code is not looked at.
  MsgBox(platform::vb::InStr(antwort.Daten, "OK") >= 2 ? "Senden ok" : "Fehler beim senden.");
}

// Sends the byte of group `port` (1: "A2", inputs 1 to 8; 2: "B2", inputs 9 to 16) as "y", the
// address, the command, the field's text and "x", and reports how it went.
void SendPort(TolvTyp& record, int port, const std::string& text, int16_t& verbindung,
              platform::net::Winsock& winsock, platform::serial::SerialPort& comm) {
  const std::string adresse = NodeAddressText(record);
  const std::string befehl = port == 1 ? "A2" : "B2";
  std::string antwort;
  const int32_t rc =
      Brask_SendBefehlTCP(winsock, comm, verbindung, "y" + adresse + befehl + text + "x", "y", "x",
                          record, antwort, false, 0, true);
  const std::string nr = std::to_string(port);
  if (rc == 0) {
    MsgBox("Senden Port " + nr + " ok");
    LogSchreiben("Btrh_StundenZähler_Einstellung gesendet : " + adresse + befehl + text);
  } else {
    MsgBox("Fehler senden Port " + nr + " ");
  }
}

bool IsTolv(const TolvTyp& record) { return platform::vb::InStr(record.IERTyp, "Tolv") > 0; }

}  // namespace

bool IsPortByteText(std::string_view text) {
  if (text.empty() || text.size() > 3 || (text.size() > 1 && text[0] == '0')) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= 255;
}

void BtrhEingaengeSenden(TolvTyp& record, const BtrhEinstellung& einstellung,
                         platform::net::Winsock& winsock, platform::serial::SerialPort& comm,
                         StatusLabel& lbStatus) {
  const int ports = IsTolv(record) ? 0 : (record.AnzEing > 8 ? 2 : 1);
  for (int port = 1; port <= ports; ++port) {
    if (!IsPortByteText(einstellung.portTexte[port - 1])) {
      MsgBox("Port " + std::to_string(port) + " : nur Werte von 0 bis 255");
      return;
    }
  }
  if (ADO_Tolv_Connect(record, winsock, comm, lbStatus) != platform::vb::Variant(0)) {
    MsgBox("Kein Connect");
  } else if (IsTolv(record)) {
    SendToTolv(record, einstellung, winsock, comm);
  } else {
    // Chosen from the record's VERBINDUNG by the first request and kept for the second.
    int16_t verbindung = kLinkChoose;
    for (int port = 1; port <= ports; ++port)
      SendPort(record, port, einstellung.portTexte[port - 1], verbindung, winsock, comm);
  }
  ADO_Tolv_Close(record, winsock, comm, lbStatus);
}

}  // namespace orvo
