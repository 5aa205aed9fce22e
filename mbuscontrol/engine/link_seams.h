// Hooks through which link-layer receiving reaches other parts of the engine: the debug telegram
// log here, the YMODEM store and the central unit's slave list (members of MBLayer2) where their
// parts fill them in.
#ifndef MBUSCONTROL_ENGINE_LINK_SEAMS_H_
#define MBUSCONTROL_ENGINE_LINK_SEAMS_H_

namespace mbus {

// Appends the "REC" line of a reception (count bytes from bytes, on the given slot) to the debug
// telegram log. Called only while MBusDebugFileName is not empty.
void LogReceivedTelegram(int slotNumber, const unsigned char* bytes, int count);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_LINK_SEAMS_H_
