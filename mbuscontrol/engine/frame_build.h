// Building the link-layer frames of the M-Bus master (EN 13757-2), with the test options that
// make the master damage or double selected bytes of its own frames.
#ifndef MBUSCONTROL_ENGINE_FRAME_BUILD_H_
#define MBUSCONTROL_ENGINE_FRAME_BUILD_H_

namespace mbus {

// Longest data part of a long or extended long frame.
constexpr int kMaxLongFrameData = 0xFFF5;

// Short frames carry the REQ_UD test options; control and long frames the SND_UD ones. A long
// frame with 253 data bytes or more is built as an extended long frame (start bytes D8h).
enum class FrameKind { kShort, kLong };

// Builds a frame into out and returns its byte count; with out null only counts. C, A and CI
// are sent as given (the FCB step comes first); CI and data are ignored for short frames.
// While MBusTestOption.OPXTestOptionsEnable is set, a Wrong option sends its byte as
// (value + r) mod 256 and a Twice option sends the byte once more; checksums are computed from
// the correct bytes and ChecksumWrong adds r to them.
int BuildFrame(FrameKind kind, unsigned char C, unsigned char A, unsigned char CI,
               const unsigned char* data, int n, unsigned char r, unsigned char* out);

// Seeds the process-wide generator of the frames' random byte with the current time.
void SeedFrameRandom();

// The random byte of one frame: the low byte of the generator's next value, 0 taken as 1.
unsigned char DrawFrameRandom();

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_FRAME_BUILD_H_
