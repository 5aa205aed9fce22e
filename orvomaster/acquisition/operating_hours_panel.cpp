/*
 * Builds and runs the "Betriebsstunden Config" panel: 64 check boxes in eight port groups, two
 * byte fields, and Send and Back buttons, all placed in twips through Px. A change to any of the
 * first 16 boxes sets or clears its bit in BtrhPort1 or BtrhPort2 and shows both bytes in the
 * fields again. Send gathers every box value and both field texts through Einstellung and hands
 * them, with the window's selected TolvListe row, to BtrhEingaengeSenden over the link host's
 * ports. The panel starts hidden; TolvCfg_Click toggles it and captions the boxes each time it
 * opens.
 */
#include "orvomaster/acquisition/operating_hours_panel.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <string>

#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/foundation/bit_ops.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

// The room the panel leaves below it, in twips.
constexpr int kUntenFrei = 400;

// The value of a box as the program reads it: 0 clear, 1 ticked, 2 greyed.
int BoxValue(const QCheckBox& box) {
  // A greyed box reads as 2, which Check4_Click treats like a clear box.
  switch (box.checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    default:
      return 0;
  }
}

QPushButton* Taste(QWidget* parent, const char* name, const QString& text, int left, int top) {
  auto* taste = new QPushButton(text, parent);
  taste->setObjectName(name);
  // Every button gets the same size, 1335 by 375 twips.
  taste->setGeometry(Px(left), Px(top), Px(1335), Px(375));
  return taste;
}

}  // namespace

Frame23::Frame23(QWidget* parent, const int32_t& aktTolvZeile, StatusLabel& lbStatus)
    : QGroupBox("Betriebsstunden Config", parent),
      aktTolvZeile_(aktTolvZeile),
      lbStatus_(lbStatus) {
  setObjectName("Frame23");
  setAutoFillBackground(true);
  resize(Px(13200), Px(3600));
  // Group g starts at 120 + g * 1140 twips: Port 8 (g = 7) at 8100.
  for (int g = 0; g < 8; ++g) {
    Frame24[g] = new QGroupBox(QString("Port %1").arg(g + 1), this);
    Frame24[g]->setObjectName(QString("Frame24(%1)").arg(g));
    Frame24[g]->setGeometry(Px(120 + g * 1140), Px(300), Px(1080), Px(2880));
    for (int j = 0; j < 8; ++j) {
      // Box k = g * 8 + j: the first box of "Port 3" is k = 16, the first without a bit in either
      // byte.
      const int k = g * 8 + j;
      Check4[k] = new QCheckBox(Frame24[g]);
      Check4[k]->setObjectName(QString("Check4(%1)").arg(k));
      Check4[k]->setGeometry(Px(120), Px(300 + j * 315), Px(900), Px(285));
      // stateChanged fires for any change of the box's state, not only for clicks.
      connect(Check4[k], &QCheckBox::stateChanged, this, [this, k] { Check4_Click(k); });
    }
  }
  // Whole numbers 0 to 255 only, written without leading zeros: the byte a group is sent as.
  const QRegularExpression byte("0|[1-9][0-9]?|1[0-9][0-9]|2[0-4][0-9]|25[0-5]");
  for (int i = 0; i < 2; ++i) {
    Text26[i] = new QLineEdit("0", this);
    Text26[i]->setObjectName(QString("Text26(%1)").arg(i));
    Text26[i]->setGeometry(Px(9360), Px(420 + i * 420), Px(900), Px(315));
    // The validator is a child of its field and is deleted with it.
    Text26[i]->setValidator(new QRegularExpressionValidator(byte, Text26[i]));
  }
  cmdSendBtrhEing = Taste(this, "cmdSendBtrhEing", "Send", 9360, 1320);
  cmdBtrhZurueck = Taste(this, "cmdBtrhZurueck", QString::fromUtf8("&Zurück"), 9360, 2760);
  Label2[11] = new QLabel("Eingang : ", this);
  Label2[11]->setObjectName("Label2(11)");
  Label2[11]->setGeometry(Px(10920), Px(420), Px(1095), Px(255));
  Text7[2] = new QLineEdit(this);
  Text7[2]->setObjectName("Text7(2)");
  Text7[2]->setGeometry(Px(12060), Px(420), Px(900), Px(315));
  cmdReadBtrhEingaenge = Taste(this, "cmdReadBtrhEingaenge", "Read Eingaenge", 10920, 1320);
  connect(cmdSendBtrhEing, &QPushButton::clicked, this, [this] { cmdSendBtrhEing_Click(); });
  connect(cmdBtrhZurueck, &QPushButton::clicked, this, [this] { cmdBtrhZurueck_Click(); });
  // Hidden until TolvCfg_Click shows it.
  hide();
}

void Frame23::TolvCfg_Click() {
  if (isVisible()) {
    hide();
    return;
  }
  Label2[11]->hide();
  Text7[2]->hide();
  cmdReadBtrhEingaenge->hide();
  const int hoehe =
      parentWidget() ? parentWidget()->height() - Px(Oben) - Px(kUntenFrei) : height();
  setGeometry(0, Px(Oben), width(), hoehe);
  show();
  raise();
  // Captions 1 to 64 are written anew each time the panel opens.
  for (int i = 1; i <= 64; ++i) Check4[i - 1]->setText(QString::number(i));
}

void Frame23::Check4_Click(int k) {
  // Boxes 0 to 7 map to BtrhPort1 bits 0 to 7; box 8 maps to BtrhPort2 bit 0, box 20 to bit 12,
  // which the bit operations refuse.
  const bool zweiter = k > 7;
  uint8_t& port = zweiter ? BtrhPort2 : BtrhPort1;
  const auto bit = static_cast<uint8_t>(zweiter ? k - 8 : k);
  // Bits past 7 are refused by the bit operations (a run-time error that is passed over):
  // boxes 17 to 64 change neither byte.
  try {
    if (BoxValue(*Check4[k]) == 1) {
      ByteSetBit(port, bit);
    } else {
      ByteClearBit(port, bit);
    }
  } catch (const std::exception&) {
  }
  // Both fields are rewritten after every change, even when neither byte changed.
  Text26[0]->setText(QString::number(BtrhPort1));
  Text26[1]->setText(QString::number(BtrhPort2));
}

BtrhEinstellung Frame23::Einstellung() const {
  BtrhEinstellung einstellung;
  // Each box is read as 0, 1 or 2 at the moment of sending.
  for (int k = 0; k < 64; ++k) einstellung.eingaenge[k] = BoxValue(*Check4[k]);
  // The fields' texts are sent as typed; the validator keeps them to 0 to 255.
  for (int i = 0; i < 2; ++i) einstellung.portTexte[i] = Text26[i]->text().toStdString();
  return einstellung;
}

void Frame23::cmdSendBtrhEing_Click() {
  // The host's first use rebuilds TolvListe, so the row is looked up only afterwards.
  LinkHost& host = frmVerbindung();
  platform::net::Winsock& winsock = host.Winsock1();
  platform::serial::SerialPort& comm = host.Comm1();
  // aktTolvZeile_ refers to the window's own variable and is read here, at click time, against the
  // rebuilt TolvListe.
  if (aktTolvZeile_ < 0 || aktTolvZeile_ >= static_cast<int32_t>(TolvListe.size())) {
    platform::ui::MsgBox("Kein Connect");
    return;
  }
  // The setting is gathered only now, so it reflects the boxes and fields as they stand at the
  // click.
  BtrhEingaengeSenden(TolvListe[aktTolvZeile_], Einstellung(), winsock, comm, lbStatus_);
}

void Frame23::cmdBtrhZurueck_Click() { hide(); }

}  // namespace orvo
