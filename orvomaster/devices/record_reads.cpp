/*
 * Reads a device's record or current values into a value list, choosing the family from the
 * upper-cased type text. Station types go to Quelm_AktuelleWerteLesen, and Tolv loggers go to
 * Tolv_SendeBefehl and the counter split. Kesk and Brask devices get framed requests through
 * Brask_SendBefehlTCP. Their answers are split into ";" fields, checked against the slot where one
 * was sent, and fully converted to Longs before anything is stored. Newer firmware reads blocks
 * that also set the energy, power and trend of the inputs on the collector record.
 */
#include "orvomaster/devices/record_reads.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "orvomaster/devices/device_command.h"
#include "orvomaster/devices/link_kind.h"
#include "orvomaster/devices/quelm_current_values.h"
#include "orvomaster/devices/tolv_commands.h"
#include "orvomaster/devices/trend_projection.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::InStr;
using platform::vb::UCase;
using platform::vb::Val;

// InStr gives a 1-based position and 0 when absent, so any hit is positive; the test is by
// substring.
bool Holds(const std::string& text, std::string_view word) { return InStr(text, word) > 0; }

// "MB" matches inside "KESK08 MB", so such a type counts as a station wherever this test runs
// first.
bool IsStationType(const std::string& upper) {
  return Holds(upper, "QUELM") || Holds(upper, "MOD") || Holds(upper, "MB");
}

bool IsKeskBraskType(const std::string& upper) {
  return Holds(upper, "KESK") || Holds(upper, "BRASK");
}

// Fields `first` to `last` as Longs; false (and LetzterFehler set) when one lies past the
// Long range, so that the caller refuses the whole answer before it stores anything.
bool LongsOf(const std::vector<std::string>& fields, size_t first, size_t last,
             std::vector<int32_t>& values) {
  values.clear();
  // Both bounds stop the loop: last may lie past the answer, which leaves values shorter than last
  // - first + 1.
  for (size_t i = first; i <= last && i < fields.size(); ++i) {
    int32_t value = 0;
    // The first field past the Long range stops the scan and names its index in LetzterFehler.
    if (!LongOf(fields[i], value)) {
      LetzterFehler = "Überlauf in Feld " + std::to_string(i) + " : " + fields[i];
      return false;
    }
    values.push_back(value);
  }
  return true;
}

// Stores `value` at `index` when the list has that element.
void Store(std::vector<int32_t>& werte, size_t index, int32_t value) {
  // A list of 2 takes only the record time and input 1; later values are dropped.
  if (index < werte.size()) werte[index] = value;
}

// The request frame of a Kesk or Brask read.
std::string RequestFrame(const TolvTyp& tolv, const std::string& command,
                         const std::string& parameter) {
  // Val, then Format "0000", pads the node, so "12" becomes "0012"; command 06 with slot 7 gives "
  // y0012067x ".
  return " y" + platform::vb::Format(Val(tolv.KNOTENADR.str()), "0000") + command + parameter +
         "x ";
}

// Sends a Kesk or Brask request over the link the connection type names; 0 when the answer
// came.
int32_t SendRead(platform::serial::SerialPort& comm, platform::net::Winsock& tcp, TolvTyp& tolv,
                 const std::string& request, std::string& answer) {
  int16_t link_kind = LinkKindOf(tolv.VERBINDUNG);
  const int32_t code =
      Brask_SendBefehlTCP(tcp, comm, link_kind, request, "y", "x", tolv, answer, false, 0, true);
  // Request and answer are kept on the record even when the send failed.
  tolv.MsgSend = request;
  tolv.MsgRead = answer;
  return code;
}

// Takes the raw counter value of input `i` into the input and derives its momentary value.
void UpdateInput(TolvEing& eing, const std::vector<int32_t>& werte, size_t i) {
  // The old reading moves to ZStandAlt first; if i lies outside werte, ZStandAkt stays and the
  // difference is 0.
  eing.ZStandAlt = eing.ZStandAkt;
  if (i < werte.size()) eing.ZStandAkt = werte[i];
  // 64 bits, because two Longs can differ by more than a Long holds, e.g. 2000000000 minus
  // -2000000000.
  const int64_t diff = int64_t{eing.ZStandAkt} - eing.ZStandAlt;
  if (diff < std::numeric_limits<int32_t>::min() || diff > std::numeric_limits<int32_t>::max()) {
    return;  // the difference does not fit: the momentary values stay
  }
  eing.ImpDiff = static_cast<int32_t>(diff);
  // Only a positive difference with a nonzero factor gives power: 600 impulses, factor 2 and
  // impulse 3 give 600 / 2 x 3 = 900, while a reset counter gives 0.
  eing.PMom = eing.Faktor != 0 && eing.ImpDiff > 0 ? eing.ImpDiff / eing.Faktor * eing.impulse : 0;
}

// A raw block value turned into an amount: raw x factor / impulse + offset. With an impulse
// of 0 the raw value stays as it is.
double Converted(double raw, double factor, const TolvEing& eing) {
  if (eing.impulse == 0) return raw;
  return raw * factor / eing.impulse + eing.Offset;
}

// The trend of an input once the two block times lie within one period of each other.
void UpdateTrend(TolvTyp& tolv, TolvEing& eing) {
  // Blocks more than one 900 s period apart leave the trend as it was. BlockTm % 900 is the time
  // passed in the period, e.g. 1700000120 % 900 = 20.
  if (std::llabs(int64_t{tolv.GeraetTm} - tolv.BlockTm) > 900) return;
  PTrendBerechnen(eing.PTrend, eing.ZStand, eing.PMom, 900, 3600, tolv.BlockTm % 900);
}

// Replaces a caller's answer text that holds "1" by the answer.
void HandBack(std::string& antwort, const std::string& answer) {
  if (antwort == "1") antwort = answer;
}

}  // namespace

std::vector<std::string> AnswerFieldList(const std::string& answer) {
  std::vector<std::string> fields;
  const int16_t count = TextFieldGetAnz(answer, ";");
  for (int16_t i = 0; i < count; ++i) fields.push_back(TextFieldGet(answer, i, ";"));
  return fields;
}

int32_t Tolv_LeseSatz(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                      TolvTyp& tolv, int16_t datei, int32_t slot, std::vector<int32_t>& werte,
                      int32_t tries, bool aktualisieren) {
  TolvBefehlTyp befehl;
  TolvBefehlTyp antwort;
  const int32_t sent =
      Tolv_SendeBefehl(comm, tcp, tolv, befehl, antwort, platform::vb::CLng(Val(MandantNr)), datei,
                       9, 1, std::to_string(slot), tries);
  if (sent != 0) return -1;
  const int32_t split = Tolv_ZaehlerwerteZerlegen(tolv, antwort, werte, aktualisieren);
  // Only 0 and kRecordValuePastLong pass through from the split; every other split result becomes
  // -1.
  return split == 0 || split == kRecordValuePastLong ? split : -1;
}

int32_t Brask_LeseSatz(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                       TolvTyp& tolv, int32_t slot, int16_t datei, std::vector<int32_t>& werte,
                       std::string& antwort, bool aktualisieren) {
  std::string parameter = std::to_string(slot);
  // The version is written back with commas onto the record, so "2.9" stays "2,9" afterwards.
  tolv.SlaveVersion = platform::vb::Replace(tolv.SlaveVersion, ".", ",");
  const double version = ZahlAusText(tolv.SlaveVersion, "");
  // Block firmware: "3.10" and "2.9" read blocks; "3.0", "2.5" and "6.0" use the older commands.
  if (version >= 2.9 && version != 3 && version < 6) {
    // A local "1" takes the block read's answer, so the caller's antwort is not filled on this
    // path.
    std::string own = "1";
    return Brask_LeseSatzAB6(comm, tcp, tolv, slot, datei, werte, own);
  }
  std::string command;
  if (datei == 0) command = "06";
  if (datei == 1) command = "19";
  // Later assignments win: slot 0 or -1 overrides the file's command, and another slot with a
  // datei other than 0 or 1 leaves the command empty.
  if (slot == 0) command = "01";
  if (slot == -1) command = "14";
  if (slot == 0 || slot == -1) parameter.clear();

  std::string answer;
  if (SendRead(comm, tcp, tolv, RequestFrame(tolv, command, parameter), answer) != 0) return -1;
  const std::vector<std::string> fields = AnswerFieldList(answer);
  const size_t n = fields.size();
  if (n < 6) return -1;

  std::vector<int32_t> values;
  if (!parameter.empty()) {
    // Field 1 echoes the slot; Val compares numerically, so "07" matches slot 7.
    if (Val(fields[1]) != Val(parameter)) return -1;
    // Every value is converted before any is stored, so an overflow leaves werte and the inputs
    // untouched.
    if (!LongsOf(fields, 2, n - 1, values)) return kRecordValuePastLong;
    for (size_t i = 2; i < n; ++i) Store(werte, i - 2, values[i - 2]);
  } else {
    if (!LongsOf(fields, 1, n - 1, values)) return kRecordValuePastLong;
    // Current values carry no time of their own, so element 0 is the PC clock as a Tm less one
    // second.
    Store(werte, 0, DateToTm(platform::vb::Now()) - 1);
    for (size_t i = 1; i < n; ++i) {
      Store(werte, i, values[i - 1]);
      // Only inputs 1 to kMaxEingNr are updated; later fields are still stored when werte is long
      // enough.
      if (aktualisieren && i <= static_cast<size_t>(kMaxEingNr)) {
        UpdateInput(tolv.Eing[i], werte, i);
      }
    }
  }
  HandBack(antwort, answer);
  return 0;
}

int32_t Brask_LeseSatzAB6(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                          TolvTyp& tolv, int32_t slot, int16_t datei, std::vector<int32_t>& werte,
                          std::string& antwort) {
  std::string parameter = std::to_string(slot);
  std::string command;
  // B6 sets BlockTm and A6 sets GeraetTm, so the reads alternate: from equal times the first is
  // B6, which moves BlockTm ahead, so the next is A6.
  if (datei == 0) command = tolv.GeraetTm < tolv.BlockTm ? "A6" : "B6";
  if (datei == 1) command = "19";
  // Unlike the older firmware, slot 0 is sent here as "0".
  if (slot == -1) {
    command = "14";
    parameter.clear();
  }

  std::string answer;
  if (SendRead(comm, tcp, tolv, RequestFrame(tolv, command, parameter), answer) != 0) return -1;
  const std::vector<std::string> fields = AnswerFieldList(answer);
  // Missing fields read as empty text, which Val turns into 0.
  const auto field = [&fields](size_t i) { return i < fields.size() ? fields[i] : std::string(); };

  const double k_read = std::nearbyint(Val(field(2)));
  // A k outside 0..255 falls back to 0, i.e. one input.
  const size_t k = k_read >= 0 && k_read <= 255 ? static_cast<size_t>(k_read) : 0;
  // For slot -1 the parameter is empty, so the answer must echo 0.
  if (Val(field(1)) != Val(parameter)) return -3;

  std::vector<int32_t> values;
  // Fields 3 to k + 4 hold the record time and k + 1 counters; with k = 1 that is fields 3 to 5.
  if (!LongsOf(fields, 3, k + 4, values)) return kRecordValuePastLong;
  const bool block = command == "A6" || command == "B6";
  std::vector<int32_t> block_tm;
  // An overflowing block time also refuses the answer before anything is stored.
  if (block && !LongsOf(fields, k + 5, k + 5, block_tm)) return kRecordValuePastLong;
  for (size_t i = 0; i <= k + 1 && i + 3 < fields.size(); ++i) Store(werte, i, values[i]);

  if (block) {
    // An answer without the block-time field leaves both times as they were.
    if (!block_tm.empty()) (command == "B6" ? tolv.BlockTm : tolv.GeraetTm) = block_tm[0];
    for (size_t i = 1; i <= k + 1 && i <= static_cast<size_t>(kMaxEingNr); ++i) {
      TolvEing& eing = tolv.Eing[i];
      // The raw value of input i lies in field k + 5 + i.
      const double raw = Val(field(k + 5 + i));
      if (command == "B6") {
        // A raw value of 1.5 with factor 1 and impulse 2 gives 0.75.
        eing.ZStand = Converted(raw, eing.Faktor, eing);
      } else {
        // Power uses 36 times the factor: 1.5 x 36 x 1 / 2 = 27.
        eing.PMom = Converted(raw, 36 * eing.Faktor, eing);
        if (Val(tolv.KNOTENADR.str()) == 5102) eing.PMom *= 4;
      }
      UpdateTrend(tolv, eing);
    }
  }
  HandBack(antwort, answer);
  return 0;
}

int32_t Tolv_LesePosAllgemein(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                              TolvTyp& tolv, int16_t datei, int32_t slot,
                              std::vector<int32_t>& werte, int32_t tries, bool aktualisieren) {
  const std::string type = UCase(tolv.IERTyp);
  // Stations are tested first, so a "KESK08 MB" type reads station values here, never a Kesk
  // record.
  if (IsStationType(type)) return Quelm_AktuelleWerteLesen(tcp, comm, tolv, werte);
  if (Holds(type, "TOLV")) {
    return Tolv_LeseSatz(comm, tcp, tolv, datei, slot, werte, tries, aktualisieren);
  }
  if (!IsKeskBraskType(type)) return -1;
  uint8_t attempts = 0;
  for (;;) {
    std::string antwort = "1";
    const int32_t r = Brask_LeseSatz(comm, tcp, tolv, slot, datei, werte, antwort, aktualisieren);
    if (r == 0) return 0;
    ++attempts;
    // Every failed attempt counts, the last included: tries 2 gives three sends and AnzFehler 3.
    ++tolv.AnzFehler;
    if (Holds(UCase(tolv.VERBINDUNG), "MODEM")) {
      // A pause of event-loop passes, not of a fixed length.
      platform::ui::DoEvents();
      for (int pass = 0; pass < 2 * 500; ++pass) platform::ui::DoEvents();
    }
    // The check comes after counting, so tries 0 still makes one attempt.
    if (attempts > tries) return r;
  }
}

int32_t Tolv_LesePosEinfach(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                            TolvTyp& tolv, int16_t datei, int32_t slot, std::vector<int32_t>& werte,
                            int32_t tries) {
  // Cleared first, so afterwards LetzterFehler holds only what this read left.
  LetzterFehler.clear();
  const std::string type = UCase(tolv.IERTyp);
  if (Holds(type, "TOLV")) {
    return Tolv_LeseSatz(comm, tcp, tolv, datei, slot, werte, tries, false);
  }
  // Stricter than IsStationType: a bare "MB" is not enough, only "KESK08 MB".
  const bool station = Holds(type, "QUELM") || Holds(type, "MOD") || Holds(type, "KESK08 MB");
  int32_t result = 0;
  if (IsKeskBraskType(type)) {
    std::string antwort = "1";
    result = Brask_LeseSatz(comm, tcp, tolv, slot, datei, werte, antwort, false);
  } else if (!station) {
    return -1;
  }
  // For "KESK08 MB" at slot 0, the station read replaces the Kesk read's result.
  if (station && slot == 0) result = Quelm_AktuelleWerteLesen(tcp, comm, tolv, werte);
  return result;
}

}  // namespace orvo
