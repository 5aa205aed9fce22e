/*
 * Routes both chooser functions through a common Choose step. A chooser installed with
 * SetFolderChooser or SetFileChooser is kept in a function-local static and asked first; a Qt
 * dialog is used only when platform::ui reports that dialogs can be shown; otherwise the request
 * is logged and answered with "". Start folders are resolved to local paths before the request is
 * built, and the Windows filter string is turned into Qt name filters.
 */
#include "orvomaster/foundation/file_dialogs.h"

#include <QtWidgets/QFileDialog>
#include <utility>
#include <vector>

#include "platform/fs/path_map.h"
#include "platform/ui/unattended.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// With files allowed, the file dialog is used instead of the directory dialog, and no name filter
// is given.
std::string QtFolderChooser(const ChooserRequest& request) {
  const QString chosen =
      request.with_files
          ? QFileDialog::getOpenFileName(request.owner, Q(request.title), Q(request.start_folder))
          : QFileDialog::getExistingDirectory(request.owner, Q(request.title),
                                              Q(request.start_folder));
  return chosen.toStdString();
}

std::string QtFileChooser(const ChooserRequest& request) {
  return QFileDialog::getOpenFileName(request.owner, Q(request.title), Q(request.start_folder),
                                      Q(request.name_filters))
      .toStdString();
}

Chooser& FolderChooser() {
  static Chooser chooser;
  return chooser;
}

Chooser& FileChooser() {
  static Chooser chooser;
  return chooser;
}

// Asks the installed chooser, else the Qt dialog when an operator can see it; without one
// the dialog is logged and counts as cancelled.
std::string Choose(const Chooser& installed, std::string (*qt_dialog)(const ChooserRequest&),
                   const char* what, const ChooserRequest& request) {
  if (installed) return installed(request);
  if (platform::ui::ShowsDialogs()) return qt_dialog(request);
  platform::ui::WriteMessageLog(
      std::string(what) + " (" + request.title + "): nicht angezeigt -> " + "Abbrechen",
      /*to_stderr=*/true);
  return "";
}

// An empty start folder is passed on as "" rather than resolved.
std::string NativeFolder(const std::string& stored) {
  return stored.empty() ? std::string() : platform::fs::ResolvePath(stored);
}

}  // namespace

void SetFolderChooser(Chooser chooser) { FolderChooser() = std::move(chooser); }
void SetFileChooser(Chooser chooser) { FileChooser() = std::move(chooser); }

std::string OrdnerAuswaehlen(std::string& titel, std::string& startOrdner, QWidget* owner,
                             bool statuszeile, const std::string& root, bool /*neuerStil*/,
                             bool mitDateien) {
  // Clearing the caller's own string carries the empty title back to the caller; without the
  // status line, "$" stays as the title.
  if (titel == "$" && statuszeile) titel.clear();
  ChooserRequest request;
  request.owner = owner;
  request.title = titel;
  request.start_folder = NativeFolder(startOrdner.empty() ? root : startOrdner);
  request.with_files = mitDateien;
  return Choose(FolderChooser(), QtFolderChooser, "Ordnerauswahl", request);
}

std::string DateiOeffnenDialog(QWidget* form, std::string& filter, std::string& titel,
                               std::string& startOrdner) {
  // "*.mdb" becomes "*.mdb|" here and then "*.mdb\0", which QtNameFilters reads as a description
  // with no pattern.
  if (vb::Right(filter, 1) != "|") filter += "|";
  for (char& c : filter) {
    if (c == '|') c = '\0';
  }
  ChooserRequest request;
  request.owner = form;
  request.title = titel;
  request.start_folder = NativeFolder(startOrdner);
  request.name_filters = QtNameFilters(filter);
  return Choose(FileChooser(), QtFileChooser, "Dateiauswahl", request);
}

std::string QtNameFilters(const std::string& windowsFilter) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < windowsFilter.size()) {
    const size_t nul = windowsFilter.find('\0', start);
    const size_t end = nul == std::string::npos ? windowsFilter.size() : nul;
    parts.push_back(windowsFilter.substr(start, end - start));
    start = end + 1;
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();

  std::string filters;
  for (size_t i = 0; i < parts.size(); i += 2) {
    const std::string& description = parts[i];
    std::string pattern = i + 1 < parts.size() ? parts[i + 1] : std::string();
    // A lone description is reused as the pattern if it holds a wildcard: "*.mdb" gives "*.mdb
    // (*.mdb)", while "Texte" gives "Texte (*)".
    if (pattern.empty()) {
      pattern = description.find_first_of("*?") != std::string::npos ? description : "*";
    }
    if (!filters.empty()) filters += ";;";
    // Windows separates several patterns with ";" and Qt with spaces: "*.mdb;*.accdb" becomes
    // "(*.mdb *.accdb)".
    filters += description + " (" + vb::Replace(pattern, ";", " ") + ")";
  }
  return filters;
}

}  // namespace orvo
