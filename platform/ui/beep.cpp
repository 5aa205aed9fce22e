/*
 * VB's Beep: a line in the message log when no one can see a window, otherwise Qt's system sound.
 */
#include "platform/ui/beep.h"

#include <QtWidgets/QApplication>

#include "platform/ui/application.h"
#include "platform/ui/unattended.h"

namespace platform::ui {

void Beep() {
  if (IsHeadless()) {
    WriteMessageLog("Beep", /*to_stderr=*/false);
    return;
  }
  QApplication::beep();
}

}  // namespace platform::ui
