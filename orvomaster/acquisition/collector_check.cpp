/*
 * Checks every collector in TolvListe whose upper-cased type text holds "TOLV" and whose
 * connection text holds "TCP", using the link host's one serial port and one socket for all of
 * them. For each such collector the link is opened, the slave information and the record at its
 * peak memory slot are read, and the link is closed again. ReadCollector builds the report line
 * and sets the caller's `read` flag only when both reads succeed. Each line goes to the stream and
 * to the daily log, and the number of collectors read in full is returned.
 */
#include "orvomaster/acquisition/collector_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/slave_info_by_family.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/devices/record_reads.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Both tests ignore case: type "Tolv" with connection "TCP" passes, while a "Kesk" module on TCP
// or a Tolv on a modem line does not.
bool IsTolvOnTcp(const TolvTyp& tolv) {
  return vb::InStr(vb::UCase(tolv.IERTyp), "TOLV") > 0 &&
         vb::InStr(vb::UCase(tolv.VERBINDUNG), "TCP") > 0;
}

// Reads one collector over the open link; the line that reports it.
std::string ReadCollector(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                          TolvTyp& tolv, platform::ui::FlexGrid& grid, StatusLabel& label,
                          bool& read) {
  const std::string head = "Datensammler " + tolv.iername + ": ";
  int16_t link_kind = -1;
  const int32_t info = Tolv_GetSlaveInfo(comm, tcp, tolv, grid, label, link_kind);
  // A failed slave-information read ends the line with its rc and LetzterFehler, and `read` stays
  // false.
  if (info != 0) {
    return head + "Slaveinfo nicht gelesen, rc = " + std::to_string(info) + "  " + LetzterFehler;
  }
  // One value per input the logger has (or the record lists, when more).
  const int inputs = std::max<int>({tolv.AnzEingGeraet, tolv.AnzEing, 0});
  // Index 0 receives the record's Tm and indices 1 to `inputs` the input values, so 16 inputs need
  // 17 elements; the max with 0 keeps at least that first element when both counts are negative.
  std::vector<int32_t> werte(inputs + 1, 0);
  const int32_t rc =
      Tolv_LesePosAllgemein(comm, tcp, tolv, 0, tolv.PeakAktSpeicherPlatz, werte, 2, false);
  std::string line = head + "Seriennummer " + tolv.Seriennummer + ", neuester Satz ";
  // If the record cannot be read, the line keeps the serial number just obtained and adds rc and
  // LetzterFehler.
  if (rc != 0) return line + "nicht gelesen, rc = " + std::to_string(rc) + "  " + LetzterFehler;
  line += TmToText(werte[0]);
  // The loop also stops at the vector's length, in case werte comes back shorter than `inputs` +
  // 1.
  for (int i = 1; i <= inputs && i < static_cast<int>(werte.size()); ++i) {
    line += " " + std::to_string(werte[i]);
  }
  read = true;
  return line;
}

}  // namespace

int CheckTolvCollectors(std::ostream& out) {
  LinkHost& host = frmVerbindung();
  platform::serial::SerialPort& comm = host.Comm1();
  platform::net::Winsock& tcp = host.Winsock1();
  // Passed to Tolv_GetSlaveInfo and then to ReadCollector: two columns and a single row that is
  // the fixed header.
  platform::ui::FlexGrid grid;
  grid.SetCols(2);
  grid.SetRows(1);
  grid.SetFixedRows(1);
  PlainStatusLabel label;
  int read_count = 0;
  // Element 0 is skipped because the list load keeps it as an empty header element.
  for (size_t i = 1; i < TolvListe.size(); ++i) {
    // This is a copy, so anything the link or the reads write into the record never reaches
    // TolvListe.
    TolvTyp tolv = TolvListe[i];
    if (!IsTolvOnTcp(tolv)) continue;
    std::string line;
    bool read = false;
    // Only a result equal to Variant(0) counts as connected. Any other result, such as an error
    // text, produces the "keine Verbindung" line, with the reason taken from the label's caption.
    if (!(ADO_Tolv_Connect(tolv, tcp, comm, label) == vb::Variant(0))) {
      line = "Datensammler " + tolv.iername + ": keine Verbindung (" + label.Caption() + ")";
    } else {
      line = ReadCollector(comm, tcp, tolv, grid, label, read);
      // The link is closed after every successful connect, whether or not the reads succeeded; a
      // failed connect is never closed.
      ADO_Tolv_Close(tolv, tcp, comm, label);
    }
    if (read) ++read_count;
    // Each line is flushed at once, so the stream shows progress while later collectors are still
    // being read.
    out << line << "\n" << std::flush;
    LogSchreiben(line);
  }
  return read_count;
}

}  // namespace orvo
