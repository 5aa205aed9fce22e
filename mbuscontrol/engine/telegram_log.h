// The debug telegram log: one line per frame sent (SND) or received (REC).
#ifndef MBUSCONTROL_ENGINE_TELEGRAM_LOG_H_
#define MBUSCONTROL_ENGINE_TELEGRAM_LOG_H_

#include <string>

namespace mbus {

// The text of one log line: local time "%Y-%m-%d %H:%M:%S:" with the milliseconds without
// leading zeros, a tab, the direction ("SND" or "REC"), "\tChannel: ", the slot, a tab, each
// byte as two upper-case hex digits and a blank, then CR LF. The maskCount bytes from position
// maskStart show as "**" (secret values).
std::string TelegramLogLine(const char* direction, int slotNumber, const unsigned char* bytes,
                            int count, int maskStart = 0, int maskCount = 0);

// Appends that line to MBusDebugFileName in one write; does nothing while the name is empty or
// the file cannot be opened.
void AppendTelegramLog(const char* direction, int slotNumber, const unsigned char* bytes, int count,
                       int maskStart = 0, int maskCount = 0);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_TELEGRAM_LOG_H_
