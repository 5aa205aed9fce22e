#include "orvomaster/foundation/grid_export.h"

#include <exception>

#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_ops.h"
#include "platform/text/vb_file.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace text = platform::text;
namespace ui = platform::ui;
namespace vb = platform::vb;

// The most replacements made in one text, as everywhere in the program.
constexpr int32_t kMaxReplacements = 1000;
// The column format that splits a date-time cell into a date and a time field.
constexpr char kDateAndTime[] = "dd.mm.yyyyxhh:nn";

// A field as the file holds it: in double quotes, its quotes doubled, when it holds the
// separator or begins with a quote (which a reader would take for an opening quote).
std::string DelimitedField(const std::string& value, const std::string& trenner) {
  const bool quote =
      value.find(trenner) != std::string::npos || (!value.empty() && value.front() == '"');
  if (!quote) return value;
  std::string quoted = "\"";
  for (char ch : value) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  return quoted + "\"";
}

// What one cell adds to the line, its separator included.
std::string CellContribution(const std::string& cell, const std::string& format,
                             const std::string& trenner) {
  if (format == kDateAndTime) {
    return vb::Format(cell, "dd.mm.yyyy") + ";" + vb::Format(cell, "hh:nn") + trenner;
  }
  if (format.empty()) return DelimitedField(cell, trenner) + trenner;
  if (cell.empty()) return format + trenner;
  return DelimitedField(vb::Format(cell, format), trenner) + trenner;
}

// With the line-break option a row stays one line of the file.
void FlattenLine(std::string& line, const std::string& trenner) {
  if (trenner != "\t") ReplaceText(line, "\t", " ", kMaxReplacements);
  ReplaceText(line, "\r\n", " ", kMaxReplacements);
  ReplaceText(line, "\r", " ", kMaxReplacements);
  ReplaceText(line, "\n", " ", kMaxReplacements);
}

}  // namespace

void FlexGridInTextDatei(ui::FlexGrid& grid, const std::string& path, std::string& trenner,
                         const std::string& spaltenFormate, bool alleSpalten, int32_t startZeile,
                         bool anhaengen, int32_t markSpalte, std::string& status,
                         bool zeilenumbruch) {
  const std::string prefix =
      status.empty() ? std::string()
                     : "Anzahl Zeilen : " + std::to_string(grid.Rows() - 1) + " Schreibe Zeile : ";
  LetzterFehler.clear();
  if (trenner.empty()) trenner = "\t";
  const int32_t min_width = alleSpalten ? -1 : 1;

  int file = 0;
  try {
    file = text::FreeFile();
    text::Open(path, anhaengen ? text::OpenMode::kAppend : text::OpenMode::kOutput, file);
    for (int32_t r = startZeile; r < grid.Rows(); ++r) {
      grid.SetRow(r);
      status = prefix + std::to_string(r);
      if (markSpalte >= 0) {
        // Only rows marked with "*" in column 0 go out (the header row always); the mark is
        // taken off in the grid as well.
        if (!grid.TextMatrix(r, 0).starts_with("*")) {
          if (r != 0) continue;
        } else {
          std::string cleaned = grid.TextMatrix(r, markSpalte);
          ReplaceText(cleaned, "*", "", kMaxReplacements);
          grid.SetTextMatrix(r, markSpalte, cleaned);
        }
      }
      std::string line;
      for (int32_t c = 0; c < grid.Cols(); ++c) {
        ui::DoEvents();
        grid.SetCol(c);
        if (grid.ColWidth(c) < min_width) continue;
        line += CellContribution(
            grid.Text(), TextFieldGet(spaltenFormate, static_cast<int16_t>(c), ";"), trenner);
      }
      if (zeilenumbruch) FlattenLine(line, trenner);
      text::Print(file, line);
    }
    text::Close(file);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    ui::MsgBox("Fehler beim speichern der Datei " + path + " : " + LetzterFehler + "\r" +
                   "Bitte versuchen Sie es erneut",
               ui::vbOKOnly);
    if (file != 0) text::Close(file);
  }
}

}  // namespace orvo
