#include "orvomaster/program/scheduler_tick.h"

#include <exception>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/exports/csv_export.h"
#include "orvomaster/exports/forms/mail_form.h"
#include "orvomaster/exports/lpex_file.h"
#include "orvomaster/exports/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/day_numbers.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/state.h"
#include "orvomaster/program/operator_scripts.h"
#include "orvomaster/program/startup_scripts.h"
#include "orvomaster/program/station_mbus_pass.h"
#include "orvomaster/program/tandrel_start.h"
#include "orvomaster/program/unread_report.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/unattended.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

// A line of the log grid: now, a tab and the text, on top.
void Zeile(ZeitplanFenster& f, const std::string& text) {
  f.Grid1.AddItem(ZeitplanJetzt() + "\t" + text, 1);
}

void MailTagSpeichern(ZeitplanFenster& f) {
  f.zustand.LetzterMailTag = DateToJuldat(vb::Variant(vb::Now()));
  platform::ini::WritePrivateProfileString("ADOMaster" + MandantSuffix, "LastSendMailTag",
                                           std::to_string(f.zustand.LetzterMailTag), kOrvoIni);
}

// One tick's run of steps under the tick's error rule.
class Tick {
 public:
  explicit Tick(ZeitplanFenster& f) : f_(f) {}

  void Lauf();
  // A failure outside the steps: reported as a step's, and the busy flag given back when the
  // tick holds it.
  void Ausserhalb(const std::string& text);

 private:
  // Runs one step; false when its failure ends the tick.
  bool Schritt(const std::function<void()>& schritt);
  // Runs the cyclic read; false when the tick ends after it.
  bool ZyklischesLesen(const std::string& mailHinweis);
  void Fehlerzeile();
  void LpexExport();
  void FtpExport();
  void StatusMailPlanen();
  void EndeSkript();
  void StatusMailSenden();
  bool MBusPass();

  ZeitplanFenster& f_;
  // Once the end script has been created, failures no longer end the tick.
  bool weiterNachFehler_ = false;
  // True once this tick took the busy flag.
  bool haeltFlagge_ = false;
};

void Tick::Fehlerzeile() {
  const std::string zeile = ZeitplanJetzt() + "\tFehler Timer2 : " + LetzterFehler;
  LogSchreiben(zeile);
  f_.Grid1.AddItem(zeile, 1);
}

bool Tick::Schritt(const std::function<void()>& schritt) {
  try {
    schritt();
    return true;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    Fehlerzeile();
    if (weiterNachFehler_) return true;
    LogGridKuerzen(f_.Grid1);
    Beschaeftigt = 0;
    return false;
  }
}

void Tick::Lauf() {
  ZeitplanZustand& z = f_.zustand;
  z.AktTm = DateVarToTm(vb::Variant(vb::Now()));
  std::string hinweis;
  if (MailFaellig != 0) {
    int32_t zeit = z.MailZeit;
    hinweis = "Sende Mail um " + vb::CStr(TmToDate(zeit)) + " ";
  }
  if (f_.TmNextStart != 0) {
    f_.lbstatus.SetCaption(f_.StartInfoText + "   [in " + std::to_string(f_.TmNextStart - z.AktTm) +
                           " sec] " + hinweis);
  }
  // A tick, a fetch cycle or another long operation still at work, or a raw-data tool that
  // serves this tick from its event loop inside its open block of raw rows: nothing else this
  // second (what the tick writes would land in that tool's transaction).
  if (Beschaeftigt == 1 || f_.zyklus.laeuft || RohdatenBloeckeOffen > 0) return;
  Beschaeftigt = 1;
  haeltFlagge_ = true;

  const bool faellig = f_.TmNextStart != 0 && z.AktTm >= f_.TmNextStart;
  if (f_.TmNextStart != 0 && f_.TmNextStart - z.AktTm < 1 && f_.Online()) {
    if (!Schritt([&] { f_.OnlinePass(); })) return;
    Beschaeftigt = 0;
  }
  if (faellig && !ZyklischesLesen(hinweis)) return;
  if (!Schritt([&] { StatusMailSenden(); })) return;
  if (!Schritt([&] {
        if (MailFaellig != 2) return;
        MailFaellig = 0;
        MailTagSpeichern(f_);
      })) {
    return;
  }
  if (!MBusPass()) return;
  LogGridKuerzen(f_.Grid1);
  Beschaeftigt = 0;
}

void Tick::Ausserhalb(const std::string& text) {
  LetzterFehler = text;
  Fehlerzeile();
  if (!haeltFlagge_) return;
  LogGridKuerzen(f_.Grid1);
  Beschaeftigt = 0;
}

bool Tick::ZyklischesLesen(const std::string& mailHinweis) {
  bool rohdatenOffen = true;
  if (!Schritt([&] {
        f_.zyklus.txtMasterMailFehler = "";
        if (adobasis.State() == 0) ADO_ConnectBasis();
        rohdatenOffen = ADO_ConnectRohdaten("");
      })) {
    return false;
  }
  if (!rohdatenOffen) {
    LogSchreiben("FEHLER OrvoMaster :Rohdatenbank konnte nicht geöffnet werden!");
    Beschaeftigt = 0;
    f_.TmNextStart += 3600;
    return false;
  }
  if (!Schritt([&] {
        if (f_.ZStaendeVerbinden) f_.ZStaendeVerbinden();
      })) {
    return false;
  }
  if (!Schritt([&] { f_.Datenholen(); })) {
    return false;
  }
  Beschaeftigt = 1;
  std::string bericht = mailHinweis;
  if (!Schritt([&] {
        const int32_t rc = ADO_AlleIERAusgelesen(adobasis, bericht);
        // A report that failed is no proof that all were read.
        if (rc != 0) f_.zyklus.txtMasterMailFehler = kFehlerFestgestellt;
        f_.LeseplanNeu();
        if (rc != 0) {
          LogSchreiben(ZeitplanJetzt() + "Fehler DatenholenAlle rc = " + std::to_string(rc));
        } else {
          LogSchreiben(ZeitplanJetzt() + "DatenholenAlle Ok");
        }
        f_.zyklus.txtMasterMail = bericht + "\r" + f_.zyklus.txtMasterMail;
      })) {
    return false;
  }
  if (!Schritt([&] { f_.ErsteZeileWaehlen(); })) return false;
  if (!Schritt([&] { LpexExport(); })) return false;
  FtpExport();
  if (!Schritt([&] { StatusMailPlanen(); })) return false;
  if (!Schritt([&] { EndeSkript(); })) return false;
  return true;
}

void Tick::LpexExport() {
  if (MandantNr != "6500") return;
  // In the first hour of a day the day before is sent.
  vb::VbDate tag = vb::Now();
  if (vb::Hour(tag) == 0) tag = vb::DateAdd("d", -1, tag);
  std::string tagText = vb::CStr(vb::Variant(tag));
  std::string datei;
  const int32_t n = vb::CLng(LPEX_CreateDatei(tagText, datei, true));
  if (n <= 0) return;
  std::string an = f_.Text10(0);
  std::string cc = f_.Text10(1);
  std::string betreff = "Orvo_Master ";
  std::string text = "Gas Daten bis " + ZeitplanJetzt();
  // Another send still at work (the operator's LPEX mailing): this one is not started and
  // counts as failed, as a refused one would.
  const int32_t rc = MailVersandLaeuft() ? -3 : ADO_SendMail(an, cc, betreff, text, datei, 60);
  if (rc == 0) {
    Zeile(f_, "Send Mail an" + f_.Text10(0) + "Ok");
    LogSchreiben(ZeitplanJetzt() + "Send Mail an" + f_.Text10(0) + "Ok");
  } else {
    Zeile(f_, "Fehler Send Mail an & " + f_.Text10(0));
    LogSchreiben(ZeitplanJetzt() + "Fehler Send Mail an & " + f_.Text10(0));
  }
}

void Tick::FtpExport() {
  // A failed export is reported and the tick goes on: the next cyclic read tries the same
  // days again.
  try {
    if (!f_.Check3(2) || MandantNr != "5000") return;
    std::string lastSend = f_.Text10(9);
    const int32_t rc =
        ErzeugeExportDatei(lastSend, f_.zyklus.txtMasterMail,
                           [this](const std::string& zeile) { f_.Grid1.AddItem(zeile, 1); });
    f_.Text10Setzen(9, lastSend);
    if (f_.DateiListeNeu) f_.DateiListeNeu();
    if (rc < 0) Fehlerzeile();
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    Fehlerzeile();
  }
}

void Tick::StatusMailPlanen() {
  if (!f_.Check3(1)) return;
  const vb::Variant jetzt(vb::Now());
  if (f_.Check3(3) && f_.zustand.LetzterMailTag >= DateToJuldat(jetzt)) return;
  MailFaellig = 1;
  f_.zustand.MailZeit = DateToTm(jetzt);
}

void Tick::EndeSkript() {
  // Once the end script has been created, the tick's later failures no longer end it.
  if (!OperatorScriptPresent(f_.EndeBatchPfad)) weiterNachFehler_ = true;
  EndeSkriptNachZyklus(f_.EndeBatchPfad);
}

void Tick::StatusMailSenden() {
  ZeitplanZustand& z = f_.zustand;
  if (MailFaellig != 1 || z.MailZeit >= z.AktTm) return;
  // Another send still at work: the mail stays due for a later tick.
  if (MailVersandLaeuft()) return;
  const std::string kennung = f_.zyklus.txtMasterMailFehler.empty() ? "" : "--";
  std::string an = f_.Text10(2);
  std::string cc = f_.Text10(3);
  std::string betreff =
      kennung + "Orvo_Master_" + MandantSuffix + f_.zyklus.txtMasterMailFehler + "_" + FirmenName;
  std::string text = f_.zyklus.txtMasterMail + ZeitplanJetzt();
  std::string anhang;
  const int32_t rc = ADO_SendMail(an, cc, betreff, text, anhang, 60);
  if (rc == 0) {
    Zeile(f_, " Send Mail an " + an + " Ok");
    LogSchreiben(ZeitplanJetzt() + "Send Mail an" + an + "Ok");
    MailFaellig = 0;
    z.MailZeit = 0;
    MailTagSpeichern(f_);
  } else {
    Zeile(f_, "Fehler Send Mail an " + an);
    LogSchreiben(ZeitplanJetzt() + "Fehler Send Mail an " + an);
    MailFaellig = 1;
    z.MailZeit = DateToTm(vb::Variant(vb::Now())) + 3600;
  }
}

bool Tick::MBusPass() {
  ZeitplanZustand& z = f_.zustand;
  if (!f_.QuelmMBusLesen() || (f_.TmNextMBus != 0 && f_.TmNextMBus > z.AktTm)) return true;
  int32_t jetzt = z.AktTm;
  f_.TmNextMBus = NaechsteIntervallGrenze(jetzt, 900) + 60;
  for (size_t i = 1; i < TolvListe.size(); ++i) {
    if (!IstQuelmStation(TolvListe[i])) continue;
    if (!Schritt([&] {
          platform::ui::DoEvents();
          if (adobasis.State() != 1) ADO_ConnectBasis();
          f_.StationLesen(TolvListe[i]);
        })) {
      return false;
    }
    const std::string name = TolvListe[i].iername;
    Zeile(f_, "Starte OrvoMaster Quelm_MBus Auslesen für : " + name);
    if (!TandrelStarten(name)) Zeile(f_, "Datei " + TandrelPfad() + " nicht gefunden.");
  }
  int32_t naechste = f_.TmNextMBus;
  Zeile(f_, "Nächstes Quelm_MBus Auslesen : " + TmToText(naechste));
  return true;
}

}  // namespace

void LogGridKuerzen(platform::ui::FlexGrid& grid) {
  if (grid.Rows() > 700) grid.SetRows(500);
}

void Timer2_Timer(ZeitplanFenster& f) {
  // Nobody asked for what the tick does: its own questions take their default answers. An
  // operator's click served while it waits is attended as usual.
  platform::ui::UnattendedChain ohneBediener;
  Tick tick(f);
  try {
    tick.Lauf();
  } catch (const std::exception& e) {
    tick.Ausserhalb(e.what());
  }
}

}  // namespace orvo
