/*
 * Tests TermiosPort over a pseudo-terminal pair, then MBLayer1 resolving a COM number to a device
 * through an INI file named by the serial INI setting. The first test checks exclusive open, bytes
 * in both directions, purge, error counters and modem lines. The second test checks that a second
 * layer on the same port is refused, and that a request and its one-byte answer pass through the
 * layer's asynchronous send and receive.
 */
#include "mbuscontrol/engine/termios_port.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "mbuscontrol/engine/mb_layer1.h"
#include "platform/serial/testing/pty_pair.h"

namespace mbus {
namespace {

using platform::serial::testing::PtyPair;

// Reads what the far end of the pty has received until it holds `want` bytes, at most 5 s.
std::string ReadMaster(int master, size_t want) {
  // The result can be shorter than `want` once the deadline passes; callers compare it with the
  // full expected string, so any shortfall fails the check.
  std::string got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (got.size() < want && std::chrono::steady_clock::now() < end) {
    char buffer[256];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) got.append(buffer, static_cast<size_t>(n));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return got;
}

// Waits until the port has `want` bytes waiting, at most 5 s; the count it saw last.
int WaitForBytes(TermiosPort& port, int want) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int waiting = port.BytesWaiting();
  while (waiting < want && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    waiting = port.BytesWaiting();
  }
  return waiting;
}

TEST(TermiosPort, OpensExclusivelyAndMovesBytesBothWays) {
  PtyPair pty;
  TermiosPort port;
  ASSERT_EQ(port.Open(pty.slave_path()), 0);
  // Configure must succeed before the exchange below, which relies on the programmed line.
  EXPECT_TRUE(port.Configure({2400, 8, 2, 1}));
  TermiosPort second;
  // The first port still holds the device, so the exclusive open refuses it; Open reports errno
  // values directly rather than -1.
  EXPECT_EQ(second.Open(pty.slave_path()), EBUSY);
  EXPECT_EQ(TermiosPort().Open("/nonexistent/tty"), ENOENT);

  const unsigned char frame[] = {0x10, 0x40, 0x05, 0x45, 0x16};
  EXPECT_EQ(port.Write(frame, 5, 100), 5);
  EXPECT_TRUE(port.Drain(100));
  EXPECT_EQ(ReadMaster(pty.master(), 5), std::string("\x10\x40\x05\x45\x16", 5));

  // Bytes written on the master side become input of the slave port.
  ASSERT_EQ(::write(pty.master(), "\xE5\xE5", 2), 2);
  EXPECT_EQ(WaitForBytes(port, 2), 2);
  unsigned char in[8];
  // One of the two bytes is read, so the purge below must drop the second one for the count to
  // reach 0.
  EXPECT_EQ(port.Read(in, 1), 1);
  port.PurgeInput();
  EXPECT_EQ(port.BytesWaiting(), 0);
  EXPECT_EQ(port.TakeErrors(), 0u);  // a pty has no UART counters
  EXPECT_FALSE(port.LineState(MBPortLine::kCTS));

  port.Close();
  // Close releases both locks, so the port refused above can now open.
  EXPECT_EQ(second.Open(pty.slave_path()), 0);  // free again once closed
}

TEST(TermiosPort, LayerOpensThePortTheIniFileNamesAndExchangesOverIt) {
  PtyPair pty;
  // mkstemp replaces the trailing XXXXXX in place, so `ini` holds the real file name afterwards.
  char ini[] = "/tmp/mbl1_iniXXXXXX";
  const int fd = mkstemp(ini);
  ASSERT_GE(fd, 0);
  ::close(fd);
  // The layer looks up port 7 under the [Serial] section as key COM7; lines end in CRLF.
  std::ofstream(ini) << "[Serial]\r\nCOM7=" << pty.slave_path() << "\r\n";
  ::setenv(kMBusSerialIniSetting, ini, 1);
  {
    // The layers live in an inner scope so they close their ports before the setting is removed
    // and the file deleted.
    MBLayer1 layer;
    ASSERT_EQ(layer.CInit(7, 2400, 8, 1, 1, 1, 1, 0, 0), 1);
    MBLayer1 other;
    // While `layer` holds the device, the second CInit returns 0 and leaves openState at 2.
    EXPECT_EQ(other.CInit(7, 2400, 8, 1, 1, 1, 1, 0, 0), 0);
    EXPECT_EQ(other.openState, 2);

    const unsigned char request[] = {0x10, 0x7B, 0xFE, 0x79, 0x16};
    std::copy(request, request + 5, layer.sendBuffer);
    layer.sendByteNum = 5;
    // Sending continues in the background; transmitActive is polled below until it ends.
    ASSERT_EQ(layer.SendBufferContent(), 1);
    EXPECT_EQ(ReadMaster(pty.master(), 5), std::string(reinterpret_cast<const char*>(request), 5));
    while (layer.transmitActive) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Reception is started before the far end writes, so the answer byte arrives while
    // receiveActive is set.
    ASSERT_EQ(layer.ReceiveBufferContent(), 1);
    ASSERT_EQ(::write(pty.master(), "\xE5", 1), 1);
    while (layer.receiveActive) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(layer.receivedCount, 1);
    EXPECT_EQ(layer.receiveBuffer[0], 0xE5);
    EXPECT_EQ(layer.errorFlags, 0);
  }
  ::unsetenv(kMBusSerialIniSetting);
  std::remove(ini);
}

}  // namespace
}  // namespace mbus
