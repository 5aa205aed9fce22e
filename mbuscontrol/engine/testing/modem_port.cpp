// The terminal port with the modem lines of a simulated modem.
#include "mbuscontrol/engine/testing/modem_port.h"

namespace mbus::testing {

ModemLinePort::ModemLinePort(std::shared_ptr<platform::serial::testing::ModemLines> lines)
    : lines_(std::move(lines)) {}

// The qualified call drops DTR while the descriptor is still open, before the TermiosPort part is
// torn down.
ModemLinePort::~ModemLinePort() { ModemLinePort::Close(); }

void ModemLinePort::Close() {
  // DTR is dropped only for a port that was open.
  if (IsOpen()) lines_->SetDtr(false);
  TermiosPort::Close();
}

// TermiosPort::SetLine is never called; lines other than DTR and RTS are ignored.
void ModemLinePort::SetLine(MBPortLine line, bool on) {
  if (line == MBPortLine::kDTR) lines_->SetDtr(on);
  if (line == MBPortLine::kRTS) lines_->SetRts(on);
}

bool ModemLinePort::LineState(MBPortLine line) {
  switch (line) {
    case MBPortLine::kDCD:
      return lines_->Carrier();
    case MBPortLine::kCTS:
      return lines_->Cts();
    case MBPortLine::kDSR:
      return lines_->Dsr();
    case MBPortLine::kRI:
      return lines_->Ri();
    // DTR and RTS read back what SetLine put on the shared lines.
    case MBPortLine::kDTR:
      return lines_->Dtr();
    case MBPortLine::kRTS:
      return lines_->Rts();
  }
  // Any value outside the listed enumerators reads as off.
  return false;
}

ModemLinePortInstaller::ModemLinePortInstaller(
    std::shared_ptr<platform::serial::testing::ModemLines> lines) {
  // Each port made shares the same ModemLines, so every port sees the modem's carrier and DTR.
  SetMBPortFactory([lines] { return std::make_unique<ModemLinePort>(lines); });
}

ModemLinePortInstaller::~ModemLinePortInstaller() { SetMBPortFactory(nullptr); }

}  // namespace mbus::testing
