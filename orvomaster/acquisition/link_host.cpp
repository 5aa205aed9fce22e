#include "orvomaster/acquisition/link_host.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QWidget>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/online_table.h"
#include "orvomaster/portal/state.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

// The serial ports' device names are kept in section "Serial" of the installation's INI file.
constexpr const char* kIniFile = ".\\Orvo.INI";

std::unique_ptr<LinkHost>& Shared() {
  static std::unique_ptr<LinkHost> host;
  return host;
}

}  // namespace

LinkHost::LinkHost()
    : comm_(std::make_unique<platform::serial::PosixSerialPort>(kIniFile)),
      winsock_(std::make_unique<platform::net::Winsock>()) {}

LinkHost::~LinkHost() = default;

platform::serial::SerialPort& LinkHost::Comm1() {
  LoadOnce();
  return *comm_;
}

platform::net::Winsock& LinkHost::Winsock1() {
  LoadOnce();
  return *winsock_;
}

platform::ui::FlexGrid& LinkHost::ListGrid() {
  LoadOnce();
  return *grid_;
}

// The form's load: each step reports its own failures and the next one runs regardless.
void LinkHost::LoadOnce() {
  if (loaded_) return;
  loaded_ = true;
  form_ = std::make_unique<QWidget>();
  form_->setObjectName("frmVerbindung");
  grid_ = new platform::ui::FlexGrid(form_.get());
  ADO_OeffneBasisMDB(false, false);
  // The list is rebuilt with the main window's selection, so that its grid rows keep naming
  // their collectors; all collectors only when nothing has filled it yet.
  const CollectorListSelection selection = TolvListeAuswahl;
  Kesk_ListeLadenInFlexgrid(adobasis, *grid_, selection.prefixes, selection.condition);
  int16_t engine_type = adoExportTyp;
  LumioOnlineTabelleAnlegen(adoExport, MandantNr, engine_type);
  LumioConnectOnlineTabelle_rsOnlineLog(adoExport, rsOnlineLog, engine_type);
  adoExportTyp = static_cast<uint8_t>(engine_type);
}

LinkHost& frmVerbindung() {
  if (!Shared()) {
    Shared() = std::make_unique<LinkHost>();
    // The host owns widgets, which must go before the application does: the application
    // ends it on its way out, whether the program returns from main or ends otherwise.
    if (QCoreApplication::instance() != nullptr) qAddPostRoutine(ResetLinkHost);
  }
  return *Shared();
}

void ResetLinkHost() {
  if (Shared() && QCoreApplication::instance() != nullptr) qRemovePostRoutine(ResetLinkHost);
  Shared().reset();
}

}  // namespace orvo
