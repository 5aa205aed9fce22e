// Downloads a central unit's memory image (job 129) from the simulated unit, which sends its
// YMODEM blocks whole, paced to 38400 baud, and prints the image's time at the nominal rate (11
// bits a byte) over the elapsed time. The control's own waits (the second before its "C", the
// acknowledgements) must not stretch the download: the target is at least 0.9. Exits 1 when
// the figure stays below it or the log does not hold every record of the image.
//
//   mbus_service_download_benchmark [KiB [debug log]]   (default 256, no debug log)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/port_description.h"
#include "mbuscontrol/engine/testing/peer_ports.h"
#include "tests/peers/central_unit.h"

namespace {

constexpr int kBaud = 38400;

// An image of records of one long frame each, stamped minute by minute; returns their count.
int MakeImage(size_t size, std::string& image) {
  const std::string telegram =
      std::string("\x68\x2C\x2C\x68\x08\x01\x72\x78\x56\x34\x12\x24\x23\x01\x0E", 15) +
      std::string(34, '\x11') + std::string("\x00\x16", 2);
  int count = 0;
  while (true) {
    const size_t w = 12 + telegram.size();
    if (image.size() + w > size) break;
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d01%02d%02d%02d", 1 + count / 1440 % 28, 5,
                  count / 60 % 24, count % 60);
    image += static_cast<char>(w & 0xFF);
    image += static_cast<char>(w >> 8);
    image += std::string(stamp, 10) + telegram;
    ++count;
  }
  image.resize(size, '\xFF');
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t kib = argc > 1 ? static_cast<size_t>(std::atoi(argv[1])) : 256;
  if (argc > 2) mbus::SetMBusDebugFileName(argv[2]);
  std::string image;
  const int records = MakeImage(kib * 1024, image);

  auto unit = std::make_shared<peers::CentralUnit>();
  unit->SetImage(image);
  unit->SetPacing(kBaud);
  const mbus::testing::PeerPorts ports({unit});

  double ratio = 0;
  size_t logged = 0;
  {
    mbus::MBChannel channel(0);
    channel.LOGMaxEntries = records + 10;
    mbus::MBPortSettings settings = mbus::DefaultPortSettings();
    settings.COMPort = 1;
    settings.COMBaudrate = kBaud;
    settings.COMTimeoutByte = 150;  // about 4 ms between two bytes of a block at 38400 baud
    // The unit hands each block over whole once its time on the line has passed (295 ms for
    // 1029 bytes), so the wait for a block's first byte must cover that time.
    settings.COMTimeoutOffset = 400;
    if (channel.OpenPort(nullptr, &settings, 0) != 0) {
      std::fprintf(stderr, "port not opened\n");
      return 1;
    }
    {
      mbus::MBusLockGuard lock(mbus::MBusLockLayer);
      channel.currentSettings = settings;
    }
    auto job = std::make_unique<mbus::MBChannelJob>();
    job->code = 129;
    const auto start = std::chrono::steady_clock::now();
    {
      mbus::MBusLockGuard lock(mbus::MBusLockJobQueue);
      channel.jobQueue.push_back(std::move(job));
      channel.stepNumber = 1;
      channel.StartScriptThread();
    }
    while (channel.stepNumber != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double nominal = static_cast<double>(image.size()) * 11.0 / kBaud;
    ratio = nominal / elapsed;
    mbus::MBusLockGuard lock(mbus::MBusLockLog);
    logged = channel.log.size();
    // The machine's load shows whether the unit's pacing could keep its gaps short: a block cut
    // by a gap over the inter-byte time is answered with NAK after the protocol's second.
    double load[1] = {0};
    getloadavg(load, 1);
    std::printf(
        "image %zu bytes, %d records: nominal %.1f s, elapsed %.1f s, ratio %.3f "
        "(target at least 0.9); %zu entries logged; load %.1f\n",
        image.size(), records, nominal, elapsed, ratio, logged, load[0]);
  }
  return ratio >= 0.9 && logged == static_cast<size_t>(records) ? 0 : 1;
}
