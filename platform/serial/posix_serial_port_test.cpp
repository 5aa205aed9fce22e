/*
 * Tests PosixSerialPort against a pseudo-terminal pair. The fixture lists the slave as COM3 in an
 * INI file in a folder made for each test, and the test acts as the far end through the master. It
 * covers mapping port numbers to devices, bytes passing unchanged, InputLen and buffer discards,
 * wait timing, and settings reaching the device. It also covers the error numbers of refused
 * operations, exclusive opens, devices without modem lines, and a far end that goes away.
 */
#include "platform/serial/posix_serial_port.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/net/testing/descriptor_io.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/testing/pty_pair.h"
#include "platform/vb/error_testing.h"

namespace platform::serial {
namespace {

namespace stdfs = std::filesystem;
using net::testing::ReadUpTo;
using net::testing::WriteAll;
using testing::PtyPair;
using vb::ErrorOf;

// A pseudo-terminal pair whose slave is port 3 of an INI file in a fresh folder.
class PosixSerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name holds the process id and the test name, so tests and concurrent runs never
    // share an INI file.
    dir_ = stdfs::temp_directory_path() /
           ("orvo_serial_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::create_directories(dir_);
    ini_ = (dir_ / "Orvo.INI").string();
    // Writes a [Serial] section with a single COM3 key and CR LF line ends.
    std::ofstream(ini_) << "[Serial]\r\nCOM3=" << pty_.slave_path() << "\r\n";
  }
  void TearDown() override { stdfs::remove_all(dir_); }

  // Follows the same order a program uses: port number, then settings, then the open.
  std::unique_ptr<PosixSerialPort> OpenPort(const char* settings = "19200,N,8,1") {
    auto port = std::make_unique<PosixSerialPort>(ini_);
    port->SetCommPort(3);
    port->SetSettings(settings);
    port->SetPortOpen(true);
    return port;
  }

  PtyPair pty_;
  stdfs::path dir_;
  std::string ini_;
};

TEST_F(PosixSerialPortTest, PortNumberMapsToTheIniKeyOrTheDefaultDevice) {
  EXPECT_EQ(SerialDevicePath(3, ini_), pty_.slave_path());
  // Port 1 has no key in this INI, so it falls back to /dev/ttyS0. An empty INI name skips the
  // lookup, so port 12 gives /dev/ttyS11.
  EXPECT_EQ(SerialDevicePath(1, ini_), "/dev/ttyS0");
  EXPECT_EQ(SerialDevicePath(12, ""), "/dev/ttyS11");
  EXPECT_EQ(SerialDevicePath(0, ini_), "");
}

TEST_F(PosixSerialPortTest, BytesPassBothWaysUnchanged) {
  auto port = OpenPort();
  ASSERT_TRUE(port->PortOpen());
  EXPECT_EQ(port->DevicePath(), pty_.slave_path());
  // cfmakeraw in ApplySettings turns off output processing, so the CR LF pair also reaches the
  // master unchanged.
  std::string request = "WWWWy0005\x80\xe4\xff\r\nx";  // Windows-1252 bytes stay bytes
  port->Output(request);
  EXPECT_EQ(ReadUpTo(pty_.master(), request.size(), 2000), request);

  EXPECT_EQ(port->Input(), "");
  WriteAll(pty_.master(), "y0123;45;67;077x");
  ASSERT_TRUE(port->WaitForInput(2000));
  // A take returns what is there; the rest of a slow line comes with later takes.
  std::string got;
  // Up to 100 rounds of 20 ms waits, stopping as soon as all 16 bytes have been gathered.
  for (int i = 0; i < 100 && got.size() < 16; ++i) {
    port->WaitForInput(20);
    got += port->Input();
  }
  EXPECT_EQ(got, "y0123;45;67;077x");
  EXPECT_EQ(port->Input(), "");
}

TEST_F(PosixSerialPortTest, InputLenLimitsATakeAndInBufferCountDiscards) {
  auto port = OpenPort();
  WriteAll(pty_.master(), "abcdefgh");
  // Waits until all eight bytes have reached `received_` before checking the count.
  for (int i = 0; i < 100 && port->InBufferCount() < 8; ++i) port->WaitForInput(20);
  ASSERT_EQ(port->InBufferCount(), 8);
  port->SetInputLen(3);
  EXPECT_EQ(port->Input(), "abc");
  // 8 - 3 = 5 bytes stay for the next take.
  EXPECT_EQ(port->InBufferCount(), 5);
  port->SetInBufferCount(0);
  EXPECT_EQ(port->InBufferCount(), 0);
  // InputLen 0 lets the next take return everything again.
  port->SetInputLen(0);
  WriteAll(pty_.master(), "12");
  for (int i = 0; i < 100 && port->InBufferCount() < 2; ++i) port->WaitForInput(20);
  EXPECT_EQ(port->Input(), "12");
}

TEST_F(PosixSerialPortTest, WaitForInputWaitsAtMostItsStep) {
  auto port = OpenPort();
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(port->WaitForInput(50));
  // Checks only a lower bound: with no input, the call must not return before its step has about
  // passed.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
}

TEST_F(PosixSerialPortTest, SettingsReachTheDeviceAndChangeOnAnOpenPort) {
  auto port = OpenPort("1200,E,7,2");
  termios tio{};
  // Reads the attributes through the pair's slave descriptor, so the test sees what the device
  // holds.
  ASSERT_EQ(::tcgetattr(pty_.slave_hold(), &tio), 0);
  EXPECT_EQ(::cfgetospeed(&tio), B1200);
  // A pseudo-terminal keeps eight data bits without parity whatever it is told; speed,
  // stop bits and the parity sense reach it.
  EXPECT_FALSE(tio.c_cflag & PARODD);
  EXPECT_TRUE(tio.c_cflag & CSTOPB);
  // A new settings text on an open port is applied at once, as the speed, parity sense and stop
  // bits show.
  port->SetSettings("9600,O,8,1");
  ASSERT_EQ(::tcgetattr(pty_.slave_hold(), &tio), 0);
  EXPECT_EQ(::cfgetospeed(&tio), B9600);
  EXPECT_TRUE(tio.c_cflag & PARODD);
  EXPECT_FALSE(tio.c_cflag & CSTOPB);
  EXPECT_EQ(port->Settings(), "9600,o,8,1");
}

TEST_F(PosixSerialPortTest, RefusedOperationsRaiseTheControlsErrorNumbers) {
  PosixSerialPort port(ini_);
  // These refusals are checked before any open.
  EXPECT_EQ(ErrorOf([&] { port.SetPortOpen(false); }), kCommNoOpen);
  EXPECT_EQ(ErrorOf([&] { port.Input(); }), kCommPortNotOpen);
  EXPECT_EQ(ErrorOf([&] { port.Output("x"); }), kCommPortNotOpen);
  EXPECT_EQ(ErrorOf([&] { port.SetSettings("19200;N;8;1"); }), kCommInvalidPropertyValue);
  // The refused text left the constructor's default settings in place.
  EXPECT_EQ(port.Settings(), "9600,n,8,1");
  EXPECT_EQ(ErrorOf([&] { port.SetCommPort(0); }), kCommPortInvalid);

  port.SetCommPort(7);  // no such device under its default name on any test machine
  std::ofstream(ini_, std::ios::app) << "COM7=" << (dir_ / "missing").string() << "\r\n";
  // The COM7 key points to a missing file, so the open fails and maps to 8002, and the port stays
  // closed.
  EXPECT_EQ(ErrorOf([&] { port.SetPortOpen(true); }), kCommPortInvalid);
  EXPECT_FALSE(port.PortOpen());

  port.SetCommPort(3);
  port.SetSettings("12345,N,8,1");  // readable, but no line runs at that speed
  // 12345 parses, but SpeedFor has no rate for it, so the open's ApplySettings raises 8015 and
  // Close undoes the open.
  EXPECT_EQ(ErrorOf([&] { port.SetPortOpen(true); }), kCommSetCommStateFailed);
  EXPECT_FALSE(port.PortOpen());

  port.SetSettings("19200,N,8,1");
  port.SetPortOpen(true);
  EXPECT_EQ(ErrorOf([&] { port.SetCommPort(4); }), kCommPortOpen);
  EXPECT_EQ(ErrorOf([&] { port.SetPortOpen(true); }), kCommPortAlreadyOpen);
  // On an open port the refusal restores the previous settings, which the next line checks.
  EXPECT_EQ(ErrorOf([&] { port.SetSettings("12345,N,8,1"); }), kCommSetCommStateFailed);
  EXPECT_EQ(port.Settings(), "19200,n,8,1");
  port.SetPortOpen(false);
  EXPECT_FALSE(port.PortOpen());
}

TEST_F(PosixSerialPortTest, ASecondOpenOfTheSameDeviceIsRefusedUntilTheFirstCloses) {
  auto first = OpenPort();
  PosixSerialPort second(ini_);
  second.SetCommPort(3);
  // The first port holds the flock and exclusive mode, so the second open raises 8005.
  EXPECT_EQ(ErrorOf([&] { second.SetPortOpen(true); }), kCommPortAlreadyOpen);
  first->SetPortOpen(false);
  // Closing the first port released its lock, so this open succeeds.
  second.SetPortOpen(true);
  EXPECT_TRUE(second.PortOpen());
}

TEST_F(PosixSerialPortTest, WithoutModemLinesSwitchesAreNoOpsAndTheCarrierIsNotHeld) {
  auto port = OpenPort();
  port->SetDTREnable(true);
  port->SetRTSEnable(true);
  port->SetRTSEnable(false);
  EXPECT_TRUE(port->DTREnable());
  EXPECT_FALSE(port->RTSEnable());
  // A pseudo-terminal has no carrier line, so CDHolding reads false.
  EXPECT_FALSE(port->CDHolding());
  port->Output("abc");
  ReadUpTo(pty_.master(), 3, 2000);
  // Either the output queue is empty or the device cannot report it; both read as 0.
  EXPECT_EQ(port->OutBufferCount(), 0);
  port->SetOutBufferCount(0);
  // Buffer sizes are stored values only, so any value, large or small, is kept as given.
  port->SetInBufferSize(8000);
  port->SetOutBufferSize(1);
  EXPECT_EQ(port->InBufferSize(), 8000);
  EXPECT_EQ(port->OutBufferSize(), 1);
}

TEST_F(PosixSerialPortTest, AClosedFarEndReadsAsSilence) {
  auto device = std::make_unique<PtyPair>();
  std::ofstream(ini_, std::ios::app) << "COM5=" << device->slave_path() << "\r\n";
  PosixSerialPort port(ini_);
  port.SetCommPort(5);
  port.SetPortOpen(true);
  // Destroying the pair closes the master, so reads on the slave end in EIO, which Drain treats as
  // silence.
  device.reset();  // the device goes away
  EXPECT_EQ(port.Input(), "");
  // The hang-up is reported at once, yet a wait still takes its step rather than spinning.
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(port.WaitForInput(50));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
}

}  // namespace
}  // namespace platform::serial
