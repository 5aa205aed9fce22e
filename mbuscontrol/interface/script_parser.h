// The reader of the scripts that containers hand to SCRExecute: one record a line, a numeric
// command code, "|" and the fields of the code's record class, turned into the jobs of a
// channel's job queue.
//
// Characters are compared as UTF-16 code units; where a record carries raw bytes each character
// gives its low eight bits. Records that do not read completely are skipped without a trace;
// codes without a record class are skipped with their line.
#ifndef MBUSCONTROL_INTERFACE_SCRIPT_PARSER_H_
#define MBUSCONTROL_INTERFACE_SCRIPT_PARSER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {

// The longest script read; the characters beyond are ignored.
constexpr std::size_t kScriptMaxCharacters = 0x60000;

// What the reader takes from the channel.
struct ScriptChannelValues {
  int32_t autoBaudSndUd = 0;  // SCRAutoBaudSNDUD: a baud change SND_UD before later port changes
  int32_t fifoOn = 1;         // COMFIFOOn of the channel's current port settings
};

using ScriptJobs = std::vector<std::unique_ptr<MBChannelJob>>;

// The jobs of `script` in order.
ScriptJobs ParseScript(std::u16string_view script, const ScriptChannelValues& channel);

// A job of `code` with its parameter and data.
std::unique_ptr<MBChannelJob> NewJob(int32_t code, int32_t parameter, std::string data = {});

// The CI of the telegram that changes a slave's baud rate to `baudrate` (300 B8h ... 38400 BFh); 0
// for other rates.
unsigned char BaudChangeCI(int32_t baudrate);

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_SCRIPT_PARSER_H_
