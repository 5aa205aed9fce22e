#pragma once

#include <QtWidgets/QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "orvomaster/devices/tolv_typ.h"

class QLabel;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

// frmMBusLetzteAuslesung, "MBus Letzte Auslesung": runs the station M-Bus job for the one
// station that "-R" names on the command line, without the main window. Its start (Form_Load)
// finds the Mandant and folders, opens the basis and raw-data databases, loads the station's
// collector record (through StationLink), runs the job, closes the databases and ends the
// program with status 0 when the job stored telegrams, 1 otherwise. With the service word on
// the command line it shows itself instead, logs every status text newest first in
// MSFlexGrid2 and stays open with its four buttons. The collector link and its controls come
// through StationLink, which ConnectProgram fills. Controls carry their design names as
// objectName: cmdConnect, cmdStartLesen, cmdCloseDB, cmdEnd, lbStatus, Label1(0), Label1(1),
// MSFlexGrid1, MSFlexGrid2.
class frmMBusLetzteAuslesung : public QWidget {
 public:
  explicit frmMBusLetzteAuslesung(QWidget* parent = nullptr);

  // Handlers, public so that the program and tests run them as the events do.
  void Form_Load();
  void cmdConnect_Click();
  void cmdStartLesen_Click();
  void cmdCloseDB_Click();
  void cmdEnd_Click();
  void MSFlexGrid2_Click();

  // Sets lbStatus; a new text is logged at the top of MSFlexGrid2 (lbStatus_Change).
  void SetStatus(const std::string& text);

  // The process status of the end: 0 when the last station job stored rows, else 1.
  int EndStatus() const { return ergebnis_ > 0 ? 0 : 1; }

  QLabel* lbStatus = nullptr;
  std::array<QLabel*, 2> Label1{};
  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid2 = nullptr;
  QPushButton* cmdConnect = nullptr;
  QPushButton* cmdStartLesen = nullptr;
  QPushButton* cmdCloseDB = nullptr;
  QPushButton* cmdEnd = nullptr;

  // The form's station.
  TolvTyp tolv;

 private:
  void lbStatus_Change();
  // The Mandant, the folders and the database settings grid of the start.
  void MandantLaden();

  std::string caption_ = "MBus Letzte Auslesung";
  int32_t ergebnis_ = 0;
};

}  // namespace orvo
