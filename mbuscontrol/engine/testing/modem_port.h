// A terminal port for the channel tests whose modem lines are those of a simulated modem: a
// pseudo-terminal has none, so the lines travel beside it through a shared ModemLines.
#ifndef MBUSCONTROL_ENGINE_TESTING_MODEM_PORT_H_
#define MBUSCONTROL_ENGINE_TESTING_MODEM_PORT_H_

#include <memory>

#include "mbuscontrol/engine/termios_port.h"
#include "platform/serial/testing/modem_lines.h"

namespace mbus::testing {

// A TermiosPort whose DTR and RTS go to `lines` and whose CTS, DSR, RI and DCD come from them.
// Closing the port drops DTR, as a real port does.
class ModemLinePort : public TermiosPort {
 public:
  explicit ModemLinePort(std::shared_ptr<platform::serial::testing::ModemLines> lines);
  ~ModemLinePort() override;

  void Close() override;
  void SetLine(MBPortLine line, bool on) override;
  bool LineState(MBPortLine line) override;

 private:
  std::shared_ptr<platform::serial::testing::ModemLines> lines_;
};

// Installs a port factory whose ports use `lines`, and restores the default when destroyed.
class ModemLinePortInstaller {
 public:
  explicit ModemLinePortInstaller(std::shared_ptr<platform::serial::testing::ModemLines> lines);
  ~ModemLinePortInstaller();
};

}  // namespace mbus::testing

#endif  // MBUSCONTROL_ENGINE_TESTING_MODEM_PORT_H_
