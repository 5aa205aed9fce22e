/*
 * Simulates a Hayes modem between a serial port and a PeerDevice, with all state guarded by one
 * mutex. Receive splits the incoming bytes by state. In command state it echoes bytes and gathers
 * them into lines for Command, which sends result codes through Result and may enter data state on
 * a dial. In data state it passes bytes to the device and watches for a guarded "+++". EndCall is
 * the one path that tears a call down, whether from ATH, a DTR drop, LoseCarrier or LineDropped.
 * It tells the device behind and drops carrier on the optional ModemLines.
 */
#include "tests/peers/hayes_modem.h"

#include <algorithm>
#include <cctype>

namespace peers {

using std::chrono::milliseconds;

HayesModem::HayesModem(HayesModemConfig config, std::shared_ptr<PeerDevice> device)
    : config_(config), device_(std::move(device)) {}

HayesModem::~HayesModem() {
  // The DTR callback captures `this`, so it is removed before the modem goes away.
  if (lines_) lines_->OnDtrDrop(nullptr);
}

void HayesModem::SetLines(std::shared_ptr<platform::serial::testing::ModemLines> lines) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_ = std::move(lines);
  // V.250 &D2: the modem hangs up when the terminal drops DTR.
  lines_->OnDtrDrop([this] {
    // EndCall expects mutex_ to be held. This callback runs from the lines, outside any other lock
    // here.
    std::lock_guard<std::mutex> guard(mutex_);
    EndCall();
  });
}

void HayesModem::LoseCarrier() {
  std::lock_guard<std::mutex> lock(mutex_);
  EndCall();
}

void HayesModem::EndCall() {
  // The device behind hears of the drop only if a call was standing.
  if (connected_) device_->LineDropped();
  connected_ = false;
  data_mode_ = false;
  pluses_ = 0;
  if (lines_) lines_->DropCarrier();
}

void HayesModem::SetConfig(const HayesModemConfig& config) {
  std::lock_guard<std::mutex> lock(mutex_);
  config_ = config;
}

bool HayesModem::Connected() {
  std::lock_guard<std::mutex> lock(mutex_);
  return connected_;
}

std::string HayesModem::LastDial() {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_dial_;
}

int HayesModem::CommandLines() {
  std::lock_guard<std::mutex> lock(mutex_);
  return command_lines_;
}

void HayesModem::Result(const std::string& text, milliseconds delay, Sink& sink) {
  // A silent modem suppresses every result code; Receive also skips the echo when silent.
  if (config_.silent) return;
  std::string code = text;
  if (config_.lower_case) {
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  sink.Send(delay, "\r\n" + code + "\r\n");
}

void HayesModem::Command(const std::string& line, Sink& sink) {
  std::string upper = line;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // "AT" may come after noise. Everything before it is dropped, and a line without it is not
  // counted.
  size_t at = upper.find("AT");
  if (at == std::string::npos) return;  // not a command line: ignored
  upper.erase(0, at);
  ++command_lines_;
  if (upper.rfind("ATD", 0) == 0) {
    // Taken from the original line, so the dial string keeps its case.
    last_dial_ = line.substr(at);
    switch (config_.dial) {
      case DialOutcome::kConnect9600:
      case DialOutcome::kConnect:
        Result(config_.dial == DialOutcome::kConnect ? "CONNECT" : "CONNECT 9600",
               config_.dial_delay, sink);
        connected_ = true;
        data_mode_ = true;
        // Carrier rises when CONNECT goes out, one dial delay from now, not at once.
        if (lines_) lines_->RaiseCarrierAt(PeerClock::now() + config_.dial_delay);
        last_byte_ = {};
        pluses_ = 0;
        break;
      case DialOutcome::kBusy:
        Result("BUSY", config_.dial_delay, sink);
        break;
      case DialOutcome::kNoCarrier:
        Result("NO CARRIER", config_.dial_delay, sink);
        break;
      case DialOutcome::kSilence:
        break;
    }
    return;
  }
  if (upper.rfind("ATH", 0) == 0) {
    // When no call stands, the device behind is still told of the drop, because EndCall tells it
    // only for a standing call.
    if (!connected_) device_->LineDropped();
    EndCall();
  } else if (upper.rfind("ATO", 0) == 0 && connected_) {
    data_mode_ = true;
    Result("CONNECT 9600", milliseconds(0), sink);
    return;
  }
  // Searches the whole line, so E0 and E1 may sit among other settings. If both appear, E1 wins.
  if (upper.find("E0") != std::string::npos) echo_ = false;
  if (upper.find("E1") != std::string::npos) echo_ = true;
  Result("OK", milliseconds(0), sink);
}

void HayesModem::Receive(std::string_view bytes, PeerClock::time_point now, Sink& sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t i = 0;
  while (i < bytes.size()) {
    if (data_mode_) {
      // An escape is "+++" alone between two guard times of silence. The silence after it is
      // judged when the next bytes come; the "OK" is sent when the guard time has passed
      // unless they came before.
      bool quiet_before = now - last_byte_ >= config_.guard_time;
      // A third '+' leaves the escape pending. It counts as broken if these bytes came less than a
      // guard time after that '+', e.g. 150 ms after it with a 200 ms guard.
      bool escape_broken = pluses_ == 3 && now - plus_time_ < config_.guard_time;
      if (escape_broken) sink.CancelPending();  // data within the guard time: no "OK"
      // The first '+' needs a guard time of silence before it; the second and third need only
      // follow it.
      if (bytes[i] == '+' && (pluses_ > 0 || quiet_before) && pluses_ < 3) {
        ++pluses_;
        plus_time_ = now;
        ++i;
        if (pluses_ == 3) Result("OK", config_.guard_time, sink);
        continue;
      }
      // The bytes came after the guard time, so the loop runs again with data_mode_ false and
      // reads them as a command line.
      if (pluses_ == 3 && !escape_broken) {
        data_mode_ = false;  // the escape held: these bytes are a command line
        pluses_ = 0;
        continue;
      }
      // A broken or unfinished escape hands its pluses to the device ahead of the data.
      std::string pass(pluses_, '+');
      pluses_ = 0;
      // The chunk stops before the next '+', so every '+' passes the escape check again.
      size_t end = bytes.find('+', i + 1);
      if (end == std::string_view::npos) end = bytes.size();
      pass.append(bytes.substr(i, end - i));
      i = end;
      last_byte_ = now;
      device_->Receive(pass, now, sink);
      continue;
    }
    char c = bytes[i++];
    if (echo_ && !config_.silent) sink.Send(milliseconds(0), std::string(1, c));
    if (c == '\r') {
      Command(line_, sink);
      line_.clear();
    } else if (c != '\n') {
      line_ += c;
    }
  }
  // While pluses are pending, last_byte_ keeps its earlier time, so the silence before the escape
  // is not overwritten.
  if (data_mode_ && pluses_ == 0) last_byte_ = now;
}

void HayesModem::LineDropped() {
  std::lock_guard<std::mutex> lock(mutex_);
  EndCall();
  line_.clear();
}

}  // namespace peers
