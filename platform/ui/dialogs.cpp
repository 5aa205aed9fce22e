#include "platform/ui/dialogs.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <utility>
#include <vector>

#include "platform/ui/message_box.h"

namespace platform::ui {
namespace {

// The program's prompts break lines with CR (vbCr) or CR LF; Qt breaks them at LF.
QString PromptText(const std::string& prompt) {
  QString text = QString::fromStdString(prompt);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// VB shows the application's title when a dialog has none.
QString WindowTitle(const std::string& title) {
  if (!title.empty()) return QString::fromStdString(title);
  return QGuiApplication::applicationDisplayName();
}

QMessageBox::Icon IconOf(int buttons) {
  switch (buttons & 0x70) {
    case vbCritical:
      return QMessageBox::Critical;
    case vbQuestion:
      return QMessageBox::Question;
    case vbExclamation:
      return QMessageBox::Warning;
    case vbInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Qt lays out and escapes buttons by role. Abort gets no rejecting role so that Escape doesn't
// abort, as in the original, where that box can only be answered by a button.
QMessageBox::ButtonRole RoleOf(int answer) {
  switch (answer) {
    case vbCancel:
      return QMessageBox::RejectRole;
    case vbAbort:
      return QMessageBox::DestructiveRole;
    case vbYes:
      return QMessageBox::YesRole;
    case vbNo:
      return QMessageBox::NoRole;
    default:
      return QMessageBox::AcceptRole;
  }
}

}  // namespace

int ShowMessageBox(const std::string& prompt, int buttons, const std::string& title) {
  QMessageBox box(QApplication::activeWindow());
  box.setIcon(IconOf(buttons));
  box.setWindowTitle(WindowTitle(title));
  box.setTextFormat(Qt::PlainText);
  box.setText(PromptText(prompt));
  if (buttons & vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);

  std::vector<std::pair<QAbstractButton*, int>> answers;
  const int default_answer = MsgBoxDefaultAnswer(buttons);
  for (int answer : MsgBoxButtonAnswers(buttons)) {
    QPushButton* button =
        box.addButton(QString::fromStdString(MsgBoxAnswerText(answer)), RoleOf(answer));
    answers.emplace_back(button, answer);
    if (answer == default_answer) box.setDefaultButton(button);
    if (answer == vbCancel) box.setEscapeButton(button);
  }

  box.exec();
  for (const auto& [button, answer] : answers) {
    if (button == box.clickedButton()) return answer;
  }
  return default_answer;
}

std::string ShowInputBox(const std::string& prompt, const std::string& title,
                         const std::string& default_text) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(WindowTitle(title));
  dialog.setLabelText(PromptText(prompt));
  dialog.setTextValue(QString::fromStdString(default_text));
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
  if (dialog.exec() != QDialog::Accepted) return "";
  return dialog.textValue().toStdString();
}

}  // namespace platform::ui
