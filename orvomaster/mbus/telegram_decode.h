#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/mbus/mbus_record.h"
#include "platform/automation/object.h"

// One M-Bus telegram, given as hexadecimal text, decoded by the four-channel control into the
// record of its meter, and the kind of value a unit stands for. The control is only an
// interpreter here: no port is opened and nothing is sent.
namespace orvo {

// Decodes `telegram` with `control` (German texts) into `satz` and looks its meter up in
// table zaehler of adobasis by the ident (bound as text). `readTime` above 0 forms the
// records' rates per hour against the previous decode. Results: 0 decoded; -1 the control
// did not accept the telegram (receive code outside 0 to 3; `satz` unchanged); -2 an error,
// e.g. a frame without data records (LetzterFehler holds its text; fields written before it
// keep their new values).
int32_t MBus_TelegrammAuswerten(platform::automation::Object& control, MBusSatzTyp& satz,
                                const std::string& telegram, int32_t& readTime);

// 1 when the unit is that of a momentary value (power, flow, temperature, pressure), 0 for a
// counter. Pa, V and A count as counters, as they always did.
int32_t MBus_EinheitTyp(const std::string& einheit);

}  // namespace orvo
