#include "orvomaster/foundation/grid_text_file.h"

#include <cmath>
#include <exception>
#include <string_view>

#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/grid_steps.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_ops.h"
#include "platform/text/vb_file.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace text = platform::text;
namespace ui = platform::ui;
namespace vb = platform::vb;

// The characters that give the grid text its structure.
constexpr std::string_view kStructureCharacters = ";|\t\r\n";

// Raises when a cell holds a character of the format's structure: it would end the cell block
// early, start a row-colour list or move the following cells. The message names the cell, not
// its text (the settings grid holds passwords).
void RefuseUnstorableCells(const ui::FlexGrid& grid) {
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    for (int32_t c = 0; c < grid.Cols(); ++c) {
      if (grid.TextMatrix(r, c).find_first_of(kStructureCharacters) == std::string::npos) {
        continue;
      }
      vb::Raise(vb::kErrInvalidCall, "Zeile " + std::to_string(r) + ", Spalte " +
                                         std::to_string(c) +
                                         " enthält ein Trennzeichen der Gitterdatei "
                                         "(; | Tabulator oder Zeilenumbruch) und kann nicht "
                                         "gespeichert werden");
    }
  }
}

// The leading decimal number of a field (0 when it has none), rounded half to even.
double WholeNumber(std::string_view field) { return std::nearbyint(vb::Val(field)); }

int32_t LongFromField(std::string_view field) {
  const double value = WholeNumber(field);
  if (!(value >= INT32_MIN && value <= INT32_MAX)) vb::Raise(vb::kErrOverflow);
  return static_cast<int32_t>(value);
}

int16_t IntegerFromField(std::string_view field) {
  const double value = WholeNumber(field);
  if (!(value >= INT16_MIN && value <= INT16_MAX)) vb::Raise(vb::kErrOverflow);
  return static_cast<int16_t>(value);
}

// Field k of the grid text (";"-fields from 0); "" past the 16-bit field numbers.
std::string Field(const std::string& grid_text, int32_t k) {
  if (k < 0 || k > INT16_MAX) return std::string();
  return TextFieldGet(grid_text, static_cast<int16_t>(k), ";");
}

}  // namespace

std::string FlexGridAlsText(ui::FlexGrid& grid, bool zeilenFarben) {
  RefuseUnstorableCells(grid);
  std::string out = std::to_string(grid.Cols()) + ";" + std::to_string(grid.Rows()) + ";" +
                    std::to_string(grid.FixedCols()) + ";" + std::to_string(grid.FixedRows()) + ";";
  out += FlexGridBereichAlsText(grid, "", 0, 0, 0) + ";";
  grid.SetRow(0);
  for (int32_t c = 0; c < grid.Cols(); ++c) {
    grid.SetCol(c);
    out += std::to_string(grid.CellBackColor()) + ";";
  }
  for (int32_t c = 0; c < grid.Cols(); ++c) out += std::to_string(grid.ColAlignment(c)) + ";";
  if (zeilenFarben) {
    out += "|";
    for (int32_t r = 0; r < grid.Rows(); ++r) {
      grid.SetRow(r);
      grid.SetCol(0);
      out += std::to_string(grid.CellBackColor()) + ";";
    }
    out += "|";
  }
  return out;
}

std::string FlexGridBereichAlsText(ui::FlexGrid& grid, const std::string& trenner,
                                   int32_t startSpalte, int32_t startZeile, int32_t endZeile) {
  std::string block;
  SkipOnError([&] { grid.SetRow(startZeile); });
  SkipOnError([&] { grid.SetCol(startSpalte); });
  SkipOnError([&] { grid.SetRowSel(endZeile == 0 ? grid.Rows() - 1 : endZeile); });
  SkipOnError([&] { grid.SetColSel(grid.Cols() - 1); });
  SkipOnError([&] { block = grid.Clip(); });
  if (!trenner.empty()) {
    ReplaceText(block, "\t", trenner, static_cast<int32_t>(block.size()) + 1);
  }
  SkipOnError([&] { grid.SetRow(0); });
  SkipOnError([&] { grid.SetCol(0); });
  SkipOnError([&] { grid.SetRowSel(0); });
  SkipOnError([&] { grid.SetColSel(0); });
  return block;
}

bool FlexGridInDatei(ui::FlexGrid& grid, const std::string& path) {
  int file = 0;
  try {
    // The text is complete before the file is opened, so a refused grid leaves the old file.
    const std::string line = ";" + FlexGridAlsText(grid, false);
    file = text::FreeFile();
    text::Open(path, text::OpenMode::kOutput, file);
    text::Print(file, line);
    text::Close(file);
    return true;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    if (file != 0) text::Close(file);
    return false;
  }
}

void FlexGridAusDatei(ui::FlexGrid& grid, const std::string& path) {
  const int file = text::FreeFile();
  std::string content;
  try {
    text::Open(path, text::OpenMode::kInput, file);
    content = text::Input(text::Lof(file), file);
    text::Close(file);
  } catch (...) {
    text::Close(file);
    throw;
  }
  grid.SetRows(0);
  FlexGridAusText(grid, content);
}

void FlexGridAusText(ui::FlexGrid& grid, const std::string& text) {
  // The file's text starts with an empty field 0; FlexGridAlsText's does not.
  int32_t o = (!text.empty() && text[0] == ';') ? 0 : -1;
  if (MandantNr == "1100" || MandantNr == "1400") o = 0;

  SkipOnError([&] { grid.SetCols(LongFromField(Field(text, o + 1))); });
  SkipOnError([&] { grid.SetRows(LongFromField(Field(text, o + 2))); });
  SkipOnError([&] { grid.SetFixedCols(LongFromField(Field(text, o + 3))); });
  SkipOnError([&] { grid.SetFixedRows(LongFromField(Field(text, o + 4))); });

  // The cell block goes into the whole grid at once.
  SkipOnError([&] { grid.SetRow(0); });
  SkipOnError([&] { grid.SetCol(0); });
  SkipOnError([&] { grid.SetRowSel(grid.Rows() - 1); });
  SkipOnError([&] { grid.SetColSel(grid.Cols() - 1); });
  SkipOnError([&] { grid.SetClip(Field(text, o + 5)); });

  // Colours of the cells of row 0 (the current row since the selection above).
  const int32_t cols = grid.Cols();
  for (int32_t c = 0; c < cols; ++c) {
    SkipOnError([&] { grid.SetCol(c); });
    SkipOnError([&] { grid.SetCellBackColor(LongFromField(Field(text, o + 6 + c))); });
  }
  // Alignments; an empty field keeps the column's own.
  for (int32_t c = 0; c < cols; ++c) {
    SkipOnError([&] {
      const std::string field = Field(text, o + 6 + cols + c);
      if (!field.empty()) grid.SetColAlignment(c, IntegerFromField(field));
    });
  }
  // The row-colour list between the first "|" and the second (or the end).
  const std::string row_colours = TextFieldGet(text, 1, "|");
  const int16_t entries = TextFieldGetAnz(row_colours, ";");
  for (int16_t r = 0; r < entries; ++r) {
    SkipOnError([&] { grid.SetRow(r); });
    SkipOnError([&] { grid.SetCol(0); });
    SkipOnError([&] { grid.SetCellBackColor(LongFromField(TextFieldGet(row_colours, r, ";"))); });
  }
}

}  // namespace orvo
