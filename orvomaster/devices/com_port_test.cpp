/*
 * Checks the serial open and close against a recording port and a peer serial line: defaults
 * written back, the settings text, buffer sizes and handshake lines, reopening an open port, the
 * result code of the step that fails, and the fault text a close leaves.
 */
#include "orvomaster/devices/com_port.h"

#include <gtest/gtest.h>

#include <fstream>

#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/foundation/state.h"
#include "platform/serial/testing/recording_serial_port.h"
#include "platform/vb/strings.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

using platform::serial::testing::RecordingSerialPort;

// One input row, with the settings text and output buffer size it must produce.
struct OpenCase {
  int32_t baud;
  std::string parity;
  uint8_t data_bits;
  uint8_t stop_bits;
  std::string settings;  // the settings text the port gets
  int32_t out_buffer;
};

TEST(ComPortOeffnen, DefaultsAreAppliedAndWrittenBack) {
  // The middle row checks that the output buffer drops to 1 at 1200 baud.
  const OpenCase cases[] = {
      {0, "", 0, 0, "19200,N,8,1", 8000},
      {1200, "E", 7, 2, "1200,E,7,2", 1},
      {9600, "N", 8, 1, "9600,N,8,1", 8000},
  };
  for (const OpenCase& c : cases) {
    RecordingSerialPort port;
    int32_t baud = c.baud;
    std::string parity = c.parity;
    uint8_t data_bits = c.data_bits;
    uint8_t stop_bits = c.stop_bits;
    EXPECT_EQ(ComPortOeffnen(port, 3, baud, parity, data_bits, stop_bits), 0) << c.settings;
    EXPECT_EQ(platform::vb::UCase(port.Settings()), c.settings);  // the control shows "n"
    // The caller's own variables must now hold the values used; for example, the first row turns
    // 0, "", 0, 0 into 19200, N, 8, 1.
    EXPECT_EQ(std::to_string(baud) + "," + parity + "," + std::to_string(data_bits) + "," +
                  std::to_string(stop_bits),
              c.settings);
    EXPECT_EQ(port.CommPort(), 3);
    EXPECT_EQ(port.InBufferSize(), 8000);
    EXPECT_EQ(port.OutBufferSize(), c.out_buffer) << c.settings;
    EXPECT_TRUE(port.PortOpen());
    EXPECT_TRUE(port.DTREnable());
    EXPECT_FALSE(port.RTSEnable());
  }
}

TEST(ComPortOeffnen, ReopensAPortThatWasOpen) {
  testing::PeerSerialLine line(std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{}));
  int32_t baud = 9600;
  std::string parity = "N";
  uint8_t data_bits = 8, stop_bits = 1;
  ASSERT_EQ(ComPortOeffnen(line.port(), 1, baud, parity, data_bits, stop_bits), 0);
  // A second call on the open port closes and reopens it and still gives 0.
  EXPECT_EQ(ComPortOeffnen(line.port(), 1, baud, parity, data_bits, stop_bits), 0);
  EXPECT_TRUE(line.port().PortOpen());
  ComPortSchliessen(line.port());
  EXPECT_FALSE(line.port().PortOpen());
}

TEST(ComPortOeffnen, FaultsGiveTheStepReached) {
  // Settings the control cannot read fail before the open attempt.
  RecordingSerialPort port;
  int32_t baud = 9600;
  // The port cannot read "Q" as a parity, so SetSettings throws a fault other than not-open, and
  // the open stops at -1.
  std::string parity = "Q";
  uint8_t data_bits = 8, stop_bits = 1;
  LetzterFehler.clear();
  EXPECT_EQ(ComPortOeffnen(port, 1, baud, parity, data_bits, stop_bits), -1);
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_FALSE(port.PortOpen());

  // A port number that names no device fails in the open itself.
  testing::PeerSerialLine line(std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{}));
  // Port 7 is mapped to a device path that does not exist, so every step passes until the open
  // itself.
  std::ofstream(line.ini_file(), std::ios::app) << "COM7=/nonexistent/ttyX\r\n";
  // A readable parity again, so that only the open can fail.
  parity = "N";
  LetzterFehler.clear();
  EXPECT_EQ(ComPortOeffnen(line.port(), 7, baud, parity, data_bits, stop_bits), -2);
  EXPECT_FALSE(LetzterFehler.empty());
}

TEST(ComPortSchliessen, KeepsTheFaultOfClosingAClosedPort) {
  RecordingSerialPort port;
  LetzterFehler.clear();
  // Closing a port that was never opened throws; the call must keep the text and not pass the
  // fault on.
  ComPortSchliessen(port);
  EXPECT_FALSE(LetzterFehler.empty());
}

}  // namespace
}  // namespace orvo
