#include "orvomaster/foundation/daily_log.h"

#include <sys/stat.h>

#include <exception>

#include "orvomaster/foundation/state.h"
#include "platform/fs/file_system.h"
#include "platform/fs/path_map.h"
#include "platform/text/vb_file.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace text = platform::text;
namespace vb = platform::vb;

// The file behind a stored path exists (as a file or a folder).
bool PathExists(std::string_view stored) {
  struct stat st;
  return ::stat(platform::fs::ResolvePath(stored).c_str(), &st) == 0;
}

// Appends one line and CR LF through a free file number, closing it again in any case.
// Raises the VB error of the step that failed.
void AppendLine(std::string_view path, std::string_view line) {
  const int f = text::FreeFile();
  try {
    text::Open(path, text::OpenMode::kAppend, f);
    text::Print(f, line);
    text::Close(f);
  } catch (...) {
    text::Close(f);
    throw;
  }
}

}  // namespace

void LogSchreiben(std::string_view text, std::string_view suffix, bool mitDatum,
                  std::string_view fmt) {
  // The Mandant "1450" logs into the table OrvoLOG of its base database; until that
  // connection exists its lines go to the daily file like everyone's, so none is lost.
  const vb::VbDate now = vb::Now();
  const std::string stamp = mitDatum ? vb::Format(now, fmt) : std::string();
  const std::string name_end = suffix.empty() ? std::string("ed.log") : std::string(suffix);

  const std::string folder = DBPath + "LOG" + MandantSuffix;
  try {
    if (!PathExists(folder)) platform::fs::MkDir(folder);
  } catch (const std::exception&) {
    // A missing database folder loses the line below; the log never reports.
  }
  try {
    AppendLine(folder + "\\" + stamp + name_end,
               vb::Format(now, "dd.mm.yy ttttt ") + "\t" + std::string(text));
  } catch (const std::exception&) {
    // Logging never fails to its caller.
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
    f = text::FreeFile();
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
