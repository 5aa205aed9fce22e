// Measures the Tolv record read over TCP against a bare client. A simulated logger listens on
// loopback; the program's read (Tolv_SendeBefehl, function 9) fetches N records, then a bare
// client sends the same request bytes and waits only the link's own pauses (15 ms after the
// send, then passes of 3 ms) until the answer's end mark. Prints both times and their ratio,
// then the process CPU time over wall time of both sides reading from a logger that answers
// after 200 ms (the in-process logger's own waits count on both sides).
//
//   tolv_read_benchmark [--reads N] [--slow-reads M]

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/bare_tolv_client.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/tolv_commands.h"
#include "orvomaster/foundation/state.h"
#include "platform/serial/posix_serial_port.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

orvo::TolvTyp Logger() {
  orvo::TolvTyp tolv;
  tolv.iername = "Bench";
  tolv.KNOTENADR = "12";
  tolv.VERBINDUNG = "TCP";
  tolv.IERTyp = "Tolv";
  tolv.TmOutRead = 2;
  tolv.AnzPeak = 2880;
  return tolv;
}

// The program's side: `reads` function-9 reads of successive slots. The request text of the
// last one goes to `request`; false when a read failed.
bool ProgramReads(int port, int reads, std::string& request) {
  platform::net::Winsock socket;
  if (!orvo::testing::ConnectOnLoopback(socket, port)) return false;
  platform::serial::PosixSerialPort serial("");
  orvo::TolvTyp tolv = Logger();
  orvo::TolvBefehlTyp befehl;
  orvo::TolvBefehlTyp antwort;
  for (int i = 0; i < reads; ++i) {
    const int32_t result = orvo::Tolv_SendeBefehl(serial, socket, tolv, befehl, antwort, 5, 0, 9,
                                                  1, std::to_string(1 + i % 100), 1);
    if (result != 0) {
      std::fprintf(stderr, "read %d failed: %d %s\n", i, result, orvo::LetzterFehler.c_str());
      return false;
    }
  }
  request = befehl.Text;
  socket.Close();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int reads = 1000;
  int slow_reads = 25;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--reads") == 0) reads = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--slow-reads") == 0) slow_reads = std::atoi(argv[i + 1]);
  }
  orvo::MandantNr = "5";

  peers::PeerServer server;
  const int port = server.ServeOnTcp(std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{}));
  peers::PeerServer slow_server;
  const int slow_port = slow_server.ServeOnTcp(std::make_shared<peers::TolvLogger>(
      peers::TolvLoggerConfig{.answer_delay = std::chrono::milliseconds(200)}));
  server.Start();
  slow_server.Start();

  std::string request;
  const auto program_start = Clock::now();
  if (!ProgramReads(port, reads, request)) return 1;
  const double program = Seconds(Clock::now() - program_start);

  const auto bare_start = Clock::now();
  if (!orvo::testing::BareTolvReads(port, reads, [&](int) { return request; })) {
    std::fprintf(stderr, "bare client failed\n");
    return 1;
  }
  const double bare = Seconds(Clock::now() - bare_start);

  const double cpu_start = CpuSeconds();
  const auto slow_start = Clock::now();
  std::string slow_request;
  if (!ProgramReads(slow_port, slow_reads, slow_request)) return 1;
  const double slow_wall = Seconds(Clock::now() - slow_start);
  const double slow_cpu = CpuSeconds() - cpu_start;

  const double bare_cpu_start = CpuSeconds();
  const auto bare_slow_start = Clock::now();
  if (!orvo::testing::BareTolvReads(slow_port, slow_reads, [&](int) { return slow_request; })) {
    std::fprintf(stderr, "bare client failed\n");
    return 1;
  }
  const double bare_slow_wall = Seconds(Clock::now() - bare_slow_start);
  const double bare_slow_cpu = CpuSeconds() - bare_cpu_start;

  std::printf("%d function-9 reads over loopback TCP\n", reads);
  std::printf("  program  %.3f s (%.2f ms a read)\n", program, 1000 * program / reads);
  std::printf("  bare     %.3f s (%.2f ms a read)\n", bare, 1000 * bare / reads);
  std::printf("  ratio    %.3f\n", program / bare);
  std::printf("%d reads from a logger answering after 200 ms, CPU over wall:\n", slow_reads);
  std::printf("  program  %.3f s / %.3f s = %.4f\n", slow_cpu, slow_wall, slow_cpu / slow_wall);
  std::printf("  bare     %.3f s / %.3f s = %.4f\n", bare_slow_cpu, bare_slow_wall,
              bare_slow_cpu / bare_slow_wall);
  return 0;
}
