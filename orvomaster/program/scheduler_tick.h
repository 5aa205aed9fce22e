#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/program/fetch_cycle.h"

namespace platform::ui {
class FlexGrid;
}

// The scheduler tick, once a second while a schedule other than "manuell" is chosen: the
// countdown to the next cyclic read; when it has come the momentary values (with "Online"),
// the fetch cycle, the report of collectors not read, the next start, the customer exports
// and the end script, with the status mail scheduled; the status mail sent or retried; the
// quarter-hour M-Bus pass over the central stations with the Tandrel program; the log grid
// kept short. Everything the program does on its own starts here.
namespace orvo {

// The tick's own state beside the window's fields.
struct ZeitplanZustand {
  int32_t AktTm = 0;           // now, taken once at the start of each tick
  int32_t MailZeit = 0;        // the status mail goes out at the first tick after this Tm
  int32_t LetzterMailTag = 0;  // day number of the last status mail (INI LastSendMailTag)
};

// What the tick works on: the window's fields and controls and the operations it starts. The
// window hands its own (main_window_scheduler.cpp); tests hand their own. Every reference must
// outlive the tick.
struct ZeitplanFenster {
  ZeitplanFenster(ZeitplanZustand& z, int32_t& nextStart, const std::string& startInfo,
                  int32_t& nextMBus, const std::string& endeBatch, ZyklusFelder& felder,
                  platform::ui::FlexGrid& grid, StatusLabel& label)
      : zustand(z),
        TmNextStart(nextStart),
        StartInfoText(startInfo),
        TmNextMBus(nextMBus),
        EndeBatchPfad(endeBatch),
        zyklus(felder),
        Grid1(grid),
        lbstatus(label) {}

  ZeitplanZustand& zustand;
  int32_t& TmNextStart;  // 0: no start planned
  const std::string& StartInfoText;
  int32_t& TmNextMBus;  // 0: the M-Bus pass is due at once
  const std::string& EndeBatchPfad;
  ZyklusFelder& zyklus;  // txtMasterMail, txtMasterMailFehler and the cycle's running mark
  platform::ui::FlexGrid& Grid1;
  StatusLabel& lbstatus;

  std::function<bool()> Online;          // chkOnline ticked
  std::function<bool()> QuelmMBusLesen;  // chkQuelm_MBusLesen ticked
  std::function<bool(int)> Check3;       // Check3(index) of the mail and FTP settings ticked
  std::function<std::string(int)> Text10;
  std::function<void(int, const std::string&)> Text10Setzen;

  std::function<void()> OnlinePass;         // HolenAktV3 with the window's own link controls
  std::function<void()> ZStaendeVerbinden;  // Connect_ADO_ZStande
  // The fetch cycle from row 1 of the collector grid, as the scheduler's cycle.
  std::function<void()> Datenholen;
  std::function<void()> LeseplanNeu;        // the read schedule's Click, recomputing the start
  std::function<void()> ErsteZeileWaehlen;  // row 1 of the collector grid selected
  std::function<void()> DateiListeNeu;      // the export folder's file list refreshed
  // The station M-Bus job for one station of TolvListe.
  std::function<void(TolvTyp&)> StationLesen;
};

// The status mail's error mark, part of its subject.
inline constexpr const char* kFehlerFestgestellt = "_Fehler festgestellt";

// One tick. A tick finding the busy flag Beschaeftigt at 1, a fetch cycle still running or a
// block of raw rows open (RohdatenBloeckeOffen) shows the countdown and ends. Otherwise it holds
// the flag to its end (an online pass gives it back before the cycle, which takes and gives it
// itself). A failing step writes "Fehler Timer2 : " with its text to the daily log and the log grid
// and ends the tick (the grid trimmed, the flag given back); after the end script has been created,
// and for the CSV export, the tick goes on with the next step instead. A failure between the steps
// ends the tick the same way (the flag given back when the tick took it). The tick is an unattended
// chain (platform/ui/unattended.h): the questions of its own steps take their default answers,
// while an operator's click served as it waits is attended. It starts no mail while another send of
// the mail form is at work: a due status mail then waits for a later tick.
void Timer2_Timer(ZeitplanFenster& f);

// The log grid's length rule: more than 700 rows are cut to 500.
void LogGridKuerzen(platform::ui::FlexGrid& grid);

}  // namespace orvo
