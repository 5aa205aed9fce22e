#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "orvomaster/counterfiles/forms/meter_list_controls.h"
#include "orvomaster/program/fetch_cycle.h"
#include "orvomaster/program/forms/vb_timer.h"
#include "orvomaster/program/scheduler_tick.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/vb/variant.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace platform::serial {
class SerialPort;
}
namespace platform::ui {
class FlexGrid;
}

namespace orvo {

class Frame10;
class Frame17;
class Frame6;
class frmEinstellungen;
class Frame18;
class Frame23;
class Frame25;
class LabelStatus;
class Rb6KorrekturTasten;
class RohdatenWerkzeuge;
class ZaehlerDateienAusRohdatenTasten;
class ZaehlerDateienRuecksetzTasten;
class ZaehlerDateienUmwandelnTasten;
class ZaehlerlistePanel;

// frmZuvereDirere, the main window: the operator's workbench and the host of every panel. It
// holds the frames of the design under their names (a panel is a class of its own in its
// frame), the shared controls the panels work on (collector grid MSFlexGrid1, log grid Grid1,
// status label lbstatus), the run switches and the two timers, the shell buttons and menus.
// The start-up calls the set-up operations at its steps; tests call them alone. Controls carry
// their design names as objectName; an element of a control array keeps its index
// ("Label3(11)").
class frmZuvereDirere : public QMainWindow {
 public:
  explicit frmZuvereDirere(QWidget* parent = nullptr);
  ~frmZuvereDirere() override;

  // --- Set-up at start -------------------------------------------------------------------
  // Start values: the log panel hidden, Frame25 without border.
  void StartWerteSetzen();
  // The developer view (`entwickler`) or the normal view: the window border and the controls
  // of the view table (window_views.h).
  void AnsichtSetzen(bool entwickler);
  // The working size and the places of Frame2, Frame4 and Frame10 below the frame "Daten
  // holen" (main_window_layout.h), today's date in Text11 and the modem frame hidden.
  void GroesseUndPanelsSetzen();
  // The title (window_texts.h).
  void TitelSetzen();
  // The information labels of Frame1: company, basis database, its file name, raw data, data
  // folder.
  void InfoLabelsFuellen();
  // The first two lines of the log grid, then the log panel shown through "Log Ein/Aus".
  void ErsteLogZeilen();
  // The collector grid: the TCP collectors of the prefixes S, Z, P, O and X that are not
  // offline or removed, through adobasis; column widths fitted and the grid shown.
  void DatensammlerListeLaden();
  // Selects the collector of the grid's current row and fills Combo1 with the names of the
  // grid's rows, selecting the first (which runs its Click).
  void AuswahlUndListen();
  // The headers of Grid1 and MSFlexGrid1 and their column widths.
  void GridKoepfeSetzen();

  // --- The collector grid -----------------------------------------------------------------
  // Selects the collector of the current row (callers set Row and call it): AktTolvZeile the
  // row, marked whole; AktTolv and its TolvListe element the same record, the element taking
  // AktTolv while that collector's link is open. Refreshes the captions of cmdZDateiPruefen and
  // cmdASCIIDatenholen, the slave information of a shown Frame2, the memory-file list Combo2
  // and a shown Frame10. A failure ends it with its text in LetzterFehler, nothing logged.
  void MSFlexGrid1_Click();
  // On the top-left cell: the grid to the clipboard. Elsewhere: reloads the selected collector
  // (Mandant "1450": its reading ranges), reports them in Grid1, gives it its portal databox
  // when it has none, reloads its meters and, with "Online" ticked, switches its online mark.
  // A failing step is logged and the next one runs.
  void MSFlexGrid1_DblClick();
  // Fills `combo` with the distinct meter sources (Zaehler.ZQUELLE), in order.
  void ADO_ZQellenLaden(QComboBox& combo);
  // "ZaehlerlisteVonBisTm" of Frame2: the newest reading time per meter and tariff of the
  // selected collector in MSFlexGrid6; each input of its TolvListe element takes the time of
  // its own tariff as PeakLastReadTm. A failure is shown with LetzterFehler.
  void cmdZaehlerilsteVonBisTm_Click();
  int32_t AktTolvZeile = 0;
  QComboBox* Combo2 = nullptr;                     // memory files of the selected collector
  QPushButton* cmdZDateiPruefen = nullptr;         // overflow check of a "Z" collector
  QPushButton* cmdASCIIDatenholen = nullptr;       // "Start Datenholen"
  QPushButton* cmdZaehlerilsteVonBisTm = nullptr;  // on Frame2
  // The raw-data tools' handlers that the click runs, connected when those tools are built:
  // Combo2's selection handling and the memory-file information of Frame10.
  std::function<void()> Combo2Click;
  std::function<void()> cmdHS_Info_aus_HauptspeicherClick;

  // --- Fetch cycle and single run (main_window_fetch.cpp) ----------------------------------
  // "Start Datenholen Alle": the fetch cycle from the selected row. Refused with a screen line
  // while Beschaeftigt is 1 or a cycle or single run is running.
  void cmdASCIIDatenholenAlle_Click();
  // "Start Datenholen": the single run of the selected collector; refused like the cycle.
  void cmdASCIIDatenholen_Click();
  // "Datenholen Abbrechen": the collector being read stops; during a run the start buttons
  // come back and the virtual meters are skipped.
  void cmdASCIIDatenholenAbbrechen_Click();
  // "Alle Abbrechen": the walk ends after the collector being read.
  void cmdAbbrechenAlle_Click();
  // The single run's second half for the selected collector, without a readout: its readings
  // entered, its columns 8 and 9 and the portal read times written. An error reaches the caller.
  void Lumio_AlleDatensammerEintragen();
  // "SpeicherAuslesen Alle": the missing records of the selected collector re-read, with
  // Check5 those of every collector from it to the last; its "Abbrechen" ends the run before
  // the next collector. Command4: the version query of every row, coloured by its outcome.
  // Both are refused like the start buttons and hold Beschaeftigt while they run.
  void cmdSpeicherAuslesenAlle_Click();
  void cmdSpeicherAuslesenAlleAbbrechen_Click();
  void Command4_Click();
  QPushButton* cmdSpeicherAuslesenAlle = nullptr;
  QPushButton* cmdSpeicherAuslesenAlleAbbrechen = nullptr;  // hidden at rest
  QCheckBox* Check5 = nullptr;
  QPushButton* Command4 = nullptr;
  // True while Beschaeftigt is 1 or a cycle or single run is running: the maintenance buttons
  // that change raw data or counter files are refused then.
  bool DatenholenLaeuft() const;
  // The status mail's texts, the record limit and the cancel mark of the cycles.
  ZyklusFelder zyklus;
  QPushButton* cmdASCIIDatenholenAlle = nullptr;       // "Start Datenholen Alle"
  QPushButton* cmdASCIIDatenholenAbbrechen = nullptr;  // "Datenholen Abbrechen"
  QPushButton* cmdAbbrechenAlle = nullptr;             // "Alle Abbrechen"

  // --- Run options and timer switches ------------------------------------------------------
  void Chk_MESZ_Click();
  void Chk_Uhrzeitsetzen_Click();
  void chkOnline_Click();
  void chkQuelm_MBusLesen_Click();
  void cmdTimer1Stop_Click();
  void cmdTimer2Stop_Click();
  // The value of Chk_Uhrzeitsetzen (0 or 1) that the readouts get as Uhrzeitsetzen.
  int32_t MitUhrzeitSetzen = 0;
  // The scheduler's next quarter-hour M-Bus read (a Tm); 0 makes it due at the next tick.
  int32_t TmNextMBus = 0;
  // Timer1 shows the line states (interval 0 after start), Timer2 is the scheduler tick, whose
  // handler the scheduler installs as Timer2.OnTimer.
  VbTimer Timer1{"Timer1"};
  VbTimer Timer2{"Timer2"};

  // --- Read schedule (main_window_schedule.cpp) ----------------------------------------------
  // The Click of the option buttons Option1(0) to (6) of "Daten holen": acts on the checked
  // button (`index` is not used; none checked: the stored AutostartWahl): AutostartWahl, the
  // next start TmNextStart (read_schedule.h), the status label and StartInfoText, the three INI
  // keys, and Timer2's interval. Timer2 is switched on or off as the choice asks only with
  // `timer2Einschalten`; without it (the start-up, which enables the timer at its end) only the
  // interval is set. The start-up checks the stored button, then calls this.
  void Option1_Click(int index, bool timer2Einschalten = true);
  int32_t AutostartWahl = 0;
  int32_t TmNextStart = 0;
  std::string StartInfoText;
  std::array<QRadioButton*, 7> Option1{};
  std::map<int, QLineEdit*> Text2;  // (2) time of "täglich um", (1) of "Am Monats-Ersten um"
  std::map<int, QLineEdit*> Text5;  // (2) date and time of "einmalig am"

  // --- Scheduler tick (main_window_scheduler.cpp) ----------------------------------------------
  // Timer2's handler (installed as Timer2.OnTimer): one scheduler tick on this window's fields,
  // controls and operations (scheduler_tick.h).
  void Timer2_Timer();
  // The tick's own state: its "now", the status mail's time and the day of the last one
  // (LetzterMailTag, read from LastSendMailTag by the start-up).
  ZeitplanZustand zeitplan;

  // --- Shell buttons -----------------------------------------------------------------------
  void cmdEinstellungen_Click();
  void cmdMailEinstellungen_Click();
  void cmdVBZBerechnen_Click();
  void cmdAufKleberDrucken_Click();
  void cmdEnde_Click();
  void cmdLogEinAus_Click();
  // "MB Z-Import in Lumio": the counter files of the portal's M-Bus meters into the portal
  // readings; the operator's Yes to the question first deletes what the portal holds of them.
  void cmdMBusImport_Click();
  // Returns Empty and does nothing else.
  platform::vb::Variant GetTolvZeile(const std::string& tolvName);

  // --- Shell handlers ----------------------------------------------------------------------
  // Fits the raw-data panel and its grids to the room up to the button column and down to the
  // window's bottom edge, and the operating-hours panel to the lower panels' width.
  void Form_Resize();
  // The stop order: the log line, the end script, the program end. Runs once per window,
  // whether the button, the window's close or the program end brings it.
  void Form_Unload(int16_t& cancel);
  // A double click on the top-left cell of Grid1 copies the log to the clipboard.
  void Grid1_DblClick();
  void mnuEinstellungen_Click();
  void mnuImport_Click();
  void mnuUpdate_Click();
  void mnuMaileinstellungen_Click();
  void mnuTblZStaende_Click();
  void mnuTolvCfg_Click();
  void mnuRohdatenPruefen_Click();
  // The developer view's way to the local consumption list (VbzListeFormZeigen).
  void mnuVBZListeBerechnen_Click();
  // Fills Text12 from the clicked row of MSFlexGrid6 (memory_file_fields.h).
  void MSFlexGrid6_Click();
  // A date field's double click: the date picker, modal; its date goes into the field. With
  // `nurDatum` only a valid date is taken, else any text the picker gives.
  void Datumsfeld_DblClick(QLineEdit& feld, bool nurDatum);
  // Makes the double click of a date field of a placed panel open the picker
  // (Datumsfeld_DblClick); the window does so for the panels it places itself.
  void DatumsfeldAnbinden(QLineEdit* feld, bool nurDatum);
  void Text3_Change();
  void Text4_Change(int index);
  // The line states of Comm1 in the modem frame's boxes.
  void Timer1_Timer();

  // The end script (the settings name a batch file); set by the start-up.
  std::string EndeBatchPfad;
  // The line-state display's busy flag.
  int32_t Timer1Laeuft = 0;
  // The serial control whose lines Timer1 shows; none: the boxes stay unticked.
  platform::serial::SerialPort* Comm1 = nullptr;

  // Forms and operations that other subsystems connect when they are built; while unset the control
  // does nothing. DatumWaehlen gives the picker's Tag ("" without a choice); by default it
  // opens the date picker modally.
  std::function<void()> MailFormZeigen;
  std::function<void()> VbzFormZeigen;
  std::function<void()> VbzListeFormZeigen;
  std::function<void()> AufkleberFormZeigen;
  std::function<void()> UpdateFormZeigen;
  std::function<void(const platform::ui::FlexGrid& liste)> RohdatenPruefenZeigen;
  // Whether Timer1 and Timer2 ran when "Rohdaten Prüfen" was last clicked, before the click
  // stopped them: the raw-data check form puts them back so when it closes.
  bool Timer1VorRohdatenPruefen = false;
  bool Timer2VorRohdatenPruefen = false;
  std::function<void()> Combo1Click;
  std::function<std::string()> DatumWaehlen;

  // --- Frames ------------------------------------------------------------------------------
  QWidget* Hauptflaeche = nullptr;            // the window's client area
  QGroupBox* Frame1 = nullptr;                // information labels
  QGroupBox* Frame2 = nullptr;                // single-collector panel (class Frame2)
  QPushButton* cmdSlaveInfoEinAus = nullptr;  // shows and hides Frame2
  QGroupBox* Frame4 = nullptr;                // "Log"
  QGroupBox* Frame5 = nullptr;                // "Slaveinfo"
  QGroupBox* Frame6 = nullptr;                // file import (class Frame6, frame6)
  orvo::Frame6* frame6 = nullptr;
  QGroupBox* Frame7 = nullptr;   // export, mail and FTP settings (class Frame7)
  QGroupBox* Frame9 = nullptr;   // button column
  QGroupBox* Frame10 = nullptr;  // raw data (class Frame10, frame10)
  orvo::Frame10* frame10 = nullptr;
  RohdatenWerkzeuge* rohdatenWerkzeuge = nullptr;  // the raw-data tools on frame10, Frame16
  QGroupBox* Frame11 = nullptr;                    // "Modem"
  QGroupBox* Frame12 = nullptr;                    // meter list
  QGroupBox* Frame13 = nullptr;                    // "Daten holen"
  QGroupBox* Frame14 = nullptr;                    // raw-table viewer inside Frame10
  Frame17* frame17 = nullptr;
  Frame18* frame18 = nullptr;
  Frame23* frame23 = nullptr;
  Frame25* frame25 = nullptr;
  ZaehlerlistePanel* zaehlerliste = nullptr;  // the meter list panel in Frame12

  // --- Shared controls ---------------------------------------------------------------------
  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;  // collectors; row i is TolvListe element i
  platform::ui::FlexGrid* Grid1 = nullptr;        // the log, newest line in row 1
  platform::ui::FlexGrid* MSFlexGrid8 = nullptr;  // inputs of the selected collector
  platform::ui::FlexGrid* MSFlexGrid13 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid17 = nullptr;
  // The memory-file grid and position fields of the single-collector panel; set when that
  // panel is placed.
  platform::ui::FlexGrid* MSFlexGrid6 = nullptr;
  std::array<QLineEdit*, 3> Text12{};
  QLabel* lbstatus = nullptr;
  std::map<int, QLabel*> Label3;
  QComboBox* Combo1 = nullptr;
  QLineEdit* Text3 = nullptr;
  std::map<int, QLineEdit*> Text4;
  QLineEdit* Text11 = nullptr;
  QLineEdit* Text13 = nullptr;
  QCheckBox* Check2 = nullptr;
  std::array<QCheckBox*, 4> Check1{};  // CTS, DTR, CDH, RTS
  QCheckBox* Chk_MESZ = nullptr;
  QCheckBox* Chk_Uhrzeitsetzen = nullptr;
  QCheckBox* chkOnline = nullptr;
  QCheckBox* chkQuelm_MBusLesen = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* cmdAenderungenAusfuehren = nullptr;

  // Buttons of Frame9 and Frame1.
  QPushButton* cmdEinstellungen = nullptr;
  QPushButton* cmdMailEinstellungen = nullptr;
  QPushButton* cmdVBZBerechnen = nullptr;
  QPushButton* cmdAufKleberDrucken = nullptr;
  QPushButton* cmdEnde = nullptr;
  QPushButton* cmdLogEinAus = nullptr;
  QPushButton* cmdTimer1Stop = nullptr;
  QPushButton* cmdTimer2Stop = nullptr;
  // The collector maintenance (Frame9 and Frame25); the program connects them.
  QPushButton* cmdDatenSammlerLoeschenVorDatum = nullptr;
  QPushButton* cmdAlleDatensammlerRuecksetzen = nullptr;
  QPushButton* cmdImportAusLogDatei = nullptr;
  QPushButton* cmdMBusImport = nullptr;
  // The counter-file buttons of Frame12 whose cancel button "RB Abbrechen" the portal import
  // of Frame18 shows in place of "RB6 Dateien erzeugen".
  ZaehlerDateienAusRohdatenTasten* ausRohdaten = nullptr;

  // Menus.
  QAction* mnuEinstellungen = nullptr;
  QAction* mnuImport = nullptr;
  QAction* mnuUpdate = nullptr;
  QAction* mnuMaileinstellungen = nullptr;
  QAction* mnuTblZStaende = nullptr;
  QAction* mnuTolvCfg = nullptr;
  QAction* mnuRohdatenPruefen = nullptr;
  QAction* mnuVBZListeBerechnen = nullptr;

  // The counter-file panels' view of the shared controls.
  ZaehlerlisteSteuerung steuerung;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The raw-data panel's heights: down to the window's bottom edge, its raw-row table and the
  // right-hand column inside (Form_Resize).
  void RohdatenHoeheAnpassen();
  // Controls, menus and panels (main_window.cpp).
  void CreateFrames();
  void CreateButtonColumn();
  void CreateRunSwitches();
  void CreateMenus();
  void PlacePanels();
  void Connect();
  // The collector grid's controls in their frames and its connections
  // (collector_grid_handlers.cpp).
  void CollectorGridAnbinden();
  // The start and cancel buttons of the fetch in Frame13 and their connections
  // (main_window_fetch.cpp).
  void DatenholenTastenAnlegen();
  // The option buttons of the read schedule and their time fields in Frame13.
  void LeseplanTastenAnlegen();
  // The fetch's view of the window's controls, and the cycle's view of its fields.
  Datenholen DatenholenAusgabe();
  ZyklusFenster ZyklusFensterWerte();
  // False, with a screen line, while another long operation or fetch runs or a raw-data
  // tool holds a block of raw rows open.
  bool DatenholenFrei();

  // The check box of the run-switch table's row `index`.
  QCheckBox* Schalter(size_t index) const;
  // A line at row 1 of Grid1: the date and time, a tab and the text.
  void LogZeile(const std::string& text);

  std::unique_ptr<LabelStatus> lbStatus_;
  platform::ui::FlexGridModel MSFlexGrid4_;
  std::map<QObject*, bool> datumsfelder_;
  QPointer<frmEinstellungen> einstellungen_;
  bool entladen_ = false;
};

}  // namespace orvo
