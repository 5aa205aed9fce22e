// The port description text.
#include "mbuscontrol/engine/port_description.h"

namespace mbus {

// Builds the text field by field. Unknown parity, RTS, DTR and wait-mode codes fall to N,
// RTS_Reset, DTR_Reset and PartWait. COMFIFOOn is not written.
std::string PortDescriptionText(const MBPortSettings& s, int mode) {
  std::string t = mode == 0 ? "0||COM" : "2||COM";
  t += std::to_string(s.COMPort) + "," + std::to_string(s.COMBaudrate) + "," +
       std::to_string(s.COMDatabits) + "," + std::to_string(s.COMStopbits);
  t += s.COMParity == 1 ? ",E," : s.COMParity == 2 ? ",O," : ",N,";
  switch (s.COMRTSOption) {
    case 1:
      t += "RTS_Set,";
      break;
    case 2:
      t += "RTS_Handshake,";
      break;
    case 3:
      t += "RTS_Toggle,";
      break;
    default:
      t += "RTS_Reset,";
  }
  t += s.COMDTROption == 1   ? "DTR_Set,TA="
       : s.COMDTROption == 2 ? "DTR_Handshake,TA="
                             : "DTR_Reset,TA=";
  t += std::to_string(s.COMTimeout) + ",TO=" + std::to_string(s.COMTimeoutOffset) +
       ",TB=" + std::to_string(s.COMTimeoutByte);
  t += s.COMTimeoutParam == 0   ? ",NoWait,Retries="
       : s.COMTimeoutParam == 1 ? ",FullWait,Retries="
                                : ",PartWait,Retries=";
  t += std::to_string(s.COMRetries) + ",DT=" + std::to_string(s.COMDeadtime) +
       ",HS=" + std::to_string(s.COMHighSpeed) + "|";
  return t;
}

// Fields in declared order: port 2, 2400 baud, 8 data bits, 1 stop bit, parity 1 (even), RTS 0,
// DTR 0, TA 330, TO 50, TB 4, wait mode 2 (PartWait), DT 11, 3 retries, FIFO 1, high speed 0.
MBPortSettings DefaultPortSettings() {
  return MBPortSettings{2, 2400, 8, 1, 1, 0, 0, 330, 50, 4, 2, 11, 3, 1, 0};
}

}  // namespace mbus
