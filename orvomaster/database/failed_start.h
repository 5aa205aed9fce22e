#pragma once

#include <functional>
#include <string>

// What the start-up does when the base or raw-data database cannot be opened: with an
// operator in front of the screen the settings form frmEinstellungen is shown modally so the
// folders can be put right, then the program ends; without a display, or in an unattended
// run, no one could answer the form, so the failure is logged and the program ends at once
// with a non-zero status.
namespace orvo {

// The exit status of a start that could not open its databases.
inline constexpr int kExitStatusDatenbankFehler = 3;

enum class FailedStartAction {
  kShowSettings,  // show frmEinstellungen modally, then end
  kExit,          // log and end with kExitStatusDatenbankFehler
};

// The choice for this run: kShowSettings only when dialogs reach an operator.
FailedStartAction ActionAfterFailedStart();

// How frmEinstellungen is shown modally; the settings form installs it. Without one the form
// is not shown.
void SetEinstellungenZeigen(std::function<void()> showModal);

// Shows frmEinstellungen modally when a way to show it is installed.
void EinstellungenZeigen();

// Logs "Programmende: " & reason, closes every database and ends the process with
// kExitStatusDatenbankFehler (EndProcess). Returns only when a test replaced the process end.
void EndAfterFailedStart(const std::string& reason);

}  // namespace orvo
