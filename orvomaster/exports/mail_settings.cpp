/*
 * Decides where the mail settings are read and written and fills account presets from an INI file
 * named by an environment setting, with built-in defaults when that setting is empty.
 * MailKontoLesen picks its section from the account number, while MailIniLesen and
 * MailIniSchreiben work on the Mandant's section of SendMail.INI. Writes always go to the path
 * from SendMailIniPfad.
 */
#include "orvomaster/exports/mail_settings.h"

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/password_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/env/environment_setting.h"
#include "platform/fs/file_system.h"
#include "platform/ini/ini_file.h"

namespace orvo {

std::string SendMailIniPfad() {
  const std::string gesetzt = platform::EnvironmentSetting("ORVO_SENDMAIL_INI", "");
  // A non-empty environment value wins; an empty one falls back to the file beside the program.
  if (!gesetzt.empty()) return gesetzt;
  return platform::fs::AppPath() + "/SendMail.INI";
}

MailKonto MailKontoLesen(int nummer) {
  // Default ports indexed by nummer, so nummer must lie in 0 to 3.
  static const char* const kPorts[] = {"587", "25", "587", "25"};
  const std::string section = nummer == 0 ? "Master" : "Konto" + std::to_string(nummer);
  const std::string datei = platform::EnvironmentSetting("ORVO_MAIL_ACCOUNTS", "");
  auto lesen = [&](const char* key, const std::string& standard) {
    // Without the accounts file every key yields its default, so preset 2 gets port "587" and
    // empty fields otherwise.
    if (datei.empty()) return standard;
    return platform::ini::ReadIniString(section, key, datei, standard);
  };
  MailKonto konto;
  konto.name = lesen("Name", nummer == 0 ? "Master" : "");
  konto.server = lesen("SMTPServer", "");
  konto.adresse = lesen("EMail", "");
  konto.anzeigename = lesen("Anzeigename", nummer == 0 ? "Orvo Master" : "");
  // The username defaults to the address read just before, for the Master and preset 3 only, which
  // is why the address is read first.
  konto.benutzer = lesen("Username", nummer == 0 || nummer == 3 ? konto.adresse : "");
  konto.port = lesen("Port", kPorts[nummer]);
  return konto;
}

std::string MasterPasswort() {
  return platform::EnvironmentSetting("ORVO_MAIL_MASTER_PASSWORD", "Quirlpod");
}
std::string Konto3Passwort() {
  return platform::EnvironmentSetting("ORVO_MAIL_KONTO3_PASSWORD", "3206kulan");
}

std::string PasswortAusIni(const std::string& gespeichert) {
  // Only values starting with "&h" go through PasswortCodieren; a stored "abc" comes back as
  // "abc".
  if (gespeichert.rfind("&h", 0) != 0) return gespeichert;
  std::string text = gespeichert;
  std::string klar;
  PasswortCodieren(text, klar);
  return klar;
}

std::string MailIniLesen(const std::string& key, const std::string& datei) {
  return platform::ini::ReadIniString(MandantNr, key, datei);
}

void MailIniSchreiben(const std::string& key, const std::string& wert) {
  const std::string datei = SendMailIniPfad();
  platform::ini::WritePrivateProfileString(MandantNr, key, wert, datei);
  // Runs after every write, so the file is protected again each time a key changes.
  PasswortDateiSchuetzen(datei);
}

}  // namespace orvo
