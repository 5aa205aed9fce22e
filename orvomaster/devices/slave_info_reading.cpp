#include "orvomaster/devices/slave_info_reading.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "orvomaster/devices/record_reads.h"
#include "orvomaster/devices/tolv_commands.h"
#include "orvomaster/foundation/service_mode.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// 200 days: a logger clock further behind the PC is taken as never set.
constexpr int32_t kLostClockSeconds = 17280000;
// Function 1 and the record reads are tried twice, as every Tolv command.
constexpr int32_t kTries = 2;

std::string NowText() { return vb::CStr(vb::Variant(vb::Now())); }

void AddRow(platform::ui::FlexGrid& grid, const std::string& first, const std::string& text) {
  grid.AddItem(first + "\t" + text, 1);
}

// The last request and its answer as rows "S" and "R".
void AddExchangeRows(platform::ui::FlexGrid& grid, const TolvTyp& tolv) {
  AddRow(grid, "S", tolv.MsgSend);
  AddRow(grid, "R", tolv.MsgRead);
}

// The link counts as up while the status text holds "OK" in any case.
bool LinkUp(const TolvTyp& tolv) { return vb::InStr(vb::UCase(tolv.Status.str()), "OK") > 0; }

void StatusInCapitals(TolvTyp& tolv) { tolv.Status = vb::UCase(tolv.Status.str()); }

// The numeric value of the 8-character field `n` (1-based) of a function-1 answer.
int32_t ShortInfoField(const std::string& daten, int n) {
  return vb::CLng(vb::Val(vb::Mid(daten, 1 + (n - 1) * 8, 8)));
}

// The time of the record at `slot` of the peak file, read once; false when the read failed.
bool PeakRecordTm(platform::serial::SerialPort& comm, platform::net::Winsock& tcp, TolvTyp& tolv,
                  int32_t slot, Tm& tm) {
  std::vector<int32_t> werte(std::max<int32_t>(tolv.AnzEing, 0) + 1, 0);
  if (Tolv_LesePosEinfach(comm, tcp, tolv, 0, slot, werte, kTries) != 0) return false;
  tm = werte[0];
  return true;
}

// Nodes 2237 and 2238 keep their clock in slot 0; one that lost it (more than 200 days behind)
// is replaced by the PC's standard time.
void TakeLoggerClock(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                     TolvTyp& tolv) {
  Tm clock = 0;
  if (!PeakRecordTm(comm, tcp, tolv, 0, clock)) return;
  tolv.Uhrzeit = clock;
  const int32_t now = DateVarToTm(vb::Variant(vb::Now()));
  if (now - tolv.Uhrzeit <= kLostClockSeconds) return;
  tolv.TimeDiff = now - tolv.Uhrzeit;
  tolv.Uhrzeit = now - GetSommerzeitOffset(vb::Variant::Long(now), 7200);
}

}  // namespace

int32_t Tolv_LeseSlaveinfoKurz(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                               TolvBefehlTyp& befehl, TolvBefehlTyp& antwort, TolvTyp& tolv) {
  try {
    if (tolv.SlaveVersion.empty()) {
      const int32_t read = Tolv_LeseSeriennummer(comm, tcp, befehl, antwort, tolv);
      if (read != 0) return read;
    }
    const int32_t sent = Tolv_SendeBefehl(comm, tcp, tolv, befehl, antwort,
                                          vb::CLng(vb::Val(MandantNr)), 1, 1, 0, "0", kTries);
    if (sent != 0) return sent;
    tolv.MinAktSpeicherPlatz = ShortInfoField(antwort.Daten, 1);
    tolv.AnzEingGeraet = vb::CInt((ShortInfoField(antwort.Daten, 2) + 1) * 8);
    tolv.AnzMinuten = ShortInfoField(antwort.Daten, 3);
    tolv.AnzPeak = ShortInfoField(antwort.Daten, 4);
    tolv.PeakAktSpeicherPlatz = ShortInfoField(antwort.Daten, 5);
    Tm tm = 0;
    if (PeakRecordTm(comm, tcp, tolv, tolv.PeakAktSpeicherPlatz, tm)) {
      tolv.PeakAktSpeicherPlatzTm = tm;
    }
    const std::string node = tolv.KNOTENADR.str();
    if (node == "2238" || node == "2237") TakeLoggerClock(comm, tcp, tolv);
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
}

int32_t Tolv_LeseSlaveinfo(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                           TolvTyp& tolv, platform::ui::FlexGrid& grid, StatusLabel& label) {
  TolvBefehlTyp befehl;
  TolvBefehlTyp antwort;
  const std::string node = tolv.KNOTENADR.str();
  int32_t fehler = 0;
  bool to_end = false;

  // The short slave information, repeated while the link is up.
  for (;;) {
    AddRow(grid, NowText(), tolv.iername + " Lese Slaveinfo kurz");
    if (Tolv_LeseSlaveinfoKurz(comm, tcp, befehl, antwort, tolv) == 0) break;
    AddRow(grid, "", "FEHLER: Lese Seriennummer");
    if (++fehler >= 2) {
      to_end = true;
      break;
    }
    StatusInCapitals(tolv);
    if (!LinkUp(tolv)) return -1;
  }

  // The serial number, repeated while the link is up; the failures count from here on.
  if (!to_end) {
    AddExchangeRows(grid, tolv);
    fehler = 0;
    for (;;) {
      AddRow(grid, "", "Lese Seriennummer");
      label.SetCaption("S" + node + " Lese Seriennummer");
      if (Tolv_LeseSeriennummer(comm, tcp, befehl, antwort, tolv) == 0) {
        AddExchangeRows(grid, tolv);
        break;
      }
      AddRow(grid, "", "FEHLER: Lese Seriennummer");
      if (++fehler >= 2) {
        to_end = true;
        break;
      }
      if (!LinkUp(tolv)) return -2;
    }
  }

  if (!to_end) {
    // The records at the current slots.
    AddRow(grid, "", "Lese SpeicherPlatz");
    label.SetCaption("S" + node + " Lese SpeicherPlatz");
    const int32_t slot_rc = Tolv_LeseSpeicherPlatz(comm, tcp, befehl, antwort, tolv);
    if (slot_rc != 0) {
      AddRow(grid, "", "FEHLER: Lese Speicherplatz rc = " + std::to_string(slot_rc));
      ++fehler;
    } else {
      AddExchangeRows(grid, tolv);
    }

    // The first stored record.
    if (tolv.PeakAktSpeicherPlatz == 0) tolv.PeakAktSpeicherPlatz = 1;
    AddRow(grid, "", "Lese Anfang " + std::to_string(tolv.PeakAktSpeicherPlatz));
    label.SetCaption("S" + node + " Lese Anfang");
    const int32_t first_rc = Tolv_LeseDatenAnfang(comm, tcp, befehl, antwort, tolv);
    if (first_rc != 0) {
      ++fehler;
      const std::string rc = " rc = " + std::to_string(first_rc);
      AddRow(grid, "", "FEHLER: Lese Anfang" + rc + "   " + LetzterFehler);
      StatusInCapitals(tolv);
      if (!LinkUp(tolv)) {
        AddRow(grid, NowText(), "Fehler S" + node + " Keine Verbindung ");
        return -4;
      }
      const std::string fault = "Fehler S" + node + " Lese Anfang " + rc + "  " + LetzterFehler;
      label.SetCaption(fault);
      AddExchangeRows(grid, tolv);
      AddRow(grid, NowText(), fault);
    }

    if (ServiceModus()) {
      Tm tm = tolv.PeakDatenVonSpeicherPlatzTm;
      AddRow(grid, "", "PeakDatenVonSpeicherPlatzTm " + TmToText(tm));
      AddRow(grid, "", "Auf Speicherplatz " + std::to_string(tolv.PeakDatenVonSpeicherPlatz));
    }

    AddRow(grid, "", "Lese aktuellen ZStand");
    label.SetCaption("S" + node + " Lese aktuellen ZStand");
    AddExchangeRows(grid, tolv);
  }

  int32_t result = fehler == 0 ? 0 : -fehler;
  if (node == "2232") {
    AddRow(grid, "", "Setzte Slaveinfo = 0");
    result = 0;
  }
  return result;
}

}  // namespace orvo
