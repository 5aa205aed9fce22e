#include "orvomaster/devices/v3_slave_info.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "orvomaster/devices/device_command.h"
#include "orvomaster/devices/record_reads.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::CInt;
using platform::vb::CLng;
using platform::vb::Val;

// The seconds from 01.01.1970 to 01.01.1980, where the KeskV4 clock counts from.
constexpr int32_t kSeconds1980 = 315532800;

void AddRow(platform::ui::FlexGrid& grid, const std::string& first, const std::string& text) {
  grid.AddItem(first + "\t" + text, 1);
}

std::string NowText() { return platform::vb::CStr(platform::vb::Now()); }

// The ";" fields of an answer; reading a field that is not there raises error 9, as an array
// access past its end did.
class AnswerFields {
 public:
  explicit AnswerFields(const std::string& answer) : fields_(AnswerFieldList(answer)) {}
  const std::string& operator[](size_t i) const {
    if (i >= fields_.size()) platform::vb::Raise(9);
    return fields_[i];
  }
  size_t size() const { return fields_.size(); }

 private:
  std::vector<std::string> fields_;
};

// The record time in `slot` of `datei`, read once; false when the read failed.
bool RecordTime(platform::serial::SerialPort& comm, platform::net::Winsock& tcp, TolvTyp& tolv,
                int16_t datei, int32_t slot, Tm& tm) {
  std::vector<int32_t> werte(std::max<int>(tolv.AnzEing, 0) + 1, 0);
  if (Tolv_LesePosEinfach(comm, tcp, tolv, datei, slot, werte, 0) != 0) return false;
  tm = werte[0];
  return true;
}

// Stores the fields of a form A answer.
void StoreFormA(TolvTyp& tolv, const AnswerFields& f) {
  tolv.SlaveVersion = f[0];
  tolv.AnzEing = CInt(static_cast<int32_t>(CInt(f[1])) + 1);
  tolv.KNOTENADR = std::to_string(CLng(f[2]));
  tolv.AnzPeak = CLng(f[3]);
  tolv.Uhrzeit = CLng(f[5]);
  tolv.PeakAktSpeicherPlatzTm = CLng(f[9]);
  tolv.PeakAktSpeicherPlatz = CLng(f[12]);
  tolv.StartZeit = CLng(f[15]);
}

// The minute ring of nodes 1101 and 1102: its current slot from the clock difference, and its
// oldest record.
void ReadMinuteRing(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                    TolvTyp& tolv) {
  tolv.MinAktSpeicherPlatz = (tolv.TimeDiff % 3600) / 60;
  tolv.MinAktSpeicherPlatzTm = (tolv.TimeDiff / 60) * 60;
  int32_t p = tolv.MinAktSpeicherPlatz + 1;
  if (tolv.MinAktSpeicherPlatzTm < p) p = 1;
  Tm tm = 0;
  if (!RecordTime(comm, tcp, tolv, 1, p, tm)) {
    tolv.MinDatenVonSpeicherPlatzTm = 0;
    tolv.MinDatenVonSpeicherPlatz = 0;
  } else if (tm == 0) {
    tolv.MinDatenVonSpeicherPlatzTm = tolv.StartZeit;
    tolv.MinDatenVonSpeicherPlatz = (tolv.StartZeit % 3600) / 60;
  } else {
    tolv.MinDatenVonSpeicherPlatzTm = tm;
    tolv.MinDatenVonSpeicherPlatz = p;
  }
}

// The oldest record of the peak ring (the slot after the newest, else slot 1 while that is
// still empty) and, for nodes 5302 and 5102, the time of the newest. False when a read of the
// oldest failed.
bool ReadPeakRing(platform::serial::SerialPort& comm, platform::net::Winsock& tcp, TolvTyp& tolv) {
  int32_t p = tolv.PeakAktSpeicherPlatz + 1;
  if (p > tolv.AnzPeak) p = 1;
  Tm tm = 0;
  if (!RecordTime(comm, tcp, tolv, 0, p, tm)) return false;
  if (tm == 0) {
    p = 1;
    if (!RecordTime(comm, tcp, tolv, 0, p, tm)) return false;
  }
  tolv.PeakDatenVonSpeicherPlatz = p;
  tolv.PeakDatenVonSpeicherPlatzTm = tm;
  const double node = Val(tolv.KNOTENADR.str());
  if (node == 5302 || node == 5102) {
    const int32_t newest = node == 5302 ? tolv.PeakAktSpeicherPlatz - 1 : tolv.PeakAktSpeicherPlatz;
    if (RecordTime(comm, tcp, tolv, 0, newest, tm)) tolv.PeakAktSpeicherPlatzTm = tm;
  }
  return true;
}

// One analog request ("19" or "59"), addressed by the Mandant's text; its values go to the
// inputs after the last one, all or none.
void ReadAnalogValues(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                      TolvTyp& tolv, const std::string& command, int32_t TolvEing::*target) {
  int16_t link_kind = -1;
  std::string answer;
  const std::string request = "  y" + MandantSuffix + command + "x   ";
  if (Brask_SendBefehlTCP(tcp, comm, link_kind, request, "y", "x", tolv, answer, false, 0, true) !=
      0) {
    return;
  }
  if (platform::vb::InStr(platform::vb::UCase(answer), "FEHLER") > 0) return;
  std::vector<int32_t> values;
  for (int i = 0; i < tolv.AnalogEingaenge; ++i) {
    values.push_back(CLng(TextFieldGet(answer, static_cast<int16_t>(i + 1), ";")));
  }
  const int32_t first = tolv.AnzEing;
  CheckedIndex(first + static_cast<int32_t>(values.size()) - 1, kMaxEingNr);
  for (size_t i = 0; i < values.size(); ++i) {
    tolv.Eing[CheckedIndex(first + static_cast<int32_t>(i), kMaxEingNr)].*target = values[i];
  }
}

}  // namespace

int16_t GetSlaveInfo(platform::serial::SerialPort& comm, platform::net::Winsock& tcp, TolvTyp& tolv,
                     platform::ui::FlexGrid& grid, int16_t& link_kind) {
  int16_t result = -1;
  std::string answer;
  LetzterFehler.clear();
  // A fault: its text in LetzterFehler and an error row.
  const auto trap = [&](const std::exception& error) {
    LetzterFehler = error.what();
    AddRow(grid, MandantSuffix, "Fehler GetSlaveInfo : " + LetzterFehler);
  };
  // A step of the form B storing: while the result is -3 a fault is reported and the next
  // step runs; later a fault ends the reading with the result reached.
  const auto step = [&](const std::function<void()>& store) {
    if (result != -3) return store();
    try {
      store();
    } catch (const std::exception& error) {
      trap(error);
    }
  };

  try {
    const std::string address = platform::vb::Format(Val(tolv.KNOTENADR.str()), "0000");
    int32_t sent = Brask_SendBefehlTCP(tcp, comm, link_kind, "      y" + address + "18x       ",
                                       "y", "x", tolv, answer, false, 0, true);
    if (platform::vb::InStr(answer, "yx") >= 2) {
      sent = Brask_SendBefehlTCP(tcp, comm, link_kind, "y" + address + "??x", "y", "x", tolv,
                                 answer, false, 0, true);
    }
    if (sent != 0) {
      const std::string now = NowText();
      AddRow(grid, now, "Fehler V3SendBefehl : " + tolv.MsgSend);
      AddRow(grid, now,
             "Fehler V3SendBefehl rc=" + std::to_string(sent) + "  ErrorCode = " + LetzterFehler +
                 " msg: " + answer);
      AddRow(grid, now, " msg: " + answer);
      return -1;
    }
    const Tm answer_tm = DateVarToTm(platform::vb::Now());
    answer = platform::vb::Replace(platform::vb::Replace(answer, "\n", ""), "\r", "");
    const AnswerFields f(answer);

    if (platform::vb::InStr(answer, "y1.92") > 0) {
      result = -2;
      StoreFormA(tolv, f);
    } else {
      result = -3;
      if (f.size() < 11 || f[3] != address) return -3;
      step([&] { tolv.SlaveVersion = f[1]; });
      step([&] { tolv.AnzEing = CInt(static_cast<int32_t>(CInt(f[2])) + 1); });
      step([&] { tolv.KNOTENADR = f[3]; });
      step([&] { tolv.AnzPeak = CLng(f[4]); });
      step([&] {
        tolv.Uhrzeit = CLng(f[5]);
        tolv.TimeDiff = CLng(static_cast<double>(answer_tm) - CLng(f[5]));
      });
      step([&] { tolv.PeakAktSpeicherPlatzTm = CLng(f[7]); });
      step([&] { tolv.PeakAktSpeicherPlatz = CLng(f[9]) - 1; });
      step([&] { tolv.StartZeit = CLng(f[10]); });
      const double node = Val(tolv.KNOTENADR.str());
      tolv.AnzMinuten = node == 1101 || node == 1102 ? 60 : 0;
      if (tolv.IERTyp == "KeskV4") {
        // The device counts from 1980: the summer hour is that of the converted time.
        step([&] {
          const int32_t uhrzeit = CLng(static_cast<double>(tolv.Uhrzeit) + kSeconds1980);
          tolv.Uhrzeit = CLng(static_cast<double>(uhrzeit) + GetSommerzeitOffset(uhrzeit, 7200));
        });
        step([&] {
          const int32_t newest =
              CLng(static_cast<double>(tolv.PeakAktSpeicherPlatzTm) + kSeconds1980);
          tolv.PeakAktSpeicherPlatzTm =
              CLng(static_cast<double>(newest) + GetSommerzeitOffset(newest, 7200));
        });
      }

      if (Val(tolv.SlaveVersion) < 2.3) {
        tolv.AnalogEingaenge = 0;
      } else {
        result = -4;
        tolv.AnalogEingaenge = CInt(f[11]);
      }
      if (node == 201) tolv.AnalogEingaenge = 4;
      if (ZahlAusText(tolv.SlaveVersion, "") < 3) tolv.AnalogEingaenge = 0;
      step([&] { tolv.AnzEing = CInt(static_cast<int32_t>(tolv.AnzEing) + tolv.AnalogEingaenge); });
      if (node == 1101 || node == 1102) {
        ReadMinuteRing(comm, tcp, tolv);
      } else {
        tolv.MinAktSpeicherPlatz = 0;
        tolv.MinAktSpeicherPlatzTm = 0;
      }
    }

    result = -5;
    if (!ReadPeakRing(comm, tcp, tolv)) return -5;
    result = 0;
    if (tolv.AnalogEingaenge >= 1) {
      ReadAnalogValues(comm, tcp, tolv, "19", &TolvEing::AnalogWert19);
      ReadAnalogValues(comm, tcp, tolv, "59", &TolvEing::AnalogWert59);
    }
  } catch (const std::exception& error) {
    trap(error);
  }
  return result;
}

}  // namespace orvo
