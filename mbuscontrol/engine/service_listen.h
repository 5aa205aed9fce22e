// The listen states of a central unit's bulk transfers: 200 (YMODEM, both directions) and 300
// (record download). Each takes the receive code of one finished reception and returns
// kListenGoOn, or the job result that ends the transfer.
#ifndef MBUSCONTROL_ENGINE_SERVICE_LISTEN_H_
#define MBUSCONTROL_ENGINE_SERVICE_LISTEN_H_

#include <cstdint>

namespace mbus {

class MBChannel;

int32_t YmodemListenStep(MBChannel& channel, int32_t code);
int32_t RecordLineListenStep(MBChannel& channel, int32_t code);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_SERVICE_LISTEN_H_
