/*
 * Tests the Qt dialogs behind MsgBox and InputBox by playing the operator. Before each blocking
 * call, WhenShown arms a polling timer. That timer runs inside the dialog's own modal loop: it
 * reads the dialog's captions, default button, icon, text or title into the test's locals, then
 * answers by clicking a button found by its caption or by sending Escape. Once the call returns,
 * the test compares its answer and the captured state. Each WhenShown must be armed before its
 * call, and it answers one dialog only.
 */
#include "platform/ui/dialogs.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"

namespace platform::ui {
namespace {

// Plays the operator: once the next modal dialog is up, hands it to `act`, which answers it.
// Polls because the dialog appears only inside the call under test.
template <typename Dialog>
void WhenShown(std::function<void(Dialog*)> act) {
  // Parented to qApp so it outlives this function; it only ticks once an event loop runs, here the
  // dialog's exec.
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    // Ticks before the dialog is up, or while another kind of modal widget is active, are skipped.
    if (dialog == nullptr || !dialog->isVisible()) return;
    // Stopped and released before act, so that a later tick cannot answer the same dialog a second
    // time.
    timer->stop();
    timer->deleteLater();
    act(dialog);
  });
  timer->start();
}

// Returns nullptr when no button has that caption; the callers expect the caption to exist and
// click the result directly.
QPushButton* ButtonWithText(QWidget* dialog, const QString& text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

// Sent synchronously, so the key press reaches the dialog at once, as a real Escape would.
void PressEscape(QWidget* dialog) {
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(dialog, &key);
}

TEST(DialogsTest, MessageBoxShowsGermanButtonsAndReturnsTheClickedOne) {
  struct Case {
    int buttons;
    std::vector<std::string> captions;  // sorted
    std::string default_caption;
    QMessageBox::Icon icon;
    std::string click;
    int answer;
  };
  const Case cases[] = {
      {vbOKOnly, {"OK"}, "OK", QMessageBox::NoIcon, "OK", vbOK},
      {vbOKCancel | vbInformation,
       {"Abbrechen", "OK"},
       "OK",
       QMessageBox::Information,
       "Abbrechen",
       vbCancel},
      {vbYesNo | vbCritical | vbDefaultButton2,
       {"Ja", "Nein"},
       "Nein",
       QMessageBox::Critical,
       "Ja",
       vbYes},
      {vbYesNoCancel | vbQuestion | vbDefaultButton3,
       {"Abbrechen", "Ja", "Nein"},
       "Abbrechen",
       QMessageBox::Question,
       "Nein",
       vbNo},
      {vbAbortRetryIgnore | vbExclamation | vbDefaultButton2,
       {"Abbrechen", "Ignorieren", "Wiederholen"},
       "Wiederholen",
       QMessageBox::Warning,
       "Ignorieren",
       vbIgnore},
      {vbRetryCancel,
       {"Abbrechen", "Wiederholen"},
       "Wiederholen",
       QMessageBox::NoIcon,
       "Wiederholen",
       vbRetry},
  };
  // Each case arms its own WhenShown, because the previous timer stopped after answering its box.
  for (const Case& c : cases) {
    std::vector<std::string> captions;
    std::string default_caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      for (QAbstractButton* button : box->buttons()) {
        captions.push_back(button->text().toStdString());
      }
      if (box->defaultButton()) default_caption = box->defaultButton()->text().toStdString();
      icon = box->icon();
      ButtonWithText(box, QString::fromStdString(c.click))->click();
    });
    EXPECT_EQ(ShowMessageBox("Frage", c.buttons, "Titel"), c.answer) << c.buttons;
    // Sorted because Qt places buttons by role and platform, so only the set of captions is
    // compared.
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(captions, c.captions) << c.buttons;
    EXPECT_EQ(default_caption, c.default_caption) << c.buttons;
    EXPECT_EQ(icon, c.icon) << c.buttons;
  }
}

TEST(DialogsTest, EscapeCancelsWhereTheBoxHasAWayOut) {
  // Escape answers Cancel where the box has one, OK in an OK-only box and No in a Yes/No box.
  const std::pair<int, int> cases[] = {
      {vbOKOnly, vbOK}, {vbOKCancel, vbCancel},    {vbYesNoCancel | vbDefaultButton2, vbCancel},
      {vbYesNo, vbNo},  {vbRetryCancel, vbCancel},
  };
  for (const auto& [buttons, answer] : cases) {
    WhenShown<QMessageBox>(PressEscape);
    EXPECT_EQ(ShowMessageBox("Frage", buttons, ""), answer) << buttons;
  }
}

TEST(DialogsTest, EscapeDoesNotAnswerAbortRetryIgnore) {
  WhenShown<QMessageBox>([](QMessageBox* box) {
    // Escape and then close() are both tried; the Abort box has no rejecting button, so neither of
    // them answers it.
    PressEscape(box);
    box->close();
    // Still open: answer it with a button.
    if (box->isVisible()) ButtonWithText(box, "Wiederholen")->click();
  });
  EXPECT_EQ(ShowMessageBox("Laufwerk nicht bereit", vbAbortRetryIgnore, ""), vbRetry);
}

TEST(DialogsTest, MessageBoxTextTitleAndLineBreaks) {
  QString text;
  QString title;
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    title = box->windowTitle();
    box->buttons().front()->click();
  });
  // Each CR becomes a line break and CR LF a single one; the <b> tags stay literal because the box
  // shows plain text.
  ShowMessageBox("Fehler Nummer: 6\r\rFehlerbeschreibung: <b>Überlauf</b>\r\nEnde", vbOKOnly,
                 "Orvo Kostenstellen");
  EXPECT_EQ(text.toStdString(), "Fehler Nummer: 6\n\nFehlerbeschreibung: <b>Überlauf</b>\nEnde");
  EXPECT_EQ(title.toStdString(), "Orvo Kostenstellen");

  // Without a title the box carries the application's name.
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    box->buttons().front()->click();
  });
  ShowMessageBox("x", vbOKOnly, "");
  EXPECT_EQ(title, QGuiApplication::applicationDisplayName());
}

TEST(DialogsTest, InputBoxReturnsTheTextOrEmptyWhenCancelled) {
  QString label;
  QString shown_default;
  WhenShown<QInputDialog>([&](QInputDialog* dialog) {
    label = dialog->labelText();
    shown_default = dialog->textValue();
    dialog->setTextValue("12345");
    ButtonWithText(dialog, "OK")->click();
  });
  // The lone CR in the prompt must appear as a line break in the label.
  EXPECT_EQ(ShowInputBox("Tm Offset\rals Datum:", "Import", "0"), "12345");
  EXPECT_EQ(label.toStdString(), "Tm Offset\nals Datum:");
  EXPECT_EQ(shown_default.toStdString(), "0");

  WhenShown<QInputDialog>([](QInputDialog* dialog) {
    dialog->setTextValue("verworfen");
    ButtonWithText(dialog, "Abbrechen")->click();
  });
  // Cancelling returns "" even though text was typed into the field.
  EXPECT_EQ(ShowInputBox("Wert", "", "vorgabe"), "");
}

}  // namespace
}  // namespace platform::ui
