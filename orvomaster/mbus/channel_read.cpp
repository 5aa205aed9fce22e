/*
 * Talks to a central station's M-Bus side through QuelmEinzelBefehl. A configuration request fills
 * a Quelm_MBusKonfig, and a channel request fetches one channel's last telegram and its time. The
 * whole reading first reads the configuration, then uses its channel count and input offset to ask
 * each channel in turn. Replies are ";"-separated fields read by position with TextFieldGet. A
 * std::exception becomes a negative code with LetzterFehler set, and each step is shown on the
 * status label.
 */
#include "orvomaster/mbus/channel_read.h"

#include <exception>
#include <string>

#include "orvomaster/devices/quelm_send.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/mbus/reply_fields.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Reply field `n` as a whole number (its leading number, rounded half to even); raises
// overflow when it does not fit a Long.
int32_t WholeField(const std::string& answer, int16_t n) {
  int32_t value = 0;
  std::string fault;
  // When ReadValue rejects the field, for example because it does not fit an int32_t, its fault
  // text is passed along with the raised error.
  if (!ReadValue(TextFieldGet(answer, n, ";"), value, &fault)) vb::Raise(6, fault);
  return value;
}

// The station's number as a value (0 for a node that is no number).
int32_t StationNumber(const TolvTyp& tolv) {
  // Val reads the leading number of KNOTENADR, so "9002" gives 9002 and a node without a leading
  // number gives 0.
  return static_cast<int32_t>(vb::Val(tolv.KNOTENADR.str()));
}

// The meter name of input `eingang` for the status label; inputs beyond the record's last
// have none.
std::string MeterName(const TolvTyp& tolv, int32_t eingang) {
  // The bound keeps the index into Eing within 0 to kMaxEingNr. With EingOffset 140, channel 0
  // asks for input 141.
  if (eingang < 0 || eingang > kMaxEingNr) return "";
  return tolv.Eing[eingang].Zname;
}

}  // namespace

int32_t Quelm_MBus_KonfigurationLesen(platform::net::Winsock& tcp,
                                      platform::serial::SerialPort& comm, TolvTyp& tolv,
                                      Quelm_MBusKonfig& konfig) {
  try {
    // The configuration comes back as fields by position: 1 the channel count, then 2, 3, 6 and 8.
    const std::string request = QuelmRequestStart(tolv) + "M0;M3;;x";
    std::string answer;
    if (QuelmEinzelBefehl(tcp, comm, tolv, request, answer) != 0) return -1;
    // The fields are read into a copy, so an error raised halfway leaves konfig as it was. konfig
    // is replaced only after every field has been read.
    Quelm_MBusKonfig gelesen = konfig;
    gelesen.AnzKanaele = WholeField(answer, 1);
    gelesen.Feld2 = WholeField(answer, 2);
    gelesen.Feld8 = TextFieldGet(answer, 8, ";");
    gelesen.Feld6 = WholeField(answer, 6);
    const int32_t feld3 = WholeField(answer, 3);
    // Feld3 must fit a uint8_t. A value such as 300 raises error 6 instead of being cut to 44.
    if (feld3 < 0 || feld3 > 255) vb::Raise(6);
    gelesen.Feld3 = static_cast<uint8_t>(feld3);
    gelesen.TmGelesen = DateToTm(vb::Variant(vb::Now()), false);
    const int32_t station = StationNumber(tolv);
    // Stations 9001 to 9003 put channel 0 on input 141. Every other station puts it on input 8
    // (offset 7 + 0 + 1).
    gelesen.EingOffset = station >= 9001 && station <= 9003 ? 140 : 7;
    konfig = gelesen;
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -9;
  }
}

int32_t Quelm_MBus_KanalTelegrammLesen(platform::net::Winsock& tcp,
                                       platform::serial::SerialPort& comm, TolvTyp& tolv,
                                       uint8_t kanal, int32_t& zeit, std::string& telegramm) {
  if (tolv.Status.str() == "Fehler") return -1;
  try {
    telegramm.clear();
    LetzterFehler = "";
    const std::string request =
        QuelmRequestStart(tolv) + "M0;M4;" + std::to_string(int{kanal}) + ";;x";
    std::string answer;
    // At most two requests are made. answer keeps the last reply, and that reply becomes
    // LetzterFehler when both fail.
    for (int versuch = 1; versuch <= 2; ++versuch) {
      if (QuelmEinzelBefehl(tcp, comm, tolv, request, answer) == 0) {
        const double stationszeit = vb::Val(TextFieldGet(answer, 2, ";"));
        // Field 2 is the station time. A 0 there means the station holds nothing for the channel;
        // zeit is left as it was and telegramm stays empty.
        if (stationszeit == 0) return -4;
        // The station time counts from the station epoch, so adding kStationTimeEpoch gives a Tm:
        // a station time of 100 gives 315532900.
        zeit = vb::CLng(vb::Variant(stationszeit + kStationTimeEpoch));
        telegramm = TextFieldGet(answer, 3, ";");
        return 0;
      }
      // The pause comes only between the two tries, not after the second.
      if (versuch == 1) platform::ui::Sleep(20);
    }
    zeit = 0;
    LetzterFehler = answer;
    return -2;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -9;
  }
}

int32_t Quelm_MBus_LetzteTelegrammeLesen(platform::net::Winsock& tcp,
                                         platform::serial::SerialPort& comm, TolvTyp& tolv,
                                         Quelm_MBusKonfig& konfig, std::vector<std::string>& texte,
                                         std::vector<int32_t>& zeiten, StatusLabel& status) {
  const std::string& name = tolv.iername;
  // result records the stage an unexpected error ended in: -1 during the configuration, -2 while
  // checking it, -3 once channels are being read.
  int32_t result = -1;
  int32_t telegramme = 0;
  int32_t ausfaelle = 0;
  try {
    status.SetCaption(name + " Lese MBus Config");
    if (Quelm_MBus_KonfigurationLesen(tcp, comm, tolv, konfig) != 0) {
      status.SetCaption(name + "Fehler Lese MBus Config " + LetzterFehler);
      return 0;
    }
    result = -2;
    const int32_t letzter = konfig.AnzKanaele - 1;
    // AnzKanaele must lie between 1 and 256, so that each channel number fits the uint8_t passed
    // on. With 0 channels, letzter is -1 and error 6 is raised.
    if (letzter < 0 || letzter > 255) vb::Raise(6);
    // With Feld2 not above 0, the reading ends with 0 and texte and zeiten are not touched.
    if (konfig.Feld2 <= 0) return 0;
    result = -3;
    // Both vectors are sized to the channel count before any request, so each channel has an entry
    // even if the loop stops early.
    texte.assign(konfig.AnzKanaele, "");
    zeiten.assign(konfig.AnzKanaele, 0);
    // fehlversuche is not reset per channel. Once three requests of the reading have failed, each
    // later failing channel gets exactly one try.
    int32_t fehlversuche = 0;  // shared by all channels of this reading
    for (int32_t c = 0; c <= letzter; ++c) {
      // Channel c is input EingOffset + c + 1: with offset 7, channel 2 is input 10.
      const std::string zname = MeterName(tolv, konfig.EingOffset + c + 1);
      status.SetCaption(name + " Lese MBus Zähler : " + zname);
      // Lets the user interface process pending events, such as showing the new caption, before
      // the blocking requests.
      platform::ui::DoEvents();
      // Each round ends with a telegram, or with a failure once three have failed.
      while (true) {
        int32_t zeit = 0;
        std::string telegramm;
        const int32_t rc = Quelm_MBus_KanalTelegrammLesen(tcp, comm, tolv, static_cast<uint8_t>(c),
                                                          zeit, telegramm);
        if (rc == 0) {
          zeiten[c] = zeit;
          texte[c] = telegramm;
          ++telegramme;
          break;
        }
        // A failed try clears the channel's entry, so a channel that never answers ends with ""
        // and 0.
        zeiten[c] = 0;
        texte[c].clear();
        ++fehlversuche;
        if (fehlversuche < 3) continue;
        status.SetCaption(name + "Fehler : Lese MBus Zähler : " + zname + LetzterFehler);
        // A -4 reply (nothing held for the channel) is not counted as a failure; -1, -2 and -9
        // are.
        if (rc != -4) ++ausfaelle;
        break;
      }
    }
    // For example, 12 telegrams and 2 failures give 1200002.
    return telegramme * 100000 + ausfaelle;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    status.SetCaption(name + "Unerwarteter Fehler: " + LetzterFehler);
    // Telegrams already fetched are still handed on to be stored.
    if (telegramme > 0) return telegramme * 100000 + ausfaelle;
    return result;
  }
}

}  // namespace orvo
