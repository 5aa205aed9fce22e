#include "orvomaster/program/connections.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/database/forms/settings_form.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/devices/label_status.h"
#include "orvomaster/exports/forms/label_form.h"
#include "orvomaster/exports/forms/lpex_mailing.h"
#include "orvomaster/exports/forms/mail_form.h"
#include "orvomaster/exports/forms/update_form.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/mbus/station_link_seam.h"
#include "orvomaster/portal/formula_export.h"
#include "orvomaster/program/forms/export_mail_panel.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/forms/meter_list_panel.h"
#include "orvomaster/program/forms/window_texts.h"
#include "orvomaster/rawtools/forms/collector_maintenance_panel.h"
#include "orvomaster/rawtools/forms/gap_tools_panel.h"
#include "orvomaster/rawtools/forms/import_panel.h"
#include "orvomaster/rawtools/forms/raw_check_form_open.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_viewer_panel.h"
#include "orvomaster/rawtools/forms/raw_viewer_tools.h"
#include "orvomaster/rawtools/gap_tools.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "orvomaster/readings/mbus_index_transfer.h"
#include "orvomaster/readings/mbus_transfer_seam.h"
#include "orvomaster/readings/raw_table_buttons.h"
#include "orvomaster/readings/readings_entry_connection.h"
#include "orvomaster/readings/station_values_connection.h"
#include "orvomaster/virtualmeters/forms/vbz_list_window.h"
#include "orvomaster/virtualmeters/zaehler_werte.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/unattended.h"

namespace orvo {

namespace {

// The file-import panel's way to the collector grid, its selection, the readings entry and
// the raw-table button "Zaehlerstaende schreiben".
void ConnectImportPanel(frmZuvereDirere& window) {
  Frame6& panel = *window.frame6;
  panel.MSFlexGrid1 = window.MSFlexGrid1;
  panel.lbStatus = window.lbstatus;
  panel.MSFlexGrid1_Click = [&window] { window.MSFlexGrid1_Click(); };
  panel.AuswahlElement = [&window]() -> TolvTyp* {
    const int32_t zeile = window.AktTolvZeile;
    if (zeile < 0 || zeile >= static_cast<int32_t>(TolvListe.size())) return nullptr;
    return &TolvListe[static_cast<size_t>(zeile)];
  };
  panel.ZaehlerstaendeEintragen = [&window](TolvTyp& element) {
    int32_t tmVon = 0;
    int32_t vonEing = 0;
    ZaehlerstaendeEintragenUeberSeam(element, *window.steuerung.MSFlexGrid4, window.lbstatus,
                                     window.frame6->lbStatusEinlesen, window.ProgressBar1,
                                     window.Grid1, tmVon, vonEing,
                                     window.frame18->chkImportZStand->isChecked() ? 1 : 0);
  };
  panel.cmdZaehlerstaendeAusTolvTabelleeintragen_Click = [&window] {
    // The buttons report into a log of their own rows; the window's log grid is a widget.
    static platform::ui::FlexGridModel protokoll;
    LabelStatus status(window.lbstatus);
    LabelStatus einlesen(window.frame6->lbStatusEinlesen);
    RohdatenTastenSteuerung s{
        protokoll, status, einlesen, *window.steuerung.MSFlexGrid4, DBName[1], window.ProgressBar1};
    cmdZaehlerstaendeAusTolvTabelleeintragen_Click(s);
  };
  window.Combo1Click = [&panel] { panel.Combo1_Click(); };
  window.Combo2Click = [&window] { window.frame6->Combo2_Click(*window.Combo2); };
}

// The raw-data panel's way to the selected collector's TolvListe element and the status line.
void ConnectRawPanel(frmZuvereDirere& window) {
  Frame10& panel = *window.frame10;
  panel.lbStatus = window.lbstatus;
  panel.AuswahlElement = [&window]() -> TolvTyp* {
    const int32_t zeile = window.AktTolvZeile;
    if (zeile < 0 || zeile >= static_cast<int32_t>(TolvListe.size())) return nullptr;
    return &TolvListe[static_cast<size_t>(zeile)];
  };
}

// The raw-data tools: "Rohdaten anzeigen", the memory files that a collector click refreshes,
// the collector selected again after a delete, the gap read over the program's link during no
// other run, and the readings entry of the import panel.
void ConnectRawTools(frmZuvereDirere& window) {
  RohdatenWerkzeuge& werkzeuge = *window.rohdatenWerkzeuge;
  RohdatenBetrachter* anzeige = werkzeuge.anzeige;
  if (auto* taste = window.findChild<QPushButton*>("cmdDatenVomTolv")) {
    // Connecting again replaces the earlier connection.
    QObject::disconnect(taste, &QPushButton::clicked, anzeige, nullptr);
    QObject::connect(taste, &QPushButton::clicked, anzeige,
                     [anzeige] { anzeige->cmdDatenVomTolv_Click(); });
  }
  window.cmdHS_Info_aus_HauptspeicherClick = [anzeige] {
    anzeige->cmdHS_Info_aus_Hauptspeicher_Click();
  };
  anzeige->MSFlexGrid1_Click = [&window] { window.MSFlexGrid1_Click(); };
  werkzeuge.luecken->LueckeLesen = [&window](int32_t datei, TolvTyp& station, int32_t von,
                                             int32_t bis) {
    LabelStatus status(window.lbstatus);
    GridReadoutLines zeilen(*window.Grid1);
    LueckeLink link{frmVerbindung().Winsock1(), frmVerbindung().Comm1(), status, zeilen};
    return LueckeFuellen(link, datei, station, von, bis, window.zyklus.laeuft);
  };
  if (window.frame6 != nullptr) {
    werkzeuge.luecken->ZaehlerstaendeEintragen = window.frame6->ZaehlerstaendeEintragen;
  }
}

// The collector maintenance on the window's collector grid, its date fields and status line.
void ConnectCollectorMaintenance(frmZuvereDirere& window) {
  // Connecting again replaces the earlier object with its connections.
  delete window.findChild<DatensammlerPflege*>("Datensammlerpflege");
  auto* pflege = new DatensammlerPflege();
  pflege->setObjectName("Datensammlerpflege");
  pflege->setParent(&window);
  pflege->MSFlexGrid1 = window.MSFlexGrid1;
  pflege->Text20 = window.frame25->Text20;
  pflege->Text9 = window.zaehlerliste->Text9;
  pflege->Check2 = window.Check2;
  pflege->lbStatus = window.lbstatus;
  pflege->ListeNeuLaden = [&window] { DatensammlerListeNeuLaden(window, *window.MSFlexGrid1); };
  // What the fetch uses is not changed under it: these tools wait until it has ended.
  pflege->DatenholenLaeuft = [&window] { return window.DatenholenLaeuft(); };
  QObject::connect(window.cmdAlleDatensammlerRuecksetzen, &QPushButton::clicked, pflege,
                   [pflege] { pflege->cmdAlleDatensammlerRuecksetzen_Click(); });
  QObject::connect(window.cmdDatenSammlerLoeschenVorDatum, &QPushButton::clicked, pflege,
                   [pflege] { pflege->cmdDatenSammlerLoeschenVorDatum_Click(); });
  QObject::connect(window.cmdImportAusLogDatei, &QPushButton::clicked, pflege,
                   [pflege] { pflege->cmdImportAusLogDatei_Click(); });
  QObject::connect(window.zaehlerliste->cmdRohdatenLoeschenab, &QPushButton::clicked, pflege,
                   [pflege] { pflege->cmdRohdatenLoeschenab_Click(); });
  // "TmMinMax Löschen", "Zeit Sommer Winter ändern" and the overflow check of a station.
  pflege->Grid1 = window.Grid1;
  pflege->Combo1 = window.Combo1;
  pflege->Combo1Click = [&window] {
    if (window.Combo1Click) window.Combo1Click();
  };
  if (auto* taste = window.findChild<QPushButton*>("cmdTmMinMaxLoeschen")) {
    QObject::connect(taste, &QPushButton::clicked, pflege,
                     [pflege] { pflege->cmdTmMinMaxLoeschen_Click(); });
  }
  if (auto* taste = window.findChild<QPushButton*>("cmdUhrzeitSommerAufWinterAendern")) {
    QObject::connect(taste, &QPushButton::clicked, pflege,
                     [pflege] { pflege->cmdUhrzeitSommerAufWinterAendern_Click(); });
  }
  QObject::connect(window.cmdZDateiPruefen, &QPushButton::clicked, pflege,
                   [pflege] { pflege->cmdZDateiPruefen_Click(); });
}

// The main window's hooks. The forms and operations they open (labels, update, raw-data check,
// memory-file list) are connected here as they are built; until then the window's controls for
// them do nothing. "VBZ Berechnen" shows the portal consumption list, and so does the reset of
// all meters, with its reset date; the developer view's entry shows the local one.
void ConnectMainWindow(frmZuvereDirere& window) {
  if (window.frame6 != nullptr) ConnectImportPanel(window);
  if (window.frame10 != nullptr) ConnectRawPanel(window);
  if (window.rohdatenWerkzeuge != nullptr) ConnectRawTools(window);
  if (window.frame25 != nullptr && window.zaehlerliste != nullptr) {
    ConnectCollectorMaintenance(window);
  }
  frmZuvereDirere* fenster = &window;
  window.VbzFormZeigen = [fenster] { VbzPortalFensterZeigen(fenster); };
  window.VbzListeFormZeigen = [fenster] { VbzLokalFensterZeigen(fenster); };
  // "Rohdaten Prüfen" opens the raw-data check form on the collector list; closing it runs
  // the timers again as they ran before the click.
  window.RohdatenPruefenZeigen = [fenster](const platform::ui::FlexGrid& liste) {
    const bool timer1 = fenster->Timer1VorRohdatenPruefen;
    const bool timer2 = fenster->Timer2VorRohdatenPruefen;
    RohdatenPruefenOeffnen(*fenster, liste, [fenster, timer1, timer2] {
      fenster->Timer1.SetEnabled(timer1);
      fenster->Timer2.SetEnabled(timer2);
    });
  };
  if (window.frame25 != nullptr) {
    window.frame25->VbzListeZeigen = [fenster](const std::string& datum) {
      VbzPortalFensterZeigen(fenster).RuecksetzDatumSetzen(datum);
    };
    window.frame25->DatenholenLaeuft = [fenster] { return fenster->DatenholenLaeuft(); };
    // "Import Zähler In Lumio" ends with the export of the formula meters.
    window.frame25->LumioImportVbzFormel = [](platform::db::Connection& basis) {
      Lumio_Import_VBZ_Formel(basis);
    };
  }
  // "eMail" and the mail menu open the mail form.
  window.MailFormZeigen = [] {
    frmMSConsSendMail& form = MailFormLaden();
    form.show();
    form.raise();
  };
  // "AufKleberDrucken" opens the label form, modeless.
  window.AufkleberFormZeigen = [] {
    frmKesk_V2_AufkleberDrucken& form = AufkleberFormLaden();
    form.show();
    form.raise();
  };
  // The menu "Update" opens the self-update form.
  window.UpdateFormZeigen = [] {
    frmOrvoUpdate& form = UpdateFormLaden();
    form.show();
    form.raise();
  };
  // The export panel reports into the log grid, newest line on top.
  auto grid1Zeile = [&window](const std::string& zeile) { window.Grid1->AddItem(zeile, 1); };
  if (auto* frame7 = dynamic_cast<orvo::Frame7*>(window.Frame7)) frame7->Grid1Zeile = grid1Zeile;
  // "Send EMail LPEXV3 Daten ab :" mails the LPEX files from the day in Text11 to the LPEX
  // recipients of the export panel.
  if (auto* command2 = window.findChild<QPushButton*>("Command2")) {
    // Connecting again replaces the earlier click connection.
    QObject::disconnect(command2, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(command2, &QPushButton::clicked, &window, [&window, grid1Zeile] {
      auto* frame7 = dynamic_cast<orvo::Frame7*>(window.Frame7);
      if (frame7 == nullptr) return;
      LpexManuellVersenden(window.Text11->text().toStdString(),
                           frame7->Text10[0]->text().toStdString(),
                           frame7->Text10[1]->text().toStdString(), grid1Zeile);
    });
  }
}

// The station M-Bus job's way to the collector link, the record load and the link controls
// of the connection form.
void ConnectStationLink() {
  StationLink.ADO_Tolv_Connect = [](TolvTyp& tolv, platform::net::Winsock& tcp,
                                    platform::serial::SerialPort& comm, StatusLabel& label) {
    return ADO_Tolv_Connect(tolv, tcp, comm, label);
  };
  StationLink.ADO_Tolv_Close = [](TolvTyp& tolv, platform::net::Winsock& tcp,
                                  platform::serial::SerialPort& comm, StatusLabel& label) {
    return ADO_Tolv_Close(tolv, tcp, comm, label);
  };
  StationLink.ADO_Tolv_GetInfoAll = [](TolvTyp& tolv, int32_t& iernr) {
    return ADO_Tolv_GetInfoAll(tolv, iernr, true);
  };
  StationLink.Winsock1 = []() -> platform::net::Winsock& { return frmVerbindung().Winsock1(); };
  StationLink.Comm1 = []() -> platform::serial::SerialPort& { return frmVerbindung().Comm1(); };
}

}  // namespace

void ConnectProgram(frmZuvereDirere* window) {
  // The version the update form shows is the one the window's title names.
  QCoreApplication::setApplicationVersion(QString::fromStdString(ProgrammVersion()));
  // Message boxes that nobody sees are kept in the daily log.
  platform::ui::SetMessageLogHook([](const std::string& line) { LogSchreiben(line); });
  InstallDatabaseHooks();
  InstallEinstellungenZeigen();
  // The online pass hands its trends to the virtual-meter computation's working table.
  ZaehlerWerteAnbinden();
  // The counter-file buttons reach the readings entry through their seam.
  ConnectReadingsEntry();
  ConnectStationValuesReader();
  ConnectStationLink();
  // The readings-database panel's button "MB übertragen in ZStaende".
  MBusZaehlerstaendeUebertragung = MBus_RB_DateienIntblZaehlerstaendeUebertragen;
  if (window != nullptr) ConnectMainWindow(*window);
}

}  // namespace orvo
