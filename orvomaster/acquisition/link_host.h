#pragma once

#include <memory>

#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

class QWidget;

namespace platform::ui {
class FlexGrid;
}

// The program's one pair of link controls, which every device link outside the scheduler's
// online pass travels over: the serial port Comm1 and the TCP control Winsock1. The pair is
// made and loaded by the first request for either: the basis database is opened again, the
// collector list is rebuilt into the host's own grid with the selection of its last fill (all
// collectors of table IER when there was none) and the Mandant's online table in the portal
// is made and its recordset opened. It stays for the rest of the run; one link at a time uses it.
// The grid lies on the host's own form, which is never shown, so the grid's fills that show it
// never turn it into a window of its own.
namespace orvo {

class LinkHost {
 public:
  LinkHost();
  ~LinkHost();
  LinkHost(const LinkHost&) = delete;
  LinkHost& operator=(const LinkHost&) = delete;

  platform::serial::SerialPort& Comm1();
  platform::net::Winsock& Winsock1();
  // The grid the collector list was loaded into; it lies on the hidden form.
  platform::ui::FlexGrid& ListGrid();

 private:
  void LoadOnce();

  bool loaded_ = false;
  std::unique_ptr<platform::serial::SerialPort> comm_;
  std::unique_ptr<platform::net::Winsock> winsock_;
  std::unique_ptr<QWidget> form_;  // the hidden form, owner of the grid
  platform::ui::FlexGrid* grid_ = nullptr;
};

// The shared instance, made on first use; it ends with the Qt application.
LinkHost& frmVerbindung();

// Drops the shared instance (tests; the program keeps it until the Qt application ends, which
// drops it on its way out).
void ResetLinkHost();

}  // namespace orvo
