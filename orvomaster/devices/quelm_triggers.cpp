/*
 * Sends the short trigger commands to a Quelm station through QuelmEinzelBefehl, each framed after
 * QuelmRequestStart of the collector. The exchange outcomes become result codes, and the B2/B5
 * pair also leaves its outcome text in LetzterFehler.
 */
#include "orvomaster/devices/quelm_triggers.h"

#include <string>

#include "orvomaster/devices/quelm_send.h"
#include "orvomaster/foundation/state.h"

namespace orvo {

int32_t Quelm_B1Senden(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                       TolvTyp& collector) {
  std::string answer;
  const int32_t rc =
      QuelmEinzelBefehl(tcp, comm, collector, QuelmRequestStart(collector) + "B1x", answer, true);
  // Any nonzero exchange code becomes -1.
  return rc == 0 ? 0 : -1;
}

int32_t Quelm_InitOeffnungszeitUndOptimierung(platform::net::Winsock& tcp,
                                              platform::serial::SerialPort& comm,
                                              TolvTyp& collector) {
  std::string answer;
  int32_t result = 0;
  std::string b2_text = "FEHLER Init Öffnungszeit ";
  if (QuelmEinzelBefehl(tcp, comm, collector, QuelmRequestStart(collector) + "B2x", answer) == 0) {
    result = 1;
    b2_text = "Init Öffnungszeit ok ";
  }
  std::string b5_text = "FEHLER Init Optimierung ";
  // B5 goes out whatever B2 gave, so its 10 adds to B2's share; a silent B2 with an answered B5
  // gives 10.
  if (QuelmEinzelBefehl(tcp, comm, collector, QuelmRequestStart(collector) + "B5x", answer) == 0) {
    result += 10;
    b5_text = "Init Optimierung ok ";
  }
  LetzterFehler = b2_text + "\r\n\r\n" + b5_text + "\r\n\r\n";
  return result;
}

}  // namespace orvo
