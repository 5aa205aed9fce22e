#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/devices/tolv_frame.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// The Tolv command layer: a send that repeats attempts without an answer, the readers of a
// logger's serial number and memory slots, and the split of a stored record into its time and
// counter values. What they learn goes into the collector record.
namespace orvo {

// Fills `befehl` and sends it, in up to `tries` attempts (at least one) while the answer is a
// time-out or "FALSCHE ..."; 100 ms between attempts. 0 accepted (fields in `antwort`), -1
// node address 0 (nothing sent), -3 no usable answer, -4 answer refused (not repeated;
// "Fehler beim senden : " and the answer in LetzterFehler). Counts AnzSend and AnzFehler; a
// TmOutRead below 0.5 s becomes 3 s.
int32_t Tolv_SendeBefehl(platform::serial::SerialPort& port, platform::net::Winsock& socket,
                         TolvTyp& tolv, TolvBefehlTyp& befehl, TolvBefehlTyp& antwort,
                         int32_t anlage, int16_t datei, int16_t funktion, int32_t nummer,
                         const std::string& daten, int32_t tries);

// Function 8: SlaveVersion, TmBasis, Seriennummer and StartZeit. The send's result on
// failure, -99 on a fault.
int32_t Tolv_LeseSeriennummer(platform::serial::SerialPort& port, platform::net::Winsock& socket,
                              TolvBefehlTyp& befehl, TolvBefehlTyp& antwort, TolvTyp& tolv);

// The record times at the current slots of the peak and minute files. -2 the peak read
// failed, -3 the minute read failed (0 under Mandant 900).
int32_t Tolv_LeseSpeicherPlatz(platform::serial::SerialPort& port, platform::net::Winsock& socket,
                               TolvBefehlTyp& befehl, TolvBefehlTyp& antwort, TolvTyp& tolv);

// The oldest record of the peak ring: two slots past the current one once the ring has
// wrapped, else slot 1. -2 a read failed.
int32_t Tolv_LeseDatenAnfang(platform::serial::SerialPort& port, platform::net::Winsock& socket,
                             TolvBefehlTyp& befehl, TolvBefehlTyp& antwort, TolvTyp& tolv);

// A device field as VB's CLng takes it: its leading number, rounded half to even. False when it
// lies past the Long range, where CLng would raise an overflow; `value` is then unchanged.
bool LongOf(const std::string& field, int32_t& value);

// What a record read gives when the device answered but a value of its record lies past the
// Long range: the record itself is faulty, and asking again brings the same.
inline constexpr int32_t kRecordValuePastLong = -4;

// Splits a stored record: `werte[0]` the record time as a Tm, `werte[1..n]` the counter
// values; with `aktualisieren` the collector's inputs take the new readings. 0 done; -1 when
// the record holds more values than the collector has inputs; kRecordValuePastLong when a
// field lies past the Long range (LetzterFehler and a daily-log line name the field); nothing
// is changed then.
int32_t Tolv_ZaehlerwerteZerlegen(TolvTyp& tolv, const TolvBefehlTyp& antwort,
                                  std::vector<int32_t>& werte, bool aktualisieren);

// A time in device seconds as a Tm: the collector's time base added when it fits.
Tm Tolv_GeraeteZeit(const TolvTyp& tolv, int32_t device_seconds);

}  // namespace orvo
