#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/winsock.h"

// The request and answer exchanges over a connected TCP link. Each pass of a wait yields to
// the event loop and blocks on the socket for at most 3 ms. The time-out counts silence: it
// restarts with every piece received; a read that a peer keeps feeding without an end mark
// ends after the overall read limit (LinkReadLimitSeconds, on the steady clock) as a time-out,
// or as garbage once kMaxAnswerBytes have come without a frame.
namespace orvo {

// Sends `request` (under Mandant "5300" a leading "y5324" becomes "y2354", written back) and,
// unless `no_answer`, gathers the answer from the last `start_mark` through the last "x"
// (`end_mark` is not used: the end mark is always "x"). Results: 0 answer taken, or none
// wanted; -1 not connected ("Keine IP Verbindung State = " and the state in LetzterFehler) or
// more than 20 takes of stale input before the send; -2 the answer failed the V2 check with
// `check` set, or was garbage (the answer is then the whole gathered text); -3 time-out
// ("TimeOut nach ", the time-out, " sec."). A time-out of 0 becomes 1, written back.
int32_t TCPSendeUndEmpfange(platform::net::Winsock& socket, std::string& request,
                            std::string_view start_mark, std::string_view end_mark,
                            double& timeout_seconds, std::string& answer, bool no_answer,
                            bool check);

// Sends a Tolv request and takes the text between the last "y" and the last "x" after it, in
// up to `tries` tries (at least one), the gathered text kept across tries. 0 answer taken,
// -1 not connected, -2 garbage (kMaxAnswerBytes without a frame), -3 every try timed out.
int32_t TCPSendeUndEmpfangeTolv(platform::net::Winsock& socket, std::string_view request,
                                double timeout_seconds, std::string& answer, int32_t tries);

}  // namespace orvo
