// The lines of a call through a modem for the channel tests: a Hayes modem on COM1 with an
// M-Bus line behind it (slave 1 of "ACW_Itron-BM-plus-m"), and a plain M-Bus line on COM2
// (slave 1 of "EDC"), the channel's own port that a call saves and restores. The modem's
// carrier and DTR travel beside the pseudo-terminal through the shared modem lines.
#ifndef MBUSCONTROL_ENGINE_TESTING_MODEM_CALL_LINES_H_
#define MBUSCONTROL_ENGINE_TESTING_MODEM_CALL_LINES_H_

#include <chrono>
#include <memory>

#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/engine/testing/modem_port.h"
#include "mbuscontrol/engine/testing/peer_ports.h"
#include "platform/serial/testing/modem_lines.h"
#include "tests/peers/hayes_modem.h"
#include "tests/peers/mbus_line.h"

namespace mbus::testing {

// Served from construction to destruction; a test fixture derives from it.
class ModemCallLines {
 protected:
  ModemCallLines()
      : lines_(std::make_shared<platform::serial::testing::ModemLines>()),
        installer_(lines_),
        behind_(std::make_shared<peers::MBusLine>()),
        own_(std::make_shared<peers::MBusLine>()),
        modem_(
            std::make_shared<peers::HayesModem>(Config(peers::DialOutcome::kConnect9600), behind_)),
        ports_({modem_, own_}) {
    modem_->SetLines(lines_);
    behind_->AddSlave(TelegramSlave("ACW_Itron-BM-plus-m", 1));
    own_->AddSlave(TelegramSlave("EDC", 1));
  }

  // A modem answering a dial with `dial` after 300 ms, whose "+++" wants 300 ms of silence.
  static peers::HayesModemConfig Config(peers::DialOutcome dial) {
    using namespace std::chrono_literals;
    peers::HayesModemConfig config;
    config.dial = dial;
    config.dial_delay = 300ms;
    config.guard_time = 300ms;
    return config;
  }

  std::shared_ptr<platform::serial::testing::ModemLines> lines_;
  ModemLinePortInstaller installer_;
  std::shared_ptr<peers::MBusLine> behind_;
  std::shared_ptr<peers::MBusLine> own_;
  std::shared_ptr<peers::HayesModem> modem_;
  PeerPorts ports_;
};

}  // namespace mbus::testing

#endif  // MBUSCONTROL_ENGINE_TESTING_MODEM_CALL_LINES_H_
