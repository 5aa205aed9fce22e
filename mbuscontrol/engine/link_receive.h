// Receive codes: the result of classifying a reception (MBLayer2::ReceiveTelegram). They are
// also the job results that the control reports.
#ifndef MBUSCONTROL_ENGINE_LINK_RECEIVE_H_
#define MBUSCONTROL_ENGINE_LINK_RECEIVE_H_

namespace mbus {

constexpr int kReceiveAcknowledge = 0;    // E5, a service acknowledge, a central-unit slave list
constexpr int kReceiveShortFrame = 1;     // short frame
constexpr int kReceiveControlFrame = 2;   // long frame with L <= 3, or an expected service reply
constexpr int kReceiveLongFrame = 3;      // long frame with data, or extended long frame
constexpr int kReceiveNothing = 4;        // nothing received, or a frame error (see errorFlags)
constexpr int kReceiveServiceStart = 10;  // service reply ESC... 13h; also YMODEM XOFF
constexpr int kReceiveYmodemBad = 15;     // YMODEM: bad block or unexpected answer
constexpr int kReceiveTextStart = 21;     // text answer START + CR (len 6)
constexpr int kReceiveTextAbbruch = 22;   // text answer ABBRUCH + CR
constexpr int kReceiveTextEnde = 23;      // text answer ENDE + CR
constexpr int kReceiveTextLine = 24;      // a 48-byte line ending in CR (or 49 bytes, CR last)
constexpr int kReceiveTextOther = 25;     // any other text answer
constexpr int kReceivePending = 255;      // layer 1 still busy, or a reception was just started

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_LINK_RECEIVE_H_
