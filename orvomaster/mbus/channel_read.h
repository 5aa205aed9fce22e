#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// The requests of a central station's M-Bus side over the open logger link: its M-Bus
// configuration ("M0;M3;") and the last telegram it received on a channel ("M0;M4;"), and the
// reading of every channel's last telegram.
namespace orvo {

// The station's M-Bus configuration, one per job.
struct Quelm_MBusKonfig {
  int32_t AnzKanaele = 0;  // channels 0 to AnzKanaele - 1
  int32_t Feld2 = 0;       // the channels are read only when it is above 0
  std::string Feld8;
  int32_t Feld6 = 0;
  uint8_t Feld3 = 0;
  int32_t TmGelesen = 0;   // when the configuration was read
  int32_t EingOffset = 0;  // channel c belongs to input EingOffset + c + 1
};

// The station time's epoch as a Tm: 01.01.1980 00:00:00.
inline constexpr int32_t kStationTimeEpoch = 315532800;

// Reads the configuration: 0 read; -1 the request failed (the record unchanged); -9 an
// unexpected error, such as a field that does not fit (LetzterFehler).
int32_t Quelm_MBus_KonfigurationLesen(platform::net::Winsock& tcp,
                                      platform::serial::SerialPort& comm, TolvTyp& tolv,
                                      Quelm_MBusKonfig& konfig);

// Asks for the last telegram of channel `kanal`, a second time after 20 ms when the first
// request fails. 0 returned (read time as a Tm); -1 the link status is "Fehler" (nothing
// sent); -2 no valid reply twice (LetzterFehler the reply); -4 the station holds nothing for
// the channel (station time 0); -9 an unexpected error.
int32_t Quelm_MBus_KanalTelegrammLesen(platform::net::Winsock& tcp,
                                       platform::serial::SerialPort& comm, TolvTyp& tolv,
                                       uint8_t kanal, int32_t& zeit, std::string& telegramm);

// Reads the configuration and, when Feld2 is above 0, the last telegram of every channel
// into `texte` and `zeiten` (per channel from 0; "" and 0 where nothing came). A failing
// channel is asked again while fewer than three requests of the whole reading have failed.
// Result: channels with a telegram * 100000 + channels that failed other than empty; 0 when
// the configuration could not be read or Feld2 is not above 0; -1, -2 or -3 when an
// unexpected error ended it before any telegram came (after one, the count as above).
int32_t Quelm_MBus_LetzteTelegrammeLesen(platform::net::Winsock& tcp,
                                         platform::serial::SerialPort& comm, TolvTyp& tolv,
                                         Quelm_MBusKonfig& konfig, std::vector<std::string>& texte,
                                         std::vector<int32_t>& zeiten, StatusLabel& status);

}  // namespace orvo
