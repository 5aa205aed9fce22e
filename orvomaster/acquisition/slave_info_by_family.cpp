#include "orvomaster/acquisition/slave_info_by_family.h"

#include <exception>
#include <string>
#include <utility>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/station_file_commands.h"
#include "orvomaster/devices/quelm_basic_settings.h"
#include "orvomaster/devices/quelm_online_info.h"
#include "orvomaster/devices/slave_info_reading.h"
#include "orvomaster/devices/v3_slave_info.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

bool Holds(const std::string& text, const char* word) { return vb::InStr(text, word) > 0; }

// The station's memory-file information: the number of files found, or -1 when the request
// failed (its text in LetzterFehler).
int32_t ReadStationFiles(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                         TolvTyp& tolv) {
  try {
    return Quelm_HS_DateiInfo_Lesen(tcp, comm, tolv);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
}

// "text rc = <result>  <LetzterFehler>", the form of every failure line here.
std::string FaultText(const std::string& text, int32_t result) {
  return text + std::to_string(result) + "  " + LetzterFehler;
}

// The Tolv logger's reading; its failure is logged.
int32_t ReadTolv(platform::serial::SerialPort& comm, platform::net::Winsock& tcp, TolvTyp& tolv,
                 platform::ui::FlexGrid& grid, StatusLabel& label) {
  const int32_t rc = Tolv_LeseSlaveinfo(comm, tcp, tolv, grid, label);
  if (rc == 0) return 0;
  LogSchreibenAdmin(FaultText("FEHLER Tolv Tolv_GetSlaveInfo rc = ", rc), "", true);
  return rc;
}

// The V3 slave information of a Kesk or Brask module; after a failure the data waiting on a
// connected TCP link is kept as the record's last answer.
int32_t ReadKeskBrask(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                      TolvTyp& tolv, platform::ui::FlexGrid& grid, StatusLabel& label,
                      int16_t& link_kind) {
  label.SetCaption(tolv.iername + " Lese Slaveinfo");
  const int32_t rc = GetSlaveInfo(comm, tcp, tolv, grid, link_kind);
  if (rc == 0) return 0;
  if (tcp.State() == platform::net::Winsock::sckConnected) tcp.GetData(tolv.MsgRead);
  LogSchreibenAdmin(FaultText("FEHLER Kesk/Brask Tolv_GetSlaveInfo rc = ", rc), "", true);
  return rc;
}

// A station: memory files, general information, basic settings. `result` is what this reading
// leaves when the basic settings fail.
int32_t ReadStation(platform::serial::SerialPort& comm, platform::net::Winsock& tcp, TolvTyp& tolv,
                    StatusLabel& label, int32_t result) {
  const int32_t files = ReadStationFiles(tcp, comm, tolv);
  if (tolv.KNOTENADR.str() == "4651") tolv.TmOutRead = 5.0;
  if (Quelm_OnlineAllgemein(tcp, comm, tolv) < 0) {
    LogSchreibenAdmin(FaultText("FEHLER Quelm Tolv_GetSlaveInfo rc = ", files), "", true);
    LetzterFehler = FaultText("Fehler Quelm_Online lesen ", files);
    return -4;
  }
  tolv.Status = "Ok";
  const int32_t settings = Quelm_GrundeinstellungLesen(tcp, comm, tolv, label);
  if (settings != 0) {
    LogSchreibenAdmin(FaultText("FEHLER Quelm_GrundeinstellungLesen rc = ", settings), "", true);
    LetzterFehler = FaultText("Fehler Quelm_GrundeinstellungLesen. rc = ", settings);
    return result;
  }
  LogSchreibenAdmin("Quelm_HS_DateiInfo_Lesen Anz = " + std::to_string(tolv.HS_AnzDateien), "",
                    true);
  if (tolv.HS_AnzDateien == 0) tolv.HS_AnzDateien = 1;
  LetzterFehler.clear();
  return 0;
}

}  // namespace


int32_t Tolv_GetSlaveInfo(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                          TolvTyp& tolv, platform::ui::FlexGrid& grid, StatusLabel& label,
                          int16_t& link_kind) {
  try {
    if (tolv.Databox_id == 0) tolv.Databox_id = AktDataboxId;
    int32_t result = -99;
    const std::string type = vb::UCase(tolv.IERTyp);
    const bool station_name = Holds(vb::UCase(tolv.iername), "Z");
    if (Holds(type, "TOLV")) return ReadTolv(comm, tcp, tolv, grid, label);
    if ((Holds(type, "KESK") || Holds(type, "BRASK")) && !station_name) {
      result = ReadKeskBrask(comm, tcp, tolv, grid, label, link_kind);
    }
    if (station_name || Holds(type, "OMS") || Holds(type, "MULTI") || Holds(type, "MOD") ||
        Holds(type, "MB")) {
      result = ReadStation(comm, tcp, tolv, label, result);
    }
    return result;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -99;
  }
}

}  // namespace orvo
