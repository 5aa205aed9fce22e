/*
 * Forms the Tolv command layer over AllgTolv_SendMsg. Tolv_SendeBefehl fills a request, sends it
 * over the serial port or socket, and parses the answer with Tolv_AntwortZerlegen, repeating only
 * on time-outs. The readers of serial number, current slots and oldest record build on it and
 * write what they learn into the collector record. Record times pass through the collector's
 * TmBasis, which Tolv_LeseSeriennummer sets from the firmware. Tolv_ZaehlerwerteZerlegen splits a
 * function-9 record into its time and counter values.
 */
#include "orvomaster/devices/tolv_commands.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "orvomaster/devices/tolv_link.h"
#include "orvomaster/devices/tolv_time_base.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::CLng;
using platform::vb::Left;
using platform::vb::Mid;
using platform::vb::Val;

// Each record read gets this many attempts: one repeat after a time-out.
constexpr int32_t kTries = 2;

// The node number is taken from KNOTENADR's leading number: "0012" gives 12, and an address
// without one gives 0, which Tolv_SendeBefehl refuses.
int32_t Knoten(const TolvTyp& tolv) { return CLng(Val(tolv.KNOTENADR.str())); }

// The record time of a function-9 answer.
Tm RecordTm(const TolvTyp& tolv, const TolvBefehlTyp& antwort) {
  // The first ten data characters are the record's device seconds: "0000001000" gives 1000 before
  // the time base is applied.
  return Tolv_GeraeteZeit(tolv, CLng(Val(Left(antwort.Daten, 10))));
}

// Reads the record at `slot` of `datei`; 0 when it came.
int32_t ReadRecord(platform::serial::SerialPort& port, platform::net::Winsock& socket,
                   TolvBefehlTyp& befehl, TolvBefehlTyp& antwort, TolvTyp& tolv, int16_t datei,
                   int32_t slot) {
  // This sends function 9 with number 1 and the slot as data, under the Mandant's installation
  // number.
  return Tolv_SendeBefehl(port, socket, tolv, befehl, antwort, CLng(Val(MandantNr)), datei, 9, 1,
                          std::to_string(slot), kTries);
}

// The width of one counter value in a stored record.
int32_t ValueWidth(const TolvTyp& tolv, const TolvBefehlTyp& antwort) {
  // A record with number 0 has 10-character values whatever the firmware is.
  if (antwort.Nummer == 0) return 10;
  // Firmware 1.13 and 1.14 store narrower values: 5 characters in file 0 and 4 in any other file.
  const bool narrow = platform::vb::InStr(tolv.SlaveVersion, "1.14") > 0 ||
                      platform::vb::InStr(tolv.SlaveVersion, "1.13") > 0;
  if (!narrow) return 10;
  return antwort.Datei == 0 ? 5 : 4;
}

// Under Mandant "2230" a record time of 2011 lies five days late in the logger.
Tm Correct2011(Tm tm) {
  if (MandantNr != "2230") return tm;
  const platform::vb::VbDate date = TmToDateTage(tm);
  if (platform::vb::Year(date) != 2011) return tm;
  // DateAdd with "y" adds days here, so the record time moves by 5 × 86400 s.
  return DateToTm(platform::vb::DateAdd("y", 5, date));
}

}  // namespace

bool LongOf(const std::string& field, int32_t& value) {
  // Val takes the leading number, and nearbyint rounds in the default to-nearest mode, half to
  // even: "2.5" gives 2 and "3.5" gives 4.
  const double rounded = std::nearbyint(Val(field));
  // The range test is negated, so a NaN also fails it.
  if (!(rounded >= std::numeric_limits<int32_t>::min() &&
        rounded <= std::numeric_limits<int32_t>::max())) {
    return false;
  }
  value = static_cast<int32_t>(rounded);
  return true;
}

Tm Tolv_GeraeteZeit(const TolvTyp& tolv, int32_t device_seconds) {
  return device_seconds + Tolv_ZeitBasisAnwenden(device_seconds, tolv.TmBasis);
}

int32_t Tolv_SendeBefehl(platform::serial::SerialPort& port, platform::net::Winsock& socket,
                         TolvTyp& tolv, TolvBefehlTyp& befehl, TolvBefehlTyp& antwort,
                         int32_t anlage, int16_t datei, int16_t funktion, int32_t nummer,
                         const std::string& daten, int32_t tries) {
  // Address 0 sends nothing and counts nothing.
  if (Knoten(tolv) == 0) return -1;
  // Only time-out and "FALSCHE" answers loop. Since attempts counts from 1, tries of 0 or 1 still
  // sends once, and tries of 2 sends at most twice.
  for (int32_t attempts = 1;; ++attempts) {
    befehl.Start = "y";
    befehl.Ende = "x";
    befehl.Anlage = anlage;
    befehl.Knoten = Knoten(tolv);
    befehl.Datei = datei;
    befehl.Funktion = funktion;
    befehl.Nummer = nummer;
    befehl.Daten = daten;
    // AnzSend counts every attempt and AnzFehler every failed one: two silences with tries 2 give
    // 2 and 2.
    ++tolv.AnzSend;
    // A read time-out that is too short is raised before the send that uses it, and the raised
    // value stays in the collector.
    if (tolv.TmOutRead < 0.5) tolv.TmOutRead = 3.0;
    const std::string answer = platform::vb::CStr(AllgTolv_SendMsg(port, socket, befehl, tolv));
    const std::string upper = platform::vb::UCase(answer);
    // The answer is upper-cased first, so the time-out and wrong-answer texts match in any case.
    if (platform::vb::InStr(upper, "TIMEOUT") > 0 || platform::vb::InStr(upper, "FALSCHE") > 0) {
      ++tolv.AnzFehler;
      // The send gives up once attempts reaches tries: with tries 2, the second time-out returns
      // -3.
      if (tries <= attempts) return -3;
      platform::ui::Sleep(100);
      continue;
    }
    // A refused answer, such as one with a bad checksum, is not repeated; the raw answer goes into
    // LetzterFehler.
    if (Tolv_AntwortZerlegen(antwort, answer)) return 0;
    ++tolv.AnzFehler;
    LetzterFehler = "Fehler beim senden : " + answer;
    return -4;
  }
}

int32_t Tolv_LeseSeriennummer(platform::serial::SerialPort& port, platform::net::Winsock& socket,
                              TolvBefehlTyp& befehl, TolvBefehlTyp& antwort, TolvTyp& tolv) {
  try {
    // These fields are cleared first, so a failed read leaves no values from an earlier logger.
    tolv.Seriennummer.clear();
    tolv.SlaveVersion.clear();
    tolv.StartZeit = 0;
    const int32_t sent = Tolv_SendeBefehl(port, socket, tolv, befehl, antwort, CLng(Val(MandantNr)),
                                          0, 8, 1, "0", kTries);
    if (sent != 0) return sent;
    // The answer fields are separated by semicolons: version, serial number, a third field not
    // read here, and the device start seconds.
    const std::vector<std::string> fields = platform::vb::Split(antwort.Daten, ";");
    // Fewer than four fields raises error 9 instead of reading past the end of the list.
    if (fields.size() < 4) platform::vb::Raise(9);
    tolv.SlaveVersion = fields[0];
    // TmBasis must be set before StartZeit, because StartZeit is converted through it.
    tolv.TmBasis = Tolv_ZeitBasis(Tolv_FirmwareVersion(tolv.SlaveVersion));
    tolv.Seriennummer = fields[1];
    tolv.StartZeit = Tolv_GeraeteZeit(tolv, CLng(Val(fields[3])));
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -99;
  }
}

int32_t Tolv_LeseSpeicherPlatz(platform::serial::SerialPort& port, platform::net::Winsock& socket,
                               TolvBefehlTyp& befehl, TolvBefehlTyp& antwort, TolvTyp& tolv) {
  // Both times are cleared first, so a read that fails leaves 0 in every time it did not reach.
  tolv.PeakAktSpeicherPlatzTm = 0;
  tolv.MinAktSpeicherPlatzTm = 0;
  if (ReadRecord(port, socket, befehl, antwort, tolv, 0, tolv.PeakAktSpeicherPlatz) != 0) {
    return -2;
  }
  tolv.PeakAktSpeicherPlatzTm = RecordTm(tolv, antwort);
  if (ReadRecord(port, socket, befehl, antwort, tolv, 1, tolv.MinAktSpeicherPlatz) == 0) {
    tolv.MinAktSpeicherPlatzTm = RecordTm(tolv, antwort);
    return 0;
  }
  // Under Mandant 900 a failed minute read is not an error; the peak time is already set at this
  // point.
  return Val(MandantNr) == 900 ? 0 : -3;
}

int32_t Tolv_LeseDatenAnfang(platform::serial::SerialPort& port, platform::net::Winsock& socket,
                             TolvBefehlTyp& befehl, TolvBefehlTyp& antwort, TolvTyp& tolv) {
  try {
    tolv.PeakDatenVonSpeicherPlatz = 0;
    tolv.PeakDatenVonSpeicherPlatzTm = 0;
    // Once the ring has wrapped, this slot holds the oldest record: current slot 100 reads slot
    // 102.
    const int32_t after_wrap = tolv.PeakAktSpeicherPlatz + 2;
    // Slot 1 is taken instead when current + 2 passes AnzPeak: current 2879 gives 2881, which is
    // above 2880.
    if (after_wrap <= tolv.AnzPeak) {
      if (ReadRecord(port, socket, befehl, antwort, tolv, 0, after_wrap) != 0) return -2;
      const Tm tm = RecordTm(tolv, antwort);
      // A zero time marks an empty slot: the ring has not wrapped yet, so the code falls through
      // to slot 1.
      if (tm != 0) {
        tolv.PeakDatenVonSpeicherPlatzTm = tm;
        tolv.PeakDatenVonSpeicherPlatz = after_wrap;
        return 0;
      }
    }
    if (ReadRecord(port, socket, befehl, antwort, tolv, 0, 1) != 0) return -2;
    tolv.PeakDatenVonSpeicherPlatzTm = RecordTm(tolv, antwort);
    tolv.PeakDatenVonSpeicherPlatz = 1;
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
}

int32_t Tolv_ZaehlerwerteZerlegen(TolvTyp& tolv, const TolvBefehlTyp& antwort,
                                  std::vector<int32_t>& werte, bool aktualisieren) {
  const int32_t width = ValueWidth(tolv, antwort);
  // Data is the 10-character time, the values, a 5-digit checksum and one final character.
  // Subtracting 15 leaves the values plus one character, and CLng rounds that remainder away. With
  // 8 values of width 5: Len 56, (56-15)/5 = 8.2, which gives 8. Empty data gives -1.5, which
  // becomes -2.
  const int32_t count = CLng(static_cast<double>(platform::vb::Len(antwort.Daten) - 15) / width);
  if (count > kMaxEingNr) return -1;
  // Every field is converted before anything changes: a field past the Long range refuses the
  // whole record.
  std::vector<int32_t> fields;
  // Field 0 is the time, and field i starts at 11 + (i-1)*width: with width 5, field 2 starts at
  // 16. A negative count still reads field 0.
  for (int32_t i = 0; i <= std::max(count, 0); ++i) {
    const std::string field =
        i == 0 ? Left(antwort.Daten, 10) : Mid(antwort.Daten, 11 + (i - 1) * width, width);
    int32_t value = 0;
    if (!LongOf(field, value)) {
      LetzterFehler = "Überlauf in Feld " + std::to_string(i) + " : " + field;
      LogSchreiben("Fehler Tolv_ZaehlerwerteZerlegen " + tolv.iername + " : " + LetzterFehler);
      return kRecordValuePastLong;
    }
    fields.push_back(value);
  }
  // werte grows to count + 2 elements only when it is too short. A longer vector keeps its size
  // and its entries past count.
  if (werte.empty() || static_cast<int32_t>(werte.size()) - 1 < count) {
    werte.assign(std::max(count, 0) + 2, 0);
  }
  // The time goes through the time base and then the Mandant 2230 correction.
  werte[0] = Correct2011(Tolv_GeraeteZeit(tolv, fields[0]));
  for (int32_t i = 1; i <= count; ++i) {
    werte[i] = fields[static_cast<size_t>(i)];
    // Without aktualisieren only werte changes; input i takes value i only when aktualisieren is
    // set.
    if (!aktualisieren) continue;
    TolvEing& eing = tolv.Eing[i];
    eing.ZStandAlt = eing.ZStandAkt;
    eing.ZStandAkt = werte[i];
    // The difference is negative when a counter went back.
    eing.ImpDiff = eing.ZStandAkt - eing.ZStandAlt;
    eing.PMom =
        eing.Faktor != 0 && eing.ImpDiff > 0 ? eing.ImpDiff / eing.Faktor * eing.impulse : 0;
  }
  return 0;
}

}  // namespace orvo
