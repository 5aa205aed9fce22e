#pragma once

#include <memory>

#include "platform/net/winsock.h"
#include "tests/peers/hayes_modem.h"

namespace orvo::testing {

// A Hayes modem with a Tolv logger behind it that answers quickly: 50 ms to the dial result,
// 100 ms guard time around "+++".
std::shared_ptr<peers::HayesModem> QuickModem(peers::HayesModemConfig config = {});

// A port of 127.0.0.1 on which nothing listens (a connect to it is refused).
int ClosedLoopbackPort();

// Connects `socket` to `port` of 127.0.0.1 and waits up to 5 s for the connection; true when
// it stands.
bool ConnectOnLoopback(platform::net::Winsock& socket, int port);

}  // namespace orvo::testing
