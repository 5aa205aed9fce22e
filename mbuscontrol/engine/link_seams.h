// Hooks through which link-layer receiving reaches parts of the engine that are not built yet.
// Each does nothing visible for now; the parts that own them fill them in.
#ifndef MBUSCONTROL_ENGINE_LINK_SEAMS_H_
#define MBUSCONTROL_ENGINE_LINK_SEAMS_H_

namespace mbus {

// Appends the "REC" line of a reception (count bytes from bytes, on the given slot) to the debug
// telegram log. Called only while MBusDebugFileName is not empty.
void LogReceivedTelegram(int slotNumber, const unsigned char* bytes, int count);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_LINK_SEAMS_H_
