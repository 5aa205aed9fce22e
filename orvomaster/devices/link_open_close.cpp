/*
 * Opens and closes a device link whose parts KindsOf reads from VERBINDUNG. LinkOeffnen returns
 * early when Status already holds "OK". Otherwise it opens the serial port, then initialises and
 * dials a modem, then connects TCP, stopping at the first failing part. LinkSchliessen undoes the
 * parts in the same order, skipping faults. Both write record.Status, the label and LetzterFehler;
 * LinkStyle decides the colours, texts and time-outs.
 */
#include "orvomaster/devices/link_open_close.h"

#include <functional>
#include <string>

#include "orvomaster/devices/com_port.h"
#include "orvomaster/devices/modem.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/tcp_link.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::InStr;
using platform::vb::RTrim;
using platform::vb::Variant;

// Returned as text, not a number, so callers can tell it from the numeric codes.
constexpr const char* kNichtVerbunden = "Fehler : Nicht verbunden";

// Which parts of a link VERBINDUNG asks for.
struct LinkKinds {
  bool serial = false;
  bool modem = false;
  bool tcp = false;
};

// A modem implies the serial port. For example, "Modem" sets serial and modem, and "tcp/ip" sets
// only tcp; a type naming none leaves all false, which LinkOeffnen reports as not connected.
LinkKinds KindsOf(const std::string& verbindung) {
  const std::string kind = platform::vb::UCase(verbindung);
  LinkKinds kinds;
  kinds.modem = InStr(kind, "MODEM") > 0;
  kinds.serial =
      kinds.modem || InStr(kind, "V11") > 0 || InStr(kind, "LOGEM") > 0 || InStr(kind, "232") > 0;
  kinds.tcp = InStr(kind, "TCP") > 0;
  return kinds;
}

// "Verbunden mit " and the station's node address with its number in brackets.
std::string StationCaption(const TolvTyp& record) {
  return "Verbunden mit " + record.KNOTENADR.str() + "[" + record.MODEMNR + "]";
}

// Only a station's label gets colours; a collector's gets texts alone.
void Colour(const LinkStyle& style, StatusLabel& label, int32_t color) {
  if (style.station) label.SetBackColor(color);
}

// Sends one init text to the modem; on failure the label says which text failed.
bool InitModem(const LinkStyle& style, platform::vb::FixedString<50>& stored,
               platform::serial::SerialPort& port, StatusLabel& label) {
  // A station sends the stored text unchanged and gets the text back into the record; a collector
  // sends it right-trimmed.
  label.SetCaption("Init Modem mit " + stored.str());
  std::string text = style.station ? stored.str() : RTrim(stored.str());
  const int32_t result = ModemInit(port, text, label);
  if (style.station) stored = text;
  if (result == 0) return true;
  label.SetCaption("FEHLER : Init Modem mit " + stored.str());
  Colour(style, label, kLabelRot);
  return false;
}

// The serial part with the modem: 0, or the open's result -1 or -3.
int32_t OpenSerial(const LinkStyle& style, const LinkKinds& kinds, TolvTyp& record,
                   platform::serial::SerialPort& port, StatusLabel& label) {
  label.SetCaption((style.station ? "" : record.iername + " ") + "Öffne Comport " +
                   std::to_string(record.Com));
  if (ComPortOeffnen(port, record.Com, record.Baud, record.Parity, record.DataBits,
                     record.StopBits) != 0) {
    label.SetCaption("FEHLER : Öffnen ComPort");
    if (!style.station) LetzterFehler = "FEHLER : Öffnen ComPort";
    Colour(style, label, kLabelRot);
    return -1;
  }
  // Without a modem, or with dial_needs_number and a MODEMNR of 2 characters or fewer, the port is
  // opened but nothing is dialled. Any init or dial failure gives -3.
  if (kinds.modem && (!style.dial_needs_number || record.MODEMNR.size() > 2)) {
    if (style.send_set_default && !InitModem(style, record.SetDefault, port, label)) return -3;
    if (!InitModem(style, record.InitString, port, label)) return -3;
    // The raised time-out is written into the record, so it stays for later dials.
    if (style.raise_dial_timeout && record.DailTmOut < 10) record.DailTmOut = 90;
    if (!style.station) AbbruchWahl.clear();
    if (ModemWaehlen(port, record.DialCommand.str(), record.MODEMNR, record.DailTmOut, label) !=
        0) {
      Colour(style, label, kLabelRot);
      return -3;
    }
  }
  if (style.station) {
    label.SetCaption(StationCaption(record));
    record.Status = "Ok";
  }
  return 0;
}

// The TCP part: 0 connected, else the failed outcome with its text in LetzterFehler.
int32_t OpenTcp(const LinkStyle& style, TolvTyp& record, platform::net::Winsock& socket,
                StatusLabel& label) {
  // An empty MODEMNR gives -8 without a connect attempt.
  if (record.MODEMNR.empty()) {
    LetzterFehler = "Keine IP Adresse ";
    return -8;
  }
  const std::string port_text = std::to_string(record.IP_Port);
  label.SetCaption(record.iername + "  Verbinde mit IP " + record.MODEMNR + " auf Port " +
                   port_text);
  double& timeout = style.connect_waits_read_timeout ? record.TmOutRead : record.TmOutConnect;
  // A fault inside the connect hands back a text, which is no outcome: that is a fault here.
  const int32_t outcome = platform::vb::CLng(
      TCPConnect(socket, record.IP_Port, style.station ? record.MODEMNR : RTrim(record.MODEMNR),
                 timeout, record.TCPStatusText, style.connect_tries));
  // Nonzero outcomes are returned unchanged; a station's error text adds the socket state.
  if (outcome == 0) {
    label.SetCaption("Verbunden mit IP " + record.MODEMNR + " auf Port " + port_text);
  } else if (style.station) {
    LetzterFehler = "Fehler IP Connect : " + record.MODEMNR + " Port = " + port_text +
                    " State=" + std::to_string(socket.State());
  } else {
    LetzterFehler =
        record.iername + " Fehler IP Connect : " + record.MODEMNR + " Port = " + port_text;
  }
  return outcome;
}

// Runs one step of the close; a fault skips it.
void Skipping(const std::function<void()>& step) {
  // Only std::exception is caught; anything else still leaves the close.
  try {
    step();
  } catch (const std::exception&) {
  }
}

}  // namespace

Variant LinkOeffnen(const LinkStyle& style, TolvTyp& record, platform::net::Winsock& socket,
                    platform::serial::SerialPort& port, StatusLabel& label) {
  try {
    // Status is upper-cased in the record itself, so "Ok" set by an earlier open matches "OK".
    record.Status = platform::vb::UCase(record.Status.str());
    if (InStr(record.Status.str(), "OK") > 0) {
      if (style.station) {
        label.SetCaption(StationCaption(record));
        label.SetBackColor(kLabelGruen);
        return Variant();
      }
      label.SetCaption(record.iername + " Verbindung schon hergestellt");
      return 0;
    }
    // DoEvents lets the yellow label repaint before the blocking open.
    if (style.station) {
      label.SetBackColor(kLabelGelb);
      platform::ui::DoEvents();
    }
    const LinkKinds kinds = KindsOf(record.VERBINDUNG);
    if (kinds.serial) {
      const int32_t result = OpenSerial(style, kinds, record, port, label);
      // A failed serial part returns at once, without trying TCP or changing Status.
      if (result != 0) return result;
    }
    const int32_t tcp_outcome = kinds.tcp ? OpenTcp(style, record, socket, label) : 0;
    if (tcp_outcome != 0 || (!kinds.serial && !kinds.tcp)) {
      record.Status = "Fehler";
      Colour(style, label, kLabelRot);
      return kNichtVerbunden;
    }
    if (!style.station) label.SetCaption("Verbunden mit " + record.iername);
    record.Status = "Ok";
    Colour(style, label, kLabelGruen);
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -9;
  }
}

int32_t LinkSchliessen(const LinkStyle& style, TolvTyp& record, platform::net::Winsock& socket,
                       platform::serial::SerialPort& port, StatusLabel& label) {
  // Starts at -1. A hang-up result that is neither Empty nor 0 replaces it, and a TCP part then
  // sets 0 over it: "Modem" with a hang-up giving 5 returns 5, but "Modem TCP" returns 0.
  int32_t result = -1;
  const LinkKinds kinds = KindsOf(record.VERBINDUNG);
  if (kinds.serial) {
    if (kinds.modem) {
      Skipping([&] {
        const Variant hang_up =
            style.hang_up ? style.hang_up(port, label) : Variant(ModemAuflegen(port, label, 2));
        if (!hang_up.IsEmpty() && hang_up != Variant(0)) result = platform::vb::CLng(hang_up);
      });
    }
    // The port is closed even when the hang-up faulted.
    Skipping([&] { port.SetPortOpen(false); });
  }
  if (kinds.tcp) {
    Skipping([&] { socket.Close(); });
    result = 0;
  }
  if (style.station) {
    label.SetCaption("Keine Verbindung!");
    label.SetBackColor(kLabelRot);
  } else {
    label.SetCaption("Close");
  }
  // The new Status holds no "OK", so the next LinkOeffnen opens again instead of returning early.
  record.Status = "Close Verbindung zu " + record.iername;
  return result;
}

}  // namespace orvo
