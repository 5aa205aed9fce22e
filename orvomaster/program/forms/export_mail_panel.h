#pragma once

#include <QtWidgets/QGroupBox>
#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// Frame7, the main window's settings panel for what is sent after a fetch cycle: the LPEX and
// status mails with their recipients, and the FTP export with its server, account, folder and
// file. Its check boxes Check3(0) to (3) store their state in Orvo.INI at once; the text boxes
// Text10(0) to (9) hold the addresses and the FTP settings, the password box Text10(6) masked.
// The panel stands alone and starts hidden; the main window places it and its menu shows it.
namespace orvo {

class Frame7 : public QGroupBox {
 public:
  explicit Frame7(QWidget* parent = nullptr);

  // Writes the value of Check3(index) as "0" or "1" under its key of section "ADOMaster" +
  // MandantSuffix; the result of the write is not checked. Runs whenever a box changes, by the
  // operator or by the program, as the design's Click did.
  void Check3_Click(int index);
  // "&Zurück": hides the panel.
  void cmdEinstZurueck_Click();

  // The fill at the window's load: Text10(0) to (6) and (9) from their keys (the FTP password
  // unscrambled; an older clear value is taken as it is), Text10(8) cleared, FtpExportPfad
  // from ftpExportDPath into Text10(7) and the file list of that folder.
  void EinstellungenLaden();
  // A change of Text10(index): boxes 0 to 8 store their text under their key at once (the FTP
  // password as an "&h" text, Orvo.INI then its owner's alone); box 9 stores nothing.
  void Text10_Change(int index);
  // The double click of Text10(7) (a folder) and Text10(8) (a folder or a file): the chooser,
  // a choice replaces the text.
  void Text10_DblClick(int index);
  // The CSV files of FtpExportPfad in File1.
  void File1Aktualisieren();
  // A click in File1: the file's name into Text10(8).
  void File1_Click();
  // "Sendfile": uploads the file of Text10(8) with the FTP settings of the boxes and shows
  // "FTP Send File OK" or "Fehler FTP Send File".
  void cmdConnectFTPServer_Click();
  // "Exportdatei erzeugen": the CSV export of the selected collector, then the file list; a
  // refusal of the export (or its error) is shown in a message box.
  void cmdExportErzeugen_Click();

  // Where the export reports its lines (the main window's log grid); unset: nowhere.
  std::function<void(const std::string&)> Grid1Zeile;

  // (0) "LPEXV3 Daten senden", (1) "Status Senden", (2) "Export FTP-Server", (3) "nicht bei
  // Intervall-Start stündlich und kleiner." (checked at first).
  std::array<QCheckBox*, 4> Check3{};
  // (0), (1) recipients of the LPEX mail; (2), (3) of the status mail; (4) FTP server, (5) user,
  // (6) password, (7) export folder, (8) file to send, (9) last day exported.
  std::array<QLineEdit*, 10> Text10{};
  // The CSV files of the export folder; filled and connected by the FTP export.
  QListWidget* File1 = nullptr;
  // "Sendfile" and "Exportdatei erzeugen": connected by the FTP export.
  QPushButton* cmdConnectFTPServer = nullptr;
  QPushButton* cmdExportErzeugen = nullptr;
  QPushButton* cmdEinstZurueck = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvo
