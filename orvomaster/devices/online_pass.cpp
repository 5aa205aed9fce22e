/*
 * Runs one online pass over the collector list. For each due collector it opens the serial or TCP
 * link, reads the current record with Tolv_LesePosAllgemein, hands the values to the
 * momentary-value and trend routines and closes the link, reporting each step to the grid and
 * label through PassReport. `step` records how far the current collector got and goes into the
 * fault's log line. open_link and open_collector mark a link that has been opened but not yet
 * closed, so the catch can close it. A fault ends the whole pass, and the collectors after it wait
 * for the next pass.
 */
#include "orvomaster/devices/online_pass.h"

#include <exception>
#include <string>

#include "orvomaster/devices/com_port.h"
#include "orvomaster/devices/momentary_values.h"
#include "orvomaster/devices/record_reads.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/tcp_link.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::CLng;
using platform::vb::InStr;
using platform::vb::Val;

// The prefix of every caption and of the messages written by Both.
constexpr const char* kCaption = "Momentanwerte : Bearbeite ";

enum class OnlineLink { kNone, kSerial, kTcp };

// The link a collector is read over online: "TCP" wins over "V11" (exact case).
OnlineLink LinkOf(const std::string& verbindung) {
  // InStr is 1-based, so > 0 means found. "TCP" is tested first, so a text holding both counts as
  // TCP.
  if (InStr(verbindung, "TCP") > 0) return OnlineLink::kTcp;
  if (InStr(verbindung, "V11") > 0) return OnlineLink::kSerial;
  return OnlineLink::kNone;
}

// Reports the pass's steps in the message grid and the status label.
class PassReport {
 public:
  PassReport(StatusLabel& label, platform::ui::FlexGrid& grid) : label_(label), grid_(grid) {}

  // A new row at the top of the grid: the present date and time, a tab, the message.
  void Message(const std::string& text) {
    // Index 1 puts the row just below row 0, pushing older messages down, so the grid lists the
    // newest first.
    grid_.AddItem(platform::vb::CStr(platform::vb::Variant(platform::vb::Now())) + "\t" + text,
                  1);
  }
  void Caption(const std::string& text) { label_.SetCaption(kCaption + text); }
  // The caption, and the same text as a message.
  void Both(const std::string& text) {
    Caption(text);
    Message(kCaption + text);
  }

 private:
  StatusLabel& label_;
  platform::ui::FlexGrid& grid_;
};

// Closes the link of `kind`; the TCP close's state goes into the record.
void CloseLink(OnlineLink kind, platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
               TolvTyp& c) {
  // kNone closes nothing.
  if (kind == OnlineLink::kSerial) ComPortSchliessen(comm);
  if (kind == OnlineLink::kTcp) {
    TCPClose(tcp);
    // The status is copied after the close, so the record shows the state the close left.
    c.TCPStatusText = TCPCloseStatus;
  }
}

}  // namespace

void HolenAktV3(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                std::vector<TolvTyp>& tolv_liste, StatusLabel& label,
                platform::ui::FlexGrid& grid) {
  PassReport report(label, grid);
  // -1 holds until the first online collector; an empty list raises at once and is logged with
  // status -1.
  int32_t step = -1;
  OnlineLink open_link = OnlineLink::kNone;
  TolvTyp* open_collector = nullptr;
  try {
    if (tolv_liste.empty()) platform::vb::Raise(9);
    for (TolvTyp& c : tolv_liste) {
      // Taken per collector, so a long pass compares each collector with the time it is reached.
      const Tm now = DateToTm(platform::vb::Variant(platform::vb::Now()));
      // A collector taken offline is reset, so once it is marked online again it is due at once.
      if (c.OnlineLesen == 0) {
        c.OnlineTm = 0;
        c.OnlineZaehler = 0;
        continue;
      }
      step = -2;
      // Values of 6 or less become 10. With OnlineTm 1000 and an interval of 10, a collector is
      // skipped at 1010 and read from 1011. The sum is formed in 64 bits.
      if (c.OnlineZaehler <= 6) c.OnlineZaehler = 10;
      if (static_cast<int64_t>(c.OnlineTm) + c.OnlineZaehler >= now) continue;
      report.Message("HolenAktV3 " + c.iername);
      // Node 2303 is skipped after the first message but before the "Connect" caption.
      if (CLng(platform::vb::Variant(Val(c.KNOTENADR.str()))) == 2303) continue;
      report.Caption(c.iername + " Connect");
      // These are skipped after the caption has been set.
      if (c.IERTyp == "ET7015" || c.VERBINDUNG == "Network") continue;

      step = -3;
      const OnlineLink kind = LinkOf(c.VERBINDUNG);
      // A TCP collector without a numeric port gets 10001, which is written back into its record.
      if (kind == OnlineLink::kTcp && Val(c.SetDefault.str()) == 0) c.SetDefault = "10001";
      TolvLeseFrei = true;
      report.Message("HolenAktV3 " + c.iername + " Connect");
      platform::vb::Variant opened;
      if (kind == OnlineLink::kSerial) {
        int32_t baud = c.Baud;
        opened = ComPortOeffnen(comm, c.Com, baud, c.Parity, c.DataBits, c.StopBits);
        // The baud rate goes through a local and is written back, so a value changed by the open
        // reaches the record.
        c.Baud = baud;
      } else if (kind == OnlineLink::kTcp) {
        opened = TCPConnect(tcp, CLng(platform::vb::Variant(Val(c.SetDefault.str()))), c.MODEMNR,
                            c.TmOutRead, c.TCPStatusText, 1);
      } else {
        // Any other connection stops here, after the "Connect" message and with no link opened.
        continue;
      }
      // Recorded straight after the open attempt, so the catch closes even a link whose connect
      // failed.
      open_link = kind;
      open_collector = &c;

      // 0 means the link was opened.
      if (opened == platform::vb::Variant(0)) {
        step = -4;
        report.Caption(c.KNOTENADR.str() + " Read Satz");
        // Room for AnzEing + 2 values; [0] receives the reading time.
        std::vector<int32_t> werte(static_cast<size_t>(c.AnzEing) + 2, 0);
        report.Caption(c.KNOTENADR.str() + " Lese Zählerstände");
        report.Message("HolenAktV3 " + c.iername + " Read Satznummer");
        if (Tolv_LesePosAllgemein(comm, tcp, c, 0, 0, werte, 2, true) == 0) {
          step = -5;
          report.Message("HolenAktV3 " + c.MsgRead);
          // The previous reading time is kept, and OnlineTm is set before the trend, which uses
          // it.
          c.OnlineTmVorher = c.OnlineTm;
          c.OnlineTm = werte.at(0);
          report.Both(c.iername + " Berechne PMom");
          Tolv_BerechnePMomEingängeV3(c, werte);
          report.Both(c.iername + " Berechne PTrend");
          Tolv_BerechnePTrendEingaenge(c);
          report.Message(kCaption + c.iername + " Berechne PTrend");
        } else {
          report.Message("Fehler V2_Alle_ReadSatzNummer " + c.iername + LetzterFehler);
          step = -6;
        }
      } else {
        step = -7;
        report.Message("Fehler Connect " + c.iername);
      }

      // The close runs after a successful read, a failed read and a failed connect alike.
      report.Caption(c.iername + " Close Verbindung");
      step = -8;
      // Cleared before the close, so a fault during the close is not followed by a second close in
      // the catch.
      open_link = OnlineLink::kNone;
      open_collector = nullptr;
      CloseLink(kind, comm, tcp, c);
      step = -9;
      report.Message("HolenAktV3 " + c.iername + " beendet");
      report.Both(c.iername + " Verbindung geschlossen");
    }
  } catch (const std::exception& error) {
    // The fault's own text is logged, and a link left open is closed, so that the next pass
    // does not read this device through another collector's link.
    LetzterFehler = error.what();
    LogSchreiben("Fehler fehlerHolenAktV3 errorcode = " + LetzterFehler +
                 " status = " + std::to_string(step));
    if (open_collector != nullptr) {
      // A fault while closing is swallowed so the catch itself ends normally.
      SkipOnFault([&] { CloseLink(open_link, comm, tcp, *open_collector); });
    }
  }
}

}  // namespace orvo
