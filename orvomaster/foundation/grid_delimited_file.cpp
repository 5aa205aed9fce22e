#include "orvomaster/foundation/grid_delimited_file.h"

#include <exception>

#include "orvomaster/foundation/state.h"
#include "platform/text/vb_file.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace text = platform::text;
namespace ui = platform::ui;
namespace vb = platform::vb;

// Field i (from 1) of a split line; a missing one is a subscript error, as the array read was.
const std::string& FieldAt(const std::vector<std::string>& fields, int32_t i) {
  if (i < 1 || i >= static_cast<int32_t>(fields.size())) vb::Raise(vb::kErrSubscript);
  return fields[i];
}

int32_t FieldCount(const std::vector<std::string>& fields) {
  return static_cast<int32_t>(fields.size()) - 1;
}

// Loads the split lines of a delimited file into the grid, as FlexGridAusTextDatei says.
class DelimitedLoader {
 public:
  DelimitedLoader(ui::FlexGrid& grid, bool captions, int16_t column_count)
      : grid_(grid), captions_(captions), column_count_(column_count) {}

  // Takes one line that ends with the separator; returns the lines taken so far.
  int32_t Take(const std::vector<std::string>& fields) {
    ++lines_;
    grid_.SetRows(grid_.Rows() + 1);
    if (lines_ == 1) {
      k_ = column_count_ >= 1 ? column_count_ : FieldCount(fields);
      grid_.SetCols(k_);
      grid_.SetRow(0);
      if (captions_) {
        for (int32_t i = 1; i <= k_; ++i) grid_.SetTextMatrix(0, i - 1, FieldAt(fields, i));
        return lines_;
      }
      for (int32_t c = 0; c < k_; ++c) grid_.SetTextMatrix(0, c, "Feld " + std::to_string(c + 1));
      grid_.SetRows(grid_.Rows() + 1);
    }
    grid_.SetRow(grid_.Rows() - 1);
    const int32_t count = FieldCount(fields);
    for (int32_t i = 1; i <= count; ++i) {
      // A line with more fields than the first widens the grid; it never narrows.
      if (i > k_ && count > grid_.Cols()) grid_.SetCols(count);
      grid_.SetCol(i - 1);
      grid_.SetText(fields[i]);
    }
    return lines_;
  }

 private:
  ui::FlexGrid& grid_;
  bool captions_;
  int16_t column_count_;
  int32_t lines_ = 0;
  int32_t k_ = 0;  // the column count the first line set
};

}  // namespace

void FlexGridAusTextDatei(ui::FlexGrid& grid, const std::string& path, bool ersteZeileUeberschrift,
                          const std::string& trenner, int16_t spaltenAnzahl, int16_t zeilenLimit) {
  LetzterFehler.clear();
  int file = 0;
  try {
    grid.SetRows(0);
    grid.SetCols(0);
    file = text::FreeFile();
    text::Open(path, text::OpenMode::kInput, file);
    DelimitedLoader loader(grid, ersteZeileUeberschrift, spaltenAnzahl);
    while (!text::Eof(file)) {
      ui::DoEvents();
      std::string line = text::LineInput(file);
      if (trenner.empty()) {
        // Each line is one row, its cells split at TABs by the grid.
        if (grid.Cols() == 0) grid.SetCols(1);
        grid.AddItem(line);
        continue;
      }
      if (vb::Trim(line).empty()) continue;
      if (!line.ends_with(trenner)) line += trenner;
      const int32_t taken = loader.Take(ZeileZerlegen(line, trenner));
      if (zeilenLimit > 0 && taken >= zeilenLimit) break;
    }
    text::Close(file);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    if (file != 0) text::Close(file);
  }
}

std::vector<std::string> ZeileZerlegen(const std::string& zeile, const std::string& trenner) {
  std::vector<std::string> fields{std::string()};
  if (trenner.empty()) {
    fields.push_back(zeile);
    return fields;
  }
  const size_t end = zeile.size();
  size_t pos = 0;
  while (true) {
    ui::DoEvents();
    std::string field;
    size_t i = pos;
    if (i < end && zeile[i] == '"') {
      // A quoted field runs to the quote that is not doubled; "" inside stands for one quote.
      for (++i; i < end; ++i) {
        if (zeile[i] != '"') {
          field += zeile[i];
        } else if (i + 1 < end && zeile[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    }
    // The unquoted field, or what stands between a closing quote and the separator.
    const size_t next = zeile.find(trenner, i);
    field += zeile.substr(i, next == std::string::npos ? std::string::npos : next - i);
    fields.push_back(std::move(field));
    if (next == std::string::npos) break;
    pos = next + trenner.size();
    if (pos >= end) break;  // a separator at the end starts no further field
  }
  return fields;
}

int32_t VorkommenZaehlen(const std::string& text, const std::string& suchText) {
  if (suchText.empty()) return 0;
  int32_t count = 0;
  for (size_t at = text.find(suchText); at != std::string::npos; at = text.find(suchText, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace orvo
