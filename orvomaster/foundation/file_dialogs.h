#pragma once

#include <functional>
#include <string>

class QWidget;

// The folder and file choosers of the forms. Without an operator (no display, or an
// unattended run) no dialog is shown: the call logs the dialog it skipped and answers as if it
// had been cancelled, so an unattended run never waits.
namespace orvo {

// What a chooser is asked for. Paths are paths of this machine.
struct ChooserRequest {
  QWidget* owner = nullptr;
  std::string title;
  std::string start_folder;
  // Folder chooser: a file is chosen instead of a folder (Qt's dialogs choose one kind).
  bool with_files = false;
  // File chooser: Qt name filters, joined by ";;" ("Datenbank (*.mdb);;Alle (*)").
  std::string name_filters;
};

// The dialog behind a chooser: returns the path chosen, or "" when cancelled. Tests install
// their own; an empty function puts the Qt dialog back.
using Chooser = std::function<std::string(const ChooserRequest& request)>;
void SetFolderChooser(Chooser chooser);
void SetFileChooser(Chooser chooser);

// Lets the operator choose a folder (with `mitDateien` a file), starting in `startOrdner`; the
// path chosen, or "" when cancelled. A title "$" with the status line on becomes the empty
// title, also in the caller's variable. The status line and the dialog style were settings of
// the Windows dialog; the Qt dialog shows the selection by itself. It opens at `startOrdner`,
// or at `root` when no start folder is given.
std::string OrdnerAuswaehlen(std::string& titel, std::string& startOrdner, QWidget* owner,
                             bool statuszeile, const std::string& root = "", bool neuerStil = false,
                             bool mitDateien = false);

// Lets the operator choose an existing file, starting in `startOrdner`; the path chosen, or ""
// when cancelled. `filter` holds pairs of description and pattern, each followed by "|"
// ("Datenbank|*.mdb|"); the caller's variable comes back in the Windows dialog's form, a "|"
// appended when missing and every "|" replaced by a NUL character.
std::string DateiOeffnenDialog(QWidget* form, std::string& filter, std::string& titel,
                               std::string& startOrdner);

// Qt name filters for a filter in the Windows form (NUL-separated description and pattern;
// patterns separated by ";"): "Datenbank (*.mdb)" per pair, joined by ";;". A description
// without pattern that looks like a pattern ("*.mdb") is its own pattern.
std::string QtNameFilters(const std::string& windowsFilter);

}  // namespace orvo
