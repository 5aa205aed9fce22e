// A readout in a process of its own, so that a test can kill it: run in the start folder of
// a Mandant that LoggerReadoutBasis made, it opens that Mandant's basis and raw data as the
// program does, loads collector 1, opens its link, reads its slave information and runs one
// readout in automatic mode with the program's clock at the given Tm.
//
//   logger_readout_child <mandant> <now Tm>
//
// Exit code 0 after the readout (its result on stdout), 2 on bad arguments.
#include <QtWidgets/QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/logger_readout.h"
#include "orvomaster/acquisition/slave_info_by_family.h"
#include "orvomaster/acquisition/station_readout_lines.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/dao_engine.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/ui/application.h"
#include "platform/ui/flex_grid.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mandant = argv[1];
  int32_t now = static_cast<int32_t>(std::atol(argv[2]));
  const std::unique_ptr<QApplication> app = platform::ui::StartApplication(argc, argv);

  orvo::DBPath = ".\\DB" + mandant + "\\";
  orvo::MandantNr = orvo::MandantSuffix = mandant;
  orvo::testing::SetRunningClock(orvo::TmToDateTage(now));
  const std::string folder = "DB" + mandant + "/";
  const std::string jet = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";
  orvo::daoBasis = platform::db::dao::DBEngine().OpenDatabase(folder + "basis.mdb");
  orvo::BasisOffen = -1;
  orvo::DBTypBasis = 1;
  orvo::adobasis.Open(jet + folder + "basis.mdb");
  orvo::rohdaten.Open(jet + folder + "Rohdaten.mdb");
  orvo::rohdatenTyp = 1;

  orvo::TolvTyp record;
  int32_t nr = 1;
  orvo::ADO_Tolv_GetInfoAll(record, nr, true);
  platform::net::Winsock tcp;
  platform::serial::PosixSerialPort comm{"/dev/null"};
  orvo::PlainStatusLabel label;
  orvo::PlainReadoutLines lines;
  platform::ui::FlexGrid grid;
  grid.SetCols(2);
  grid.SetRows(1);
  grid.SetFixedRows(1);
  orvo::ADO_Tolv_Connect(record, tcp, comm, label);
  int16_t link_kind = -1;
  orvo::Tolv_GetSlaveInfo(comm, tcp, record, grid, label, link_kind);
  int32_t clock_flag = 0;
  int32_t limit = 0;
  const int32_t result =
      orvo::Tolv_DatenholenAusHS(tcp, comm, record, label, lines, clock_flag, limit, -1, -1, false);
  orvo::ADO_Tolv_Close(record, tcp, comm, label);
  std::printf("%d\n", result);
  return 0;
}
