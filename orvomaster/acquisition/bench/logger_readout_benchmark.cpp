// Measures the logger memory readout against a bare client. A simulated Tolv logger on
// loopback holds N records; the program reads and stores them all (Tolv_DatenholenAusHS in
// automatic mode, from a collector loaded out of a basis on SQLite, into its raw table on
// SQLite), then a bare client sends the same function-9 requests for positions 1 to N and
// waits only the link's own pauses (15 ms after the send, then passes of 3 ms) until the
// answer's end mark. Prints both times side by side and their ratio.
//
//   logger_readout_benchmark [--records N]


#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/devices/testing/bare_tolv_client.h"
#include "orvomaster/devices/tolv_frame.h"
#include "platform/ui/application.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The request the program sends for `slot` of the peak file of node 12, Mandant 5.
std::string Request(int slot) {
  orvo::TolvBefehlTyp befehl;
  befehl.Start = "y";
  befehl.Ende = "x";
  befehl.Anlage = 5;
  befehl.Knoten = 12;
  befehl.Datei = 0;
  befehl.Funktion = 9;
  befehl.Nummer = 1;
  befehl.Daten = std::to_string(slot);
  return orvo::Tolv_FrameBauen(befehl, 12) + "      ";
}

}  // namespace

int main(int argc, char** argv) {
  int records = 2000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--records") == 0) records = std::atoi(argv[i + 1]);
  }
  const auto app = platform::ui::StartApplication(argc, argv);
  orvo::testing::LoggerReadoutBasis basis(2880);
  basis.Records(records);

  Clock::time_point program_start;
  const int32_t stored = basis.Run(0, [&] { program_start = Clock::now(); });
  const double program = Seconds(Clock::now() - program_start);
  if (stored != records || basis.Rows().size() != static_cast<size_t>(records)) {
    std::fprintf(stderr, "the readout stored %d of %d records: %s\n", stored, records,
                 orvo::LetzterFehler.c_str());
    return 1;
  }

  const auto bare_start = Clock::now();
  if (!orvo::testing::BareTolvReads(basis.port, records, [](int i) { return Request(i + 1); })) {
    std::fprintf(stderr, "bare client failed\n");
    return 1;
  }
  const double bare = Seconds(Clock::now() - bare_start);

  std::printf("%d records read from a Tolv logger over loopback TCP\n", records);
  std::printf("  readout, stored  %.3f s (%.2f ms a record)\n", program, 1000 * program / records);
  std::printf("  bare client      %.3f s (%.2f ms a record)\n", bare, 1000 * bare / records);
  std::printf("  ratio            %.3f\n", program / bare);
  return 0;
}
