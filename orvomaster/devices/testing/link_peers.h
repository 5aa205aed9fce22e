#pragma once

#include <memory>

#include "tests/peers/hayes_modem.h"

namespace orvo::testing {

// A Hayes modem with a Tolv logger behind it that answers quickly: 50 ms to the dial result,
// 100 ms guard time around "+++".
std::shared_ptr<peers::HayesModem> QuickModem(peers::HayesModemConfig config = {});

// A port of 127.0.0.1 on which nothing listens (a connect to it is refused).
int ClosedLoopbackPort();

}  // namespace orvo::testing
