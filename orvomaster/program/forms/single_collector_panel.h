#pragma once

#include <QtWidgets/QGroupBox>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

// Frame2 "Frame2 Slaveinfo", the single-collector panel of the main window: open and close the
// link of the selected collector (TolvListe element AktTolvZeile), read and show its slave
// information, read one memory file or a range of positions into its raw table, and read its
// whole memory into day files ("Read All"). The links go over the link host's Comm1 and
// Winsock1. Every handler catches its own errors: it logs "Fehler in <handler> : <text>",
// shows that in the status label, and the program goes on.
namespace orvo {

// The controls of the main window outside the panel that it uses; the window owns them and
// they must outlive the panel. Any of them may be missing (null): the panel keeps its own hidden
// log grid and status label then.
struct Frame2Umgebung {
  int32_t* AktTolvZeile = nullptr;                // the selected row of the collector grid
  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;  // collectors; row i is TolvListe element i
  platform::ui::FlexGrid* Grid1 = nullptr;        // the screen log
  StatusLabel* lbstatus = nullptr;
  QLabel* Label3_7 = nullptr;  // Label3(7) of the import frame: the slave-information progress
  QWidget* Frame1 = nullptr;   // the collector grid's frame, disabled while a link is open
  QWidget* Frame4 = nullptr;   // the log frame
  QWidget* Frame6 = nullptr;   // the import frame
  int32_t* MitUhrzeitSetzen = nullptr;       // the clock switch of the run options
  int32_t* MaxDatensaetzeProLauf = nullptr;  // the record limit of the fetch cycle
};

class Frame2 : public QGroupBox {
 public:
  Frame2(QWidget* parent, Frame2Umgebung umgebung);

  // "Connect": opens the link (an open one is kept) and reads the slave information.
  void cmdTolvConnect_Click();
  // "Close": closes the link.
  void cmdTolvClose_Click();
  // "Read SlaveInfo": reads the slave information and shows it in the panel's grids.
  void cmd_Tolv_ReadSlaveinfo_Click();
  // "HS Datei lesen": a station's selected memory file from Text12(0), or a logger's positions
  // Text12(0) to Text12(1), into the raw table, after a question.
  void cmdEineHS_DateiLesen_Click();
  // "Slave-Info Ein/Aus" (a button of the window's Frame25): shows or hides the panel.
  void cmdSlaveInfoEinAus_Click();
  // A click on the memory-file grid: the row's start and end positions and file number go into
  // the three position boxes.
  void MSFlexGrid6_Click();
  // "Read All": the whole memory of the selected collector into its day files.
  void cmdReadSpeicher_Click();
  // "Stop": ends a running "Read All" after the position in hand.
  void cmdStoppReadAll_Click();

  QGroupBox* Frame3 = nullptr;
  QPushButton* cmdTolvConnect = nullptr;
  QPushButton* cmdTolvClose = nullptr;
  QPushButton* cmd_Tolv_ReadSlaveinfo = nullptr;
  QPushButton* cmdEineHS_DateiLesen = nullptr;
  QPushButton* cmdReadSpeicher = nullptr;
  QPushButton* cmdStoppReadAll = nullptr;
  // "ZaehlerlisteVonBisTm": the main window lists the last reading times in MSFlexGrid6.
  QPushButton* cmdZaehlerilsteVonBisTm = nullptr;
  std::array<QLineEdit*, 3> Text12{};
  QLabel* Label4_0 = nullptr;  // Label4(0): the progress of "Read All"
  platform::ui::FlexGrid* MSFlexGrid2 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid6 = nullptr;
  QGroupBox* Frame5 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid3 = nullptr;

 private:
  // Runs `handler`; an error it raises is logged and shown, and goes no further.
  void Abgesichert(const char* name, const std::function<void()>& handler);
  // TolvListe element AktTolvZeile; VB error 9 when no collector is selected.
  TolvTyp& Datensatz();
  void Status(const std::string& text);
  // A line in the screen log: the date and time, a tab and `text`, as row 1.
  void Bildschirmzeile(const std::string& text);
  void SetLabel3_7(const std::string& text);

  Frame2Umgebung umgebung_;
  // Stand in for the window's log grid and status label where it gives none.
  PlainStatusLabel eigenerStatus_;
};

}  // namespace orvo
