/*
 * Reads a Quelm station's basic settings with command G8 and stores its firmware text and input
 * and output counts in the collector record. The call needs "OK" in the status. The request then
 * goes through Quelm_SendeBefehl, the counts are taken from fixed answer fields, and all range
 * checks run before anything is written. A refused answer therefore leaves the record unchanged
 * and explains itself in LetzterFehler.
 */
#include "orvomaster/devices/quelm_basic_settings.h"

#include <string>

#include "orvomaster/devices/link_kind.h"
#include "orvomaster/devices/quelm_send.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// A count field: its leading number rounded half to even to an Integer.
int16_t CountOf(const std::string& answer, int16_t n) {
  // Val takes the field's leading number and CInt rounds it half to even: "2.5" gives 2 and "16.6"
  // gives 17. A value past the 16-bit range raises an overflow here.
  return vb::CInt(vb::Variant(vb::Val(TextFieldGet(answer, n, ";"))));
}

}  // namespace

int32_t Quelm_GrundeinstellungLesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                                    TolvTyp& collector, StatusLabel&) {
  // The status is compared in upper case, so "Ok" passes while "Close " is refused.
  if (vb::InStr(vb::UCase(collector.Status.str()), "OK") == 0) {
    LetzterFehler = "Quelm_Grundeinstellung Lesen : Keine Verbindung";
    return -1;
  }
  // link_kind is passed by reference to the send call, starting from kLinkChoose.
  int16_t link_kind = kLinkChoose;
  std::string answer;
  const std::string request = QuelmRequestStart(collector) + "G8;1;0;x";
  // The final argument 3 lets a silent station be asked three times, as the tests count through
  // AnzSend.
  if (Quelm_SendeBefehl(tcp, comm, link_kind, request, "y", "x", collector, answer, false, 3) !=
      0) {
    LetzterFehler = "Quelm_GrundeinstellungLesen : Keine Antwort";
    return -2;
  }
  const int16_t ausgaenge = CountOf(answer, 10);
  int16_t anz_eing = CountOf(answer, 11);
  // Node "8195" is forced to 9 inputs before the range check, overriding whatever count the
  // station reports.
  if (collector.KNOTENADR.str() == "8195") anz_eing = 9;
  const int16_t analog = CountOf(answer, 13);
  const int16_t eing_geraet = CountOf(answer, 15);
  const int16_t bezug = CountOf(answer, 18);
  // The reference input (bezug) is not part of either check and is stored as read.
  if (anz_eing > kMaxEingNr || ausgaenge > kMaxAusgNr) {
    LetzterFehler = "Quelm_GrundeinstellungLesen : Zu viele Eingänge (" + std::to_string(anz_eing) +
                    ") oder Ausgänge (" + std::to_string(ausgaenge) + ")";
    return -2;
  }
  // A negative count would size the input and output lists of every later read.
  if (anz_eing < 0 || ausgaenge < 0 || analog < 0 || eing_geraet < 0) {
    LetzterFehler = "Quelm_GrundeinstellungLesen : Negative Anzahl Eingänge (" +
                    std::to_string(anz_eing) + "), Ausgänge (" + std::to_string(ausgaenge) +
                    "), Analogeingänge (" + std::to_string(analog) + ") oder Geräteeingänge (" +
                    std::to_string(eing_geraet) + ")";
    return -2;
  }
  // Fields 7 and 8 are joined with "/". With a six-field answer, field 7 is the closing "x" and
  // field 8 is empty, so the text ends in "x/".
  collector.SlaveVersion = TextFieldGet(answer, 7, ";") + "/" + TextFieldGet(answer, 8, ";");
  collector.Ausgaenge = ausgaenge;
  collector.AnzEing = anz_eing;
  collector.AnalogEingaenge = analog;
  collector.AnzEingGeraet = eing_geraet;
  collector.BezugsEingNr = bezug;
  return 0;
}

}  // namespace orvo
