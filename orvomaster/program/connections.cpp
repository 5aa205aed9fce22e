#include "orvomaster/program/connections.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>

#include "orvomaster/database/forms/settings_form.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/exports/forms/lpex_mailing.h"
#include "orvomaster/exports/forms/mail_form.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/program/forms/export_mail_panel.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/readings/readings_entry_connection.h"
#include "orvomaster/readings/station_values_connection.h"
#include "orvomaster/virtualmeters/zaehler_werte.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/unattended.h"

namespace orvo {

namespace {

// The main window's hooks. The forms and operations they open (mail, consumption lists,
// labels, update, raw-data check, memory-file list) are connected here as they are built;
// until then the window's controls for them do nothing.
void ConnectMainWindow(frmZuvereDirere& window) {
  // "eMail" and the mail menu open the mail form.
  window.MailFormZeigen = [] {
    frmMSConsSendMail& form = MailFormLaden();
    form.show();
    form.raise();
  };
  // The export panel reports into the log grid, newest line on top.
  auto grid1Zeile = [&window](const std::string& zeile) { window.Grid1->AddItem(zeile, 1); };
  if (auto* frame7 = dynamic_cast<orvo::Frame7*>(window.Frame7)) frame7->Grid1Zeile = grid1Zeile;
  // "Send EMail LPEXV3 Daten ab :" mails the LPEX files from the day in Text11 to the LPEX
  // recipients of the export panel.
  if (auto* command2 = window.findChild<QPushButton*>("Command2")) {
    command2->disconnect();
    QObject::connect(command2, &QPushButton::clicked, &window, [&window, grid1Zeile] {
      auto* frame7 = dynamic_cast<orvo::Frame7*>(window.Frame7);
      if (frame7 == nullptr) return;
      LpexManuellVersenden(window.Text11->text().toStdString(),
                           frame7->Text10[0]->text().toStdString(),
                           frame7->Text10[1]->text().toStdString(), grid1Zeile);
    });
  }
}

}  // namespace

void ConnectProgram(frmZuvereDirere* window) {
  // Message boxes that nobody sees are kept in the daily log.
  platform::ui::SetMessageLogHook([](const std::string& line) { LogSchreiben(line); });
  InstallDatabaseHooks();
  InstallEinstellungenZeigen();
  // The online pass hands its trends to the virtual-meter computation's working table.
  ZaehlerWerteAnbinden();
  // The counter-file buttons reach the readings entry through their seam.
  ConnectReadingsEntry();
  ConnectStationValuesReader();
  if (window != nullptr) ConnectMainWindow(*window);
}

}  // namespace orvo
