#pragma once

#include <memory>
#include <mutex>
#include <string>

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
class HayesModem : public PeerDevice {
 public:
  HayesModem(HayesModemConfig config, std::shared_ptr<PeerDevice> device);

  void Receive(std::string_view bytes, PeerClock::time_point now, Sink& sink) override;
  void LineDropped() override;

  void SetConfig(const HayesModemConfig& config);
  // Whether a connection stands (online, in data or in online command state).
  bool Connected();
  // The last dial string ("ATD" and what follows) and the command lines taken so far.
  std::string LastDial();
  int CommandLines();

 private:
  void Command(const std::string& line, Sink& sink);
  void Result(const std::string& text, std::chrono::milliseconds delay, Sink& sink);

  std::mutex mutex_;
  HayesModemConfig config_;
  std::shared_ptr<PeerDevice> device_;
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
