/*
 * Picks the registration names and ids that this build reports, from the channel count compiled
 * in: a count of four gives the four-channel identity, and any other count gives the multi-channel
 * one.
 */
#include "mbuscontrol/interface/server_identity.h"

#include "mbuscontrol/engine/channel_slots.h"

namespace mbus {

const ServerIdentity& ThisServer() {
  // Static storage keeps both identities alive for the whole program, so the returned reference
  // stays valid after the call.
  static constexpr ServerIdentity kMultiChannel = {
      "MBusKuvX.MBusKuvX.1", "MBusKuvX.MBusKuvX", "MBusKuvX Class",
      "{BCB08C0E-F731-11D1-B7BF-68EE05C11005}", "{BCB08C00-F731-11D1-B7BF-68EE05C11005}"};
  static constexpr ServerIdentity kFourChannel = {
      "MBusKuvX4.MBusKuvX4.1", "MBusKuvX4.MBusKuvX4", "MBusKuvX4 Class",
      "{56E8D90F-A374-11D2-B7C2-F01457C100CE}", "{56E8D901-A374-11D2-B7C2-F01457C100CE}"};
  return kMBusChannelCount == 4 ? kFourChannel : kMultiChannel;
}

}  // namespace mbus
