// The start of a YMODEM file transfer on a channel: the layer's YMODEM fields prepared for a
// download into a folder or an upload of a file (block 0 built), then listen state 200 handed to
// the listen thread with nothing sent, since the peer opens the exchange.
#ifndef MBUSCONTROL_ENGINE_YMODEM_START_H_
#define MBUSCONTROL_ENGINE_YMODEM_START_H_

#include <cstdint>
#include <string>

namespace mbus {

class MBChannel;

// Starts a download into `folder` (a native path; "/" is appended when missing, an empty folder
// gives "/"). True when the listen thread took it up.
bool StartYmodemDownload(MBChannel& channel, const std::string& folder);

// Starts an upload of the native file `file`. The job result and the last receive code are set
// to 4 first; a file that cannot be opened leaves them so and returns false.
bool StartYmodemUpload(MBChannel& channel, const std::string& file);

// Block 0 of an upload into `out` (133 bytes): the base name of `file` (after the last "/"),
// at most 106 bytes, a zero byte, the size in decimal digits, a blank, zero bytes, the CRC.
void BuildYmodemHeaderBlock(const std::string& file, int64_t size, unsigned char* out);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_YMODEM_START_H_
