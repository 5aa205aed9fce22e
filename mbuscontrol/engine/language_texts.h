#ifndef MBUSCONTROL_ENGINE_LANGUAGE_TEXTS_H_
#define MBUSCONTROL_ENGINE_LANGUAGE_TEXTS_H_

#include <atomic>

#include "mbuscontrol/engine/text_table.h"

namespace mbus {

// Language of every text the engine produces: the column of the text tables (0..8).
// Process-wide; the options members keep it within 0..8.
extern std::atomic<int> MBusLanguage;

// Number of language columns, as reported to containers.
constexpr int LNGNumberOfLanguages = kLanguageCount;

// Upper-case hexadecimal digits used wherever the engine writes bytes as hex text.
inline constexpr char HTATab[] = "0123456789ABCDEF";

// Medium names of a fixed-data answer, row = 4-bit medium code (16 rows, width 30).
extern TextTable MBL7_MediumFix;
// Medium names of a variable-data answer, row = medium byte 00h..1Fh (32 rows, width 30).
// Row 0Fh ("Unknown") is also shown before an answer's medium is known.
extern TextTable MBL7_MediumVar;
// Status bits of a fixed-data answer, row = bit number 0..7 (width 20).
extern TextTable MBL7_FixStatus;
// Unit codes of a fixed-data counter, row = 6-bit unit code (64 rows, width 20).
extern TextTable MBL7_FixUnits;

// Message shown when a serial port cannot be opened (one row, width 200); the system error
// code is appended to it.
extern TextTable PortOpenMessage;
// Messages for a refused port setting (8 rows, width 50): 0 reading the device control block,
// 1 baud rate, 2 data bits, 3 stop bits, 4 parity, 5 RTS, 6 DTR, 7 writing the settings.
extern TextTable PortSettingMessages;
// Words of the receive-error flags (10 rows): rows 0..8 for the bits 0001h..0100h, row 9 the
// text for no error. Rows 0, 4 and 9 are 25 characters wide, the others 20.
extern TextTable ReceiveErrorWords;

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_LANGUAGE_TEXTS_H_
