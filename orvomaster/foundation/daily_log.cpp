#include "orvomaster/foundation/daily_log.h"

#include <exception>
#include <utility>

#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/file_system.h"
#include "platform/text/vb_file.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace text = platform::text;
namespace vb = platform::vb;

// Appends one line and CR LF through a free file number, closing it again in any case.
// Raises the VB error of the step that failed.
void AppendLine(std::string_view path, std::string_view line) {
  const int f = FreieDateiNr();
  try {
    text::Open(path, text::OpenMode::kAppend, f);
    text::Print(f, line);
    text::Close(f);
  } catch (...) {
    text::Close(f);
    throw;
  }
}

std::function<bool(std::string_view)>& TableWriter() {
  static std::function<bool(std::string_view)> writer;
  return writer;
}

// Set while the table writer runs, so that a line it logs itself goes to the file.
bool writing_table = false;

// True when the line went to the log table of the Mandant "1450".
bool WrittenToTable(std::string_view text) {
  if (MandantNr != "1450" || !TableWriter() || writing_table) return false;
  writing_table = true;
  bool written = false;
  try {
    written = TableWriter()(text);
  } catch (const std::exception&) {
  }
  writing_table = false;
  return written;
}

// The text as one line of the log: every control character but TAB becomes a blank, so
// that a CR or LF inside a text (a command-line argument, a device answer, a message with
// line breaks) can neither break the line nor forge one of its own.
std::string OneLogLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) c = ' ';
  }
  return line;
}

}  // namespace

void SetLogTabellenSchreiber(std::function<bool(std::string_view text)> writer) {
  TableWriter() = std::move(writer);
}

void LogSchreiben(std::string_view entry, std::string_view suffix, bool mitDatum,
                  std::string_view fmt) {
  const std::string text = OneLogLine(entry);
  // The Mandant "1450" logs into the table OrvoLOG of its base database; a line that cannot
  // go there (no connection yet, a failed insert) goes to the daily file, so none is lost.
  if (WrittenToTable(text)) return;
  vb::VbDate now;
  std::string stamp;
  try {
    now = vb::Now();
    if (mitDatum) stamp = vb::Format(now, fmt);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return;
  }
  const std::string name_end = suffix.empty() ? std::string("ed.log") : std::string(suffix);

  // From here on a failing step is skipped: the log never reports.
  const std::string folder = DBPath + "LOG" + MandantSuffix;
  try {
    // A folder path without "\" never matches a file, so this asks for the folder every
    // time; creating a folder that is already there fails harmlessly.
    if (!IfExistPath(folder)) platform::fs::MkDir(folder);
  } catch (const std::exception&) {
    // Already there, or the database folder is missing and the line below is lost.
  }
  try {
    AppendLine(folder + "\\" + stamp + name_end, vb::Format(now, "dd.mm.yy ttttt ") + "\t" + text);
  } catch (const std::exception&) {
    // A full disk or a locked file loses the line.
  }
}

void LogSchreibenAdmin(std::string_view text, std::string_view suffix, bool mitDatum) {
  if (LogSchalter[0] != 0) LogSchreiben(text, suffix, mitDatum, "yymmdd");
}

void TextAnDateiAnhaengen(std::string_view path, std::string_view text) {
  try {
    AppendLine(path, text);
  } catch (const std::exception& e) {
    LetzterFehler = "Fehler beim speichern : " + std::string(path) + " Error=" + e.what();
  }
}

int16_t TextInDateiSchreiben(std::string_view path, std::string_view text, bool neu) {
  if (neu) {
    try {
      platform::fs::Kill(path);
    } catch (const std::exception&) {
      // A file that is not there is as good as deleted.
    }
  }
  int16_t result = -1;
  int f = 0;
  try {
    f = FreieDateiNr();
    result = -2;
    text::Open(path, text::OpenMode::kAppend, f);
    result = -3;
    if (!text.empty()) text::Print(f, text);
    text::Close(f);
    return 0;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    if (f != 0) text::Close(f);
    return result;
  }
}

}  // namespace orvo
