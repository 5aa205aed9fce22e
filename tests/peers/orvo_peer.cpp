// orvo-peer: serves one simulated device on a pseudo-terminal or a TCP port of 127.0.0.1
// until its standard input closes or it is told to end (SIGTERM, SIGINT).
//
//   orvo-peer [--tcp PORT | --pty] [--modem] tolv [node=12] [firmware=V2.05] [serial=4711]
//             [inputs=16] [installation=9] [time-base=0] [delay-ms=0]
//   orvo-peer [--tcp PORT | --pty] [--modem] kesk|quelm [address=0123] [delay-ms=0]
//             [station-time=S] [counters=N,N,...] [answer=<command>:<field>;<field>...]...
//
// It prints where it listens, one line: "tcp 127.0.0.1:<port>" or "pty <slave path>".
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/peers/hayes_modem.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"
#include "tests/peers/v2_station.h"

namespace {

// A handler may only write a volatile sig_atomic_t; the main loop reads it.
volatile sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

int Usage() {
  std::cerr << "Aufruf: orvo-peer [--tcp PORT | --pty] [--modem] tolv [node=N] [firmware=T]\n"
               "        [serial=T] [inputs=N] [installation=N] [time-base=S] [delay-ms=N]\n"
               "        orvo-peer [--tcp PORT | --pty] [--modem] kesk|quelm [address=NNNN]\n"
               "        [delay-ms=N] [station-time=S] [counters=N,N...]\n"
               "        [answer=BEFEHL:FELD;FELD...]...\n";
  // Exit code 2 for a bad command line.
  return 2;
}

// Applies one "name=value" setting of a logger; false for an unknown name.
bool Apply(const std::string& name, const std::string& value, peers::TolvLoggerConfig& config) {
  // The std::sto* conversions throw on text that is not a number or out of range; this reports
  // that as an unknown setting, and main then prints usage.
  try {
    if (name == "node") {
      config.node = std::stol(value);
    } else if (name == "firmware") {
      config.firmware = value;
    } else if (name == "serial") {
      config.serial = value;
    } else if (name == "inputs") {
      config.inputs = std::stoi(value);
    } else if (name == "installation") {
      config.installation = std::stol(value);
    } else if (name == "time-base") {
      config.time_base = std::stoll(value);
    } else if (name == "delay-ms") {
      config.answer_delay = std::chrono::milliseconds(std::stol(value));
    } else {
      return false;
    }
  } catch (...) {
    return false;
  }
  return true;
}

// Applies one "name=value" setting of a module or station; answers are kept for later.
bool Apply(const std::string& name, const std::string& value, peers::V2StationConfig& config,
           std::vector<std::pair<std::string, std::vector<std::string>>>& answers) {
  // An address of another length falls through to the last branch and is rejected.
  if (name == "address" && value.size() == 4) {
    config.address = value;
  } else if (name == "delay-ms") {
    try {
      config.answer_delay = std::chrono::milliseconds(std::stol(value));
    } catch (...) {
      return false;
    }
  } else if (name == "station-time" || name == "counters") {
    try {
      if (name == "station-time") {
        config.station_time = std::stoll(value);
      } else {
        config.counters.clear();
        // With <= the piece after the last comma is taken as well: "1,2" gives 1 and 2. A trailing
        // comma or an empty value gives an empty piece, which stoll rejects.
        for (size_t start = 0; start <= value.size();) {
          size_t comma = value.find(',', start);
          if (comma == std::string::npos) comma = value.size();
          config.counters.push_back(std::stoll(value.substr(start, comma - start)));
          start = comma + 1;
        }
      }
    } catch (...) {
      return false;
    }
  } else if (name == "answer" && value.find(':') != std::string::npos) {
    std::vector<std::string> fields;
    // Only the first ":" splits, so fields may contain colons. "18:a;b" gives command "18" with
    // fields "a" and "b", and a trailing ";" adds an empty field.
    std::string rest = value.substr(value.find(':') + 1);
    size_t start = 0;
    while (true) {
      size_t semicolon = rest.find(';', start);
      fields.push_back(rest.substr(start, semicolon - start));
      if (semicolon == std::string::npos) break;
      start = semicolon + 1;
    }
    // The answers are applied after the station has been built, in the given order.
    answers.emplace_back(value.substr(0, value.find(':')), fields);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool pty = false;
  bool modem = false;
  int tcp_port = 0;
  std::string family;
  std::vector<std::pair<std::string, std::string>> settings;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--pty") {
      pty = true;
    } else if (arg == "--tcp" && i + 1 < argc) {
      tcp_port = std::atoi(argv[++i]);
    } else if (arg == "--modem") {
      modem = true;
    } else if (family.empty() && arg.find('=') == std::string::npos) {
      family = arg;
    } else if (arg.find('=') != std::string::npos) {
      settings.emplace_back(arg.substr(0, arg.find('=')), arg.substr(arg.find('=') + 1));
    } else {
      return Usage();
    }
  }

  std::shared_ptr<peers::PeerDevice> device;
  if (family == "tolv") {
    peers::TolvLoggerConfig config;
    for (const auto& [name, value] : settings) {
      if (!Apply(name, value, config)) return Usage();
    }
    device = std::make_shared<peers::TolvLogger>(config);
  } else if (family == "kesk" || family == "quelm") {
    peers::V2StationConfig config;
    config.family = family == "kesk" ? peers::V2Family::kKesk : peers::V2Family::kQuelm;
    std::vector<std::pair<std::string, std::vector<std::string>>> answers;
    for (const auto& [name, value] : settings) {
      if (!Apply(name, value, config, answers)) return Usage();
    }
    auto station = std::make_shared<peers::V2Station>(config);
    for (auto& [command, fields] : answers) station->SetAnswer(command, fields);
    device = station;
  } else {
    return Usage();
  }
  // The modem wraps the device, so the device is reached through the modem.
  if (modem) device = std::make_shared<peers::HayesModem>(peers::HayesModemConfig{}, device);
  peers::PeerServer server;
  if (pty) {
    // endl flushes, so a process reading this output gets the line at once.
    std::cout << "pty " << server.ServeOnPty(device) << std::endl;
  } else {
    std::cout << "tcp 127.0.0.1:" << server.ServeOnTcp(device, tcp_port) << std::endl;
  }
  server.Start();

  // The handlers are installed after the server has started.
  signal(SIGTERM, OnSignal);
  signal(SIGINT, OnSignal);
  while (!g_stop) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    // The 200 ms timeout makes the loop look at g_stop at least that often. Input is read and
    // discarded; a read of 0 or less (end of input or error) ends the loop.
    if (::poll(&in, 1, 200) > 0) {
      char buffer[256];
      if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
    }
  }
  // The server is stopped before exit, on every way out of the loop.
  server.Stop();
  return 0;
}
