#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/serial/testing/modem_lines.h"
#include "tests/peers/peer_device.h"

namespace peers {

// How a simulated modem answers a dial.
enum class DialOutcome { kConnect9600, kConnect, kBusy, kNoCarrier, kSilence };

struct HayesModemConfig {
  DialOutcome dial = DialOutcome::kConnect9600;
  std::chrono::milliseconds dial_delay{100};   // from "ATD…" to the result
  std::chrono::milliseconds guard_time{1000};  // silence around "+++" (V.250 S12 = 50)
  bool lower_case = false;  // "ok", "connect 9600": a modem answering in small letters
  bool silent = false;      // a modem that never answers
};

// A Hayes modem (ITU-T V.250) in front of a device: in command state it takes lines ending
// in a carriage return, echoes them while echo is on (E1, the default; ATE0 switches it off)
// and answers "OK" to "AT" and any setting line, the dial result to "ATD…", "OK" to "ATH";
// once connected it passes bytes both ways to the device until "+++" with the guard time of
// silence before and after brings it back to command state with "OK". The line dropping (the
// port closing: DTR off) hangs up. Result codes are framed by CR LF as in verbose mode.
//
// Given modem lines, it raises carrier detect when its CONNECT goes out, drops it when the
// call ends (ATH, DTR dropped, LoseCarrier) and hangs up when the port drops DTR.
class HayesModem : public PeerDevice {
 public:
  HayesModem(HayesModemConfig config, std::shared_ptr<PeerDevice> device);
  ~HayesModem() override;

  void Receive(std::string_view bytes, PeerClock::time_point now, Sink& sink) override;
  void LineDropped() override;

  void SetConfig(const HayesModemConfig& config);
  // The lines this modem drives and watches; the modem must outlive their use by a port.
  void SetLines(std::shared_ptr<platform::serial::testing::ModemLines> lines);
  // The far end goes away: the carrier drops and the call ends, as a broken line does.
  void LoseCarrier();
  // Whether a connection stands (online, in data or in online command state).
  bool Connected();
  // The last dial string ("ATD" and what follows) and the command lines taken so far.
  std::string LastDial();
  int CommandLines();

 private:
  void Command(const std::string& line, Sink& sink);
  void Result(const std::string& text, std::chrono::milliseconds delay, Sink& sink);
  // Ends the call (caller holds mutex_): carrier off, the device behind sees the line drop.
  void EndCall();

  std::mutex mutex_;
  HayesModemConfig config_;
  std::shared_ptr<PeerDevice> device_;
  std::shared_ptr<platform::serial::testing::ModemLines> lines_;
  bool echo_ = true;
  bool connected_ = false;
  bool data_mode_ = false;
  std::string line_;
  std::string last_dial_;
  int command_lines_ = 0;
  // Data mode: the time of the last byte and how many "+" followed a guard time of silence.
  PeerClock::time_point last_byte_{};
  int pluses_ = 0;
  PeerClock::time_point plus_time_{};
};

}  // namespace peers
