#pragma once

#include <functional>
#include <string>

#include "orvomaster/devices/status_label.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/flex_grid_model.h"

class QProgressBar;

// What a fetch of collectors works on and reports to: the main window's collector grid, its
// log grid and status label, the status mail's text and the program's link controls. The
// window hands its own controls; tests hand plain ones.
namespace orvo {

// The controls and texts of one fetch. Every member must outlive the fetch.
struct Datenholen {
  platform::ui::FlexGrid& MSFlexGrid1;  // collectors; row i is TolvListe element i
  platform::ui::FlexGrid& Grid1;        // the log, newest line in row 1
  StatusLabel& lbstatus;
  std::string& txtMasterMail;  // the status mail's body
  platform::net::Winsock& Winsock1;
  platform::serial::SerialPort& Comm1;
  // Hides the modem frame Frame11 and sets its Timer1's interval to 0; unset: nothing.
  std::function<void()> ModemFrameAus;
  // The readings entry's controls: its working grid (MSFlexGrid4), its detail label
  // (lbStatusEinlesen) and progress bar; unset: the run uses hidden ones of its own.
  platform::ui::FlexGridModel* MSFlexGrid4 = nullptr;
  StatusLabel* lbStatusEinlesen = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
};

// Inserts the date and time, a tab and `text` as row 1 of the log grid.
void LogZeile(Datenholen& d, const std::string& text);

// Appends the date and time, a tab, `text` and a carriage return to the mail text.
void MailZeile(Datenholen& d, const std::string& text);

}  // namespace orvo
