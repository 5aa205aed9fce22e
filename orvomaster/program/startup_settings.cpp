/*
 * Reads each run setting from the Mandant's section of the INI file and puts it into a window
 * control or into `werte`. Every key runs inside its own `schritte` call, so a value that raises
 * an error stops only that key. The order of the calls matters: the status-address steps read
 * boxes that the earlier `eMail` and `eMailcc` steps filled. Some keys are written back when
 * empty, and `chkImportZStand` runs its click handler itself.
 */
#include "orvomaster/program/startup_settings.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <cmath>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/exports/mail_settings.h"
#include "orvomaster/exports/state.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/forms/export_mail_panel.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

// Reads from section "ADOMaster" plus MandantSuffix; Mandant 600 reads "ADOMaster600".
std::string Ini(const char* key) { return GetIniWert("ADOMaster" + MandantSuffix, key, kOrvoIni); }

void IniSchreiben(const char* key, const std::string& wert) {
  platform::ini::WritePrivateProfileString("ADOMaster" + MandantSuffix, key, wert, kOrvoIni);
}

// The numeric value of a key's text: its leading number, 0 for an empty or other text.
double Wert(const std::string& text) { return vb::Val(text); }

// A check box's Value from a number: 0 unchecked, 1 checked, 2 grey; anything else is an
// invalid property value, as the box's Value refused it.
void BoxSetzen(QCheckBox* box, double wert) {
  // A missing control raises 91 before anything changes, so the key's step fails alone.
  if (box == nullptr) vb::Raise(91);
  // Only 0, 1 and 2 are accepted; 2 also checks the box. "150x" gives Val 150 and raises 380.
  if (wert == 0) {
    box->setChecked(false);
  } else if (wert == 1 || wert == 2) {
    box->setChecked(true);
  } else {
    vb::Raise(380);
  }
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void LaufEinstellungenLaden(frmZuvereDirere& fenster, StartSchritte& schritte,
                            LaufEinstellungen& werte) {
  // The cast gives null for another panel type; `text10` and `check3` then raise 91 so only the
  // mail and FTP steps fail.
  auto* frame7 = dynamic_cast<orvo::Frame7*>(fenster.Frame7);
  auto text10 = [frame7](int index) -> QLineEdit* {
    if (frame7 == nullptr) vb::Raise(91);
    return frame7->Text10.at(static_cast<size_t>(index));
  };
  auto check3 = [frame7](int index) -> QCheckBox* {
    if (frame7 == nullptr) vb::Raise(91);
    return frame7->Check3.at(static_cast<size_t>(index));
  };

  schritte([&] {
    BoxSetzen(fenster.Chk_Uhrzeitsetzen, Wert(Ini("Settime")));
    // Mirrors the box after the setting is applied, as 1 or 0.
    fenster.MitUhrzeitSetzen = fenster.Chk_Uhrzeitsetzen->isChecked() ? 1 : 0;
  });
  schritte([&] { BoxSetzen(fenster.chkQuelm_MBusLesen, Wert(Ini("MBusQuelmLesen"))); });
  // Val then CStr normalises the text: "150x" shows "150", an empty key shows "0".
  schritte(
      [&] { fenster.Text4.at(2)->setText(Q(vb::CStr(vb::Variant(Wert(Ini("AnzDurchgang")))))); });
  schritte([&] { fenster.Text3->setText(Q(vb::CStr(vb::Variant(Wert(Ini("MaxDat")))))); });
  schritte([&] {
    // A callback that was never set skips its key silently.
    if (werte.StartTgUhrzeitSetzen) werte.StartTgUhrzeitSetzen(Ini("StartTgUhrzeit"));
  });
  schritte([&] {
    if (werte.StartMonUhrzeitSetzen) werte.StartMonUhrzeitSetzen(Ini("StartMonUhrzeit"));
  });
  schritte([&] {
    const double wahl = Wert(Ini("Autostart"));
    // Option1 has the elements 0 to 6; another index names no button.
    if (wahl != std::floor(wahl) || wahl < 0 || wahl > 6) vb::Raise(340);
    if (werte.AutostartAnwenden) werte.AutostartAnwenden(static_cast<int32_t>(wahl));
  });
  schritte([&] {
    const std::string text = Ini("chkImportZStand");
    QCheckBox* box = fenster.frame18 != nullptr ? fenster.frame18->chkImportZStand : nullptr;
    const bool vorher = box != nullptr && box->isChecked();
    // An empty key means checked; the handler is called only when the state actually flipped. A
    // null box raises inside BoxSetzen, before `box` is dereferenced.
    BoxSetzen(box, text.empty() ? 1 : Wert(text));
    if (box->isChecked() != vorher) fenster.frame18->chkImportZStand_Click();
  });
  // The mail addresses: an empty key empties its box and is written back (the status
  // addresses then take those of the LPEX mail).
  schritte([&] {
    const std::string text = Ini("eMail");
    text10(0)->setText(Q(text));
    if (text.empty()) IniSchreiben("eMail", "");
  });
  schritte([&] {
    const std::string text = Ini("eMailcc");
    text10(1)->setText(Q(text));
    if (text.empty()) IniSchreiben("eMailcc", "");
  });
  schritte([&] { BoxSetzen(check3(0), Wert(Ini("eMailSendLPEX"))); });
  schritte([&] {
    const std::string text = Ini("eMailStatus");
    text10(2)->setText(Q(text));
    if (text.empty()) IniSchreiben("eMailStatus", text10(0)->text().toStdString());
  });
  schritte([&] {
    const std::string text = Ini("eMailccStatus");
    text10(3)->setText(Q(text));
    if (text.empty()) IniSchreiben("eMailccStatus", text10(1)->text().toStdString());
  });
  schritte([&] { BoxSetzen(check3(1), Wert(Ini("eMailSendStatus"))); });
  schritte([&] { BoxSetzen(check3(2), Wert(Ini("ftpExportSendStatus"))); });
  schritte([&] {
    const std::string text = Ini("eMailSendIntervall");
    // An empty key means checked; "0" unchecks.
    BoxSetzen(check3(3), text.empty() ? 1 : Wert(text));
  });
  // CLng rounds, so "46368.6" becomes day 46369.
  schritte([&] { werte.LetzterMailTag = vb::CLng(vb::Variant(Wert(Ini("LastSendMailTag")))); });
  schritte([&] { text10(4)->setText(Q(Ini("ftpExportServer"))); });
  schritte([&] { text10(5)->setText(Q(Ini("ftpExportBenutzer"))); });
  schritte([&] { text10(6)->setText(Q(PasswortAusIni(Ini("ftpExportPass")))); });
  schritte([&] {
    FtpExportPfad = Ini("ftpExportDPath");
    text10(7)->setText(Q(FtpExportPfad));
    text10(8)->clear();
    // `frame7` is non-null here, since `text10` would have raised first.
    frame7->File1Aktualisieren();
  });
  schritte([&] {
    std::string text = Ini("ftpExportLastSendTag");
    // Only Mandant "5000" gets a date for an empty key; other Mandants keep the box empty.
    if (text.empty() && MandantSuffix == "5000") text = "09.06.2013";
    text10(9)->setText(Q(text));
  });
  schritte([&] {
    const std::string text = Ini("chkMESZ");
    BoxSetzen(fenster.Chk_MESZ, Wert(text));
    // An empty key or an unchecked box gives -1; " 1" gives Val 1, checks the box and gives 0.
    UhrzeitMESZ = text.empty() || !fenster.Chk_MESZ->isChecked() ? -1 : 0;
  });
  schritte([&] {
    const std::string text = Ini("MitEMailVersand");
    bool zeigen = false;
    if (text.empty()) {
      IniSchreiben("MitEMailVersand", "");
      // An empty key is written back and shows the mail controls only for Mandant "9500".
      zeigen = MandantSuffix == "9500";
    } else {
      // The match is case-sensitive, so "true" leaves them hidden; this step never hides them.
      zeigen = text == "True";
    }
    if (zeigen) {
      fenster.cmdMailEinstellungen->setVisible(true);
      fenster.mnuMaileinstellungen->setVisible(true);
    }
  });
  schritte([&] {
    const std::string text = Ini("OnlineGMlesen");
    // An empty key leaves chkOnline as it was.
    if (!text.empty()) BoxSetzen(fenster.chkOnline, Wert(text));
  });
}

}  // namespace orvo
