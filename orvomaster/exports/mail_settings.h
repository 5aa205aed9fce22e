#pragma once

#include <string>

// Where the mail settings live and how their passwords are stored: the settings file
// SendMail.INI (one section per Mandant), the new-installation file, the site data of the
// master account and the account presets, and the two built-in passwords.
namespace orvo {

// SendMail.INI: the file named by ORVO_SENDMAIL_INI, else "SendMail.INI" beside the program.
std::string SendMailIniPfad();

// The new-installation file, read when a Mandant has no SMTP server yet (a stored Windows path,
// mapped by the drive settings).
inline constexpr const char* kNeuinstallationsIni =
    "C:\\Orvo\\OfflineKunden\\8300_NeuKunde\\SendMail.INI";

// One account preset: its name in the list and the fields it fills.
struct MailKonto {
  std::string name;
  std::string server;
  std::string adresse;
  std::string anzeigename;
  std::string benutzer;
  std::string port;
};

// The site data of an account from the file named by ORVO_MAIL_ACCOUNTS (an INI file, sections
// "Master", "Konto1" to "Konto3", keys Name, SMTPServer, EMail, Anzeigename, Username, Port).
// Without the file every field is empty but for the Master's name "Master", display name
// "Orvo Master" and port "587", and the ports of presets 1 to 3 ("25", "587", "25").
MailKonto MailKontoLesen(int nummer);  // 0 the Master, 1 to 3 the presets

// The built-in passwords of the master account and of the third preset (settings
// ORVO_MAIL_MASTER_PASSWORD and ORVO_MAIL_KONTO3_PASSWORD, defaults the program's own).
std::string MasterPasswort();
std::string Konto3Passwort();

// A stored password as clear text: an "&h" text is unscrambled, any other value is the clear
// text of an older file.
std::string PasswortAusIni(const std::string& gespeichert);

// Reads `key` of the Mandant's section of SendMail.INI (at most 255 characters).
std::string MailIniLesen(const std::string& key, const std::string& datei = SendMailIniPfad());
// Writes `key`; the result is ignored. The file is kept readable by its owner only.
void MailIniSchreiben(const std::string& key, const std::string& wert);

}  // namespace orvo
