#pragma once

#include <QtWidgets/QGroupBox>
#include <array>
#include <cstdint>
#include <map>

#include "orvomaster/acquisition/operating_hours_panel_send.h"
#include "orvomaster/devices/status_label.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Frame23 "Betriebsstunden Config", a panel of the main window: 64 boxes in eight groups
// ("Port 1" to "Port 8") mark which inputs of the selected collector count operating hours,
// and "Send" sends that setting to the device. Inputs 1 to 8 and 9 to 16 are also kept as the
// bytes BtrhPort1 and BtrhPort2, shown in the two fields Text26 that the "A2"/"B2" requests
// carry. The window gives the panel its selected row of TolvListe and its status label, which
// must outlive the panel; the links go over the link host's Comm1 and Winsock1. The panel is
// opaque: it lies over the window's other lower panels while it is shown.
namespace orvo {

class Frame23 : public QGroupBox {
 public:
  Frame23(QWidget* parent, const int32_t& aktTolvZeile, StatusLabel& lbStatus);

  // The menu entry "Tolv cfg": hides a shown panel, else places it at `Oben`, reaching down to
  // 400 twips above the window's bottom, shows it and captions the boxes.
  void TolvCfg_Click();
  // The panel's top in the window, in twips: where the window's lower panels begin.
  int32_t Oben = 4400;
  // Box k changed: the bit of its input in BtrhPort1 or BtrhPort2 follows it (inputs 17 and
  // up have none), and both fields show the bytes again.
  void Check4_Click(int k);
  // Sends the setting to the collector of the selected row (BtrhEingaengeSenden).
  void cmdSendBtrhEing_Click();
  void cmdBtrhZurueck_Click();

  // The panel's state as it is sent.
  BtrhEinstellung Einstellung() const;

  // Bit b: input b + 1 and input b + 9. Kept while the program runs.
  uint8_t BtrhPort1 = 0;
  uint8_t BtrhPort2 = 0;

  std::array<QGroupBox*, 8> Frame24{};
  std::array<QCheckBox*, 64> Check4{};
  std::array<QLineEdit*, 2> Text26{};
  QPushButton* cmdSendBtrhEing = nullptr;
  QPushButton* cmdBtrhZurueck = nullptr;
  // Label2(11), Text7(2) and "Read Eingaenge": hidden whenever the panel opens.
  std::map<int, QLabel*> Label2;
  std::map<int, QLineEdit*> Text7;
  QPushButton* cmdReadBtrhEingaenge = nullptr;

 private:
  const int32_t& aktTolvZeile_;
  StatusLabel& lbStatus_;
};

}  // namespace orvo
