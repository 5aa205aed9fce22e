// The modem steps of a channel: job 30 sends a modem command, job 31 dials and waits for the
// carrier, job 32 hangs up; the executor checks the modem after each of them, and the listen
// states 100 (connect wait), 101 to 103 (hang-up) and 104 (restore of the saved port) carry
// them on. The modem status of the layer tells where the modem stands: 0 idle, 1 dialling,
// 2 modem command sent, 3 hanging up, 4 connected.
#ifndef MBUSCONTROL_ENGINE_MODEM_STEPS_H_
#define MBUSCONTROL_ENGINE_MODEM_STEPS_H_

#include <cstdint>
#include <string>

#include "mbuscontrol/engine/channel_handlers.h"
#include "mbuscontrol/engine/port_settings.h"

namespace mbus {

class MBChannel;
struct MBListenCommand;

// The modem status of a layer object.
constexpr int32_t kModemIdle = 0;
constexpr int32_t kModemDialling = 1;
constexpr int32_t kModemCommandSent = 2;
constexpr int32_t kModemHangingUp = 3;
constexpr int32_t kModemConnected = 4;

// Registers the modem jobs, their check and the modem listen states.
void AddModemSteps(MBChannelHandlerTable& table);

// Hands `command` to the listen thread and sends its bytes raw; when the send started the modem
// status becomes `status` (in the same hold of MBusLockLayer, so that the listen thread never
// sees the answer under the old status) and the listen thread is resumed (job result 255).
// False when the send did not start: status and listen thread stay as they were.
bool SendModemCommand(MBChannel& channel, MBListenCommand command, int32_t status);

// The hang-up of job 32 and of TELHangUp: with a listen thread and the modem idle or connected,
// logs "32|||", sends CR LF and hands the rest to the listen states 101 to 103 ("+++", "ATH0",
// DTR dropped, the saved port back). Otherwise nothing happens.
void StartHangUp(MBChannel& channel);

// A modem command (job 30): the text and the line end of `newLine` (0 CR LF, 1 CR, 2 LF,
// 3 LF CR; any other value CR LF).
std::string ModemCommandBytes(const std::string& text, int32_t newLine);

// The dial command (job 31) of `data`: "<AT...>" in front gives the command start, else "AT";
// then D, the dial letter (T for tone when `toneDial` is not 0, else P; a number starting with
// P or T chooses itself), the number and the line end of `newLine`.
std::string DialCommandBytes(const std::string& data, int32_t toneDial, int32_t newLine);

// Applies the two parameters of jobs 30 and 31 to `settings`: a port of 1..999, the baud rate
// (second parameter modulo 1000000, when 300..921600) and the line setting code (second
// parameter / 1000000) with its RTS, DTR and parity; `modemMode` 1 makes other codes use no
// parity.
void ApplyModemLineSetting(MBPortSettings& settings, int32_t port, int32_t second,
                           int32_t modemMode);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_MODEM_STEPS_H_
