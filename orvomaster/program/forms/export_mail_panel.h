#pragma once

#include <QtWidgets/QGroupBox>
#include <array>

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
};

}  // namespace orvo
