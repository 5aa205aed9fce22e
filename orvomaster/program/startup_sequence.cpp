#include "orvomaster/program/startup_sequence.h"

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/memory_file_table.h"
#include "orvomaster/acquisition/min_max_tm_repair.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/schema/basis_update.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/day_numbers.h"
#include "orvomaster/foundation/developer_mode.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/installation_lock.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/system_services.h"
#include "orvomaster/masterdata/basis_start.h"
#include "orvomaster/masterdata/company_data.h"
#include "orvomaster/mbus/station_tables.h"
#include "orvomaster/portal/customer_raw_data_path.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/startup_delay.h"
#include "orvomaster/program/startup_instance_lock.h"
#include "orvomaster/program/startup_roads.h"
#include "orvomaster/program/startup_scripts.h"
#include "orvomaster/program/startup_words.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

// The layout version of the basis database this program works on.
constexpr const char* kBasisVersion = "4.65";

QString Q(const std::string& text) { return QString::fromStdString(text); }

void Status(frmZuvereDirere& fenster, const std::string& text) {
  fenster.lbstatus->setText(Q(text));
}

// A line at row 1 of Grid1: the date and time, a tab and the text.
void Bildschirmzeile(frmZuvereDirere& fenster, const std::string& text) {
  fenster.Grid1->AddItem(vb::CStr(vb::Variant(vb::Now())) + "\t" + text, 1);
}

void SpaltenAnpassen(frmZuvereDirere& fenster) {
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(fenster, *fenster.MSFlexGrid1, breite, 0);
}

// The guard against a second instance: ends the process with status 2 when the Mandant's
// program already runs; a start with MULTISTART only takes its share of the lock.
void ZweiteInstanzAbweisen(StartSchritte& s) {
  const InstanzPruefung pruefung = InstanzSperreNehmen(DBPath, MandantSuffix, !MehrfachStart());
  if (pruefung == InstanzPruefung::kBelegt) {
    LogSchreiben("Orvo Master " + MandantSuffix + " bereits gestartet");
    EndProcess(kExitStatusZweiteInstanz);
    return;
  }
  if (pruefung == InstanzPruefung::kOhneSperre) {
    s([] { LogSchreiben(LetzterFehler); });
  }
}

// Steps -1 to -6: start values, view, size and panels, Mandant, engine and folders.
void Grundwerte(frmZuvereDirere& f, StartSchritte& s) {
  s.code = -1;
  s([&] { f.zyklus.VBZNichtberechnen = 0; });
  s([&] { f.frame18->Text2_3->setText("0"); });
  s([&] {
    f.frame18->Text22[0]->clear();
    f.frame18->Text22[1]->clear();
  });
  s([&] { f.Text12.at(2)->setText("4"); });
  s.code = -2;
  s([&] {
    f.zyklus.txtMasterMail.clear();
    f.zyklus.txtMasterMailFehler.clear();
  });
  s([] { WochentageInit(); });
  s([] { QApplication::setOverrideCursor(Qt::WaitCursor); });
  s([&] { f.StartWerteSetzen(); });
  s([&] { f.AnsichtSetzen(EntwicklerModus()); });
  s.code = -3;
  s([&] { f.GroesseUndPanelsSetzen(); });
  s([&] { f.Timer1.SetInterval(0); });
  s([] { BasisDBName = "basis.mdb"; });
  s([] { AktVerzeichnis = GetAktuellesVerzeichnis(); });
  // Connection file, Mandant, the basis engine of the Mandant, folders from ".\Orvo.INI" and
  // the basis connection data normalised (steps -3 to -6 and the Mandant cases of the basis
  // file name).
  s.code = -6;
  s([] { ReadStartConnection(); });
}

// Steps -7 to -9: the basis database through DAO and its layout update, adobasis and rohdaten
// (a failed connect ends the program there, with status 3 when no operator can see it). Raw
// data opened by the fallback show their file in Text24 and run on under step code -9.
void DatenbankenOeffnen(frmZuvereDirere& f, StartSchritte& s) {
  s.code = -7;
  s([] { LogSchreibenAdmin("Starte ADO_InitDatenbanktxtArrays"); });
  s([] { OeffneBasisMDBStart("basis.mdb"); });
  s([] { BasisdatenbankUpdate("OrvoVersionmaster", vb::Variant(kBasisVersion), false); });
  s.code = -8;
  s([] { LogSchreibenAdmin("Öffnen der Datenbank mit den Tolv Tabellen"); });
  bool ersatz = false;
  s([&] { ersatz = OpenStartDatabases(); });
  if (ersatz) {
    s.code = -9;
    s([&] { f.frame18->Text24->setText(Q(RohdatenPfad + RohdatenDBName)); });
  }
}

// The read schedule's fields and its stored choice: the choice's button checked and its Click
// run without switching Timer2 on, which only the interactive road's end does.
void ZeitplanAnbinden(frmZuvereDirere& f, LaufEinstellungen& werte) {
  if (!werte.StartTgUhrzeitSetzen) {
    werte.StartTgUhrzeitSetzen = [&f](const std::string& text) { f.Text2.at(2)->setText(Q(text)); };
  }
  if (!werte.StartMonUhrzeitSetzen) {
    werte.StartMonUhrzeitSetzen = [&f](const std::string& text) {
      f.Text2.at(1)->setText(Q(text));
    };
  }
  if (!werte.AutostartAnwenden) {
    werte.AutostartAnwenden = [&f](int32_t wahl) {
      f.Option1.at(static_cast<size_t>(wahl))->setChecked(true);
      f.Option1_Click(wahl, false);
    };
  }
}

// Steps -10 to -15: company data, the window's labels and first lines, the collector list,
// the Quelm M-Bus tables, the raw-data layout, the selection and the run settings.
void FensterFuellen(frmZuvereDirere& f, StartZustand& z) {
  StartSchritte& s = z.schritte;
  s.code = -10;
  s([] { LogSchreibenAdmin("ADO_FirmenDatenLaden"); });
  s([] { ADO_FirmenDatenLaden(vb::Variant::Long(1)); });
  s([&] { f.InfoLabelsFuellen(); });
  s([&] { f.TitelSetzen(); });
  s([&] { f.ErsteLogZeilen(); });
  s.code = -11;
  s([&] {
    f.Frame1->setEnabled(false);
    f.Frame9->setEnabled(false);
  });
  s.code = -12;
  s([] { LogSchreibenAdmin("Kesk_ListeLadenInFlexgrid"); });
  s([] { ADO_SetMaxSpPlatzInTabelleMinMaxTm(rohdaten); });
  vb::Variant minTm;
  s([&] { minTm = ADO_SetMinTmInTabelleMinMaxTm(rohdaten); });
  s([&] {
    LogSchreiben("MinTm eingetragen für " + vb::CStr(minTm) + " Datensammler und DateiNummern");
  });
  s([&] { f.DatensammlerListeLaden(); });
  s.code = -13;
  s([] { LogSchreibenAdmin("Quelm_MBusTabelle_ErzeugenADO"); });
  s([] { Quelm_MBusTabelle_ErzeugenADO(TolvListe, static_cast<int16_t>(rohdatenTyp)); });
  s([&] { SpaltenAnpassen(f); });
  s([] { LogSchreibenAdmin("ADO_RohdatenbankUpdate"); });
  s([] { ADO_RohdatenbankUpdate(rohdaten, true); });
  s([&] { f.MSFlexGrid1->show(); });
  s.code = -14;
  s([&] { f.AuswahlUndListen(); });
  s([&] { f.GridKoepfeSetzen(); });
  s([] { LogSchreibenAdmin("Lese INI Dateien"); });
  ZeitplanAnbinden(f, z.werte);
  LaufEinstellungenLaden(f, s, z.werte);
  s([&] { f.zeitplan.LetzterMailTag = z.werte.LetzterMailTag; });
  s.code = -15;
  s([&] {
    f.Frame1->setEnabled(true);
    f.Frame9->setEnabled(true);
  });
  s([&] { Status(f, "Bereit"); });
  s([] { LogSchreibenAdmin("MySqEinstellungenLaden"); });
  s([&] { f.frame18->MySqEinstellungenLaden(); });
}

// Step -16: the busy flag cleared, the Quelm configuration table, the computer, the link
// host's serial control for Timer1, the export database and the portal customer.
void StartAbschliessen(frmZuvereDirere& f, StartSchritte& s) {
  s.code = -16;
  s([] { Beschaeftigt = 0; });
  s([] { Quelm_CfgTabelleErzeugen(); });
  s([] {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  });
  s([] { Computername = GetComputername(); });
  s([&] { f.Comm1 = &frmVerbindung().Comm1(); });
  if (s.Wenn([] { return ADO_ConnectExport(); })) {
    s([] {
      LumioKundenID = static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(adoExport, MandantNr));
    });
    s([] {
      int32_t kunde = LumioKundenID;
      LumioGetCustomer_db_RohdatenPath(adoExport, kunde, RohdatenPfad + RohdatenDBName);
    });
  }
}

// Step -19: the interactive road leaves the window open with the timers on.
void InteraktivStarten(frmZuvereDirere& f, StartSchritte& s) {
  s.code = -19;
  s([&] { f.showNormal(); });
  s([&] {
    const int32_t zeilen = f.MSFlexGrid1->Rows();
    for (int32_t i = 1; i < zeilen; ++i) {
      const std::string text = " Bearbeite " + f.MSFlexGrid1->TextMatrix(i, 1) + "      (" +
                               std::to_string(i) + " von " + std::to_string(zeilen - 1) + ")";
      Status(f, text);
      Bildschirmzeile(f, text);
    }
  });
  s([&] { Status(f, " Bereit"); });
  s([&] {
    f.Timer1.SetEnabled(true);
    f.Timer2.SetEnabled(true);
  });
  s([&] {
    LogSchreiben("Orvo Master : " + f.windowTitle().toStdString() + " Auf Computer " +
                 Computername + " gestartet");
  });
}

}  // namespace

void HauptfensterLaden(frmZuvereDirere& f, StartZustand& z) {
  StartSchritte& s = z.schritte;
  Beschaeftigt = 1;
  DBTyp[5] = "5";
  Grundwerte(f, s);
  StartSkripteLesen(s, f.EndeBatchPfad, z.StartBatchPfad);
  s([&] { f.showMinimized(); });
  ZweiteInstanzAbweisen(s);
  // Every process of the installation holds the database folder's lock, so that no other
  // replaces a database file under it.
  s([] { TakeSharedInstallationLock(DBPath); });
  s([&] { f.TitelSetzen(); });
  s([&] { StartSkriptAusfuehren(z.StartBatchPfad); });
  s([&] { z.StartVerzoegerung = StartVerzoegerungLesen(); });
  if (s.Wenn([] { return !AutoStart(); })) {
    s([&] { Status(f, "Lade Liste aller Datensammler..."); });
    s([&] { f.showNormal(); });
    s([] {
      platform::ui::DoEvents();
      platform::ui::DoEvents();
    });
  }
  DatenbankenOeffnen(f, s);
  FensterFuellen(f, z);
  StartAbschliessen(f, s);
  s.code = -17;
  s([&] {
    StartWarteFenster warten;
    warten.Zeigen = [&f] { f.showNormal(); };
    warten.StatusSetzen = [&f](const std::string& text) { Status(f, text); };
    StartVerzoegerungAbwarten(z.StartVerzoegerung, warten);
  });
  if (s.Wenn([] { return AutoStart(); })) {
    AutoStartWeg(f, z.werte, s);
    return;
  }
  s.code = -18;
  if (s.Wenn([] { return NurZStaende(); })) {
    NurZStaendeWeg(f, s);
    return;
  }
  InteraktivStarten(f, s);
}

}  // namespace orvo
