// The port settings record of a channel or an emulated slave: the line and the timing of layer 1.
#ifndef MBUSCONTROL_ENGINE_PORT_SETTINGS_H_
#define MBUSCONTROL_ENGINE_PORT_SETTINGS_H_

#include <cstdint>

namespace mbus {

// Fifteen int32 in their stored order; the timing values mean what MBLayer1::MInit says.
struct MBPortSettings {
  int32_t COMPort;  // COM port number
  int32_t COMBaudrate;
  int32_t COMDatabits;
  int32_t COMStopbits;
  int32_t COMParity;         // 0 none, 1 even, 2 odd
  int32_t COMRTSOption;      // 0 reset, 1 set, 2 handshake, 3 toggle
  int32_t COMDTROption;      // 0 reset, 1 set, 2 handshake
  int32_t COMTimeout;        // TA, answer time-out in bit times
  int32_t COMTimeoutOffset;  // TO, ms added to the answer time-out
  int32_t COMTimeoutByte;    // TB, inter-byte time-out in bit times
  int32_t COMTimeoutParam;   // wait mode: 0 NoWait, 1 FullWait, other PartWait
  int32_t COMDeadtime;       // DT, echo wait in bit times
  int32_t COMRetries;
  int32_t COMFIFOOn;
  int32_t COMHighSpeed;
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_PORT_SETTINGS_H_
