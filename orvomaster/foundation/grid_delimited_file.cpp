#include "orvomaster/foundation/grid_delimited_file.h"

#include <algorithm>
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

// The yields of a load: the event loop is served every few milliseconds, not on every line
// and field, since a pass of it costs more than splitting a line.
ui::EventPacer& LoadEvents() {
  static ui::EventPacer pacer;
  return pacer;
}

// Field i (from 1) of a split line; a missing one is a subscript error, as the array read was.
const std::string& FieldAt(const std::vector<std::string>& fields, int32_t i) {
  if (i < 1 || i >= static_cast<int32_t>(fields.size())) vb::Raise(vb::kErrSubscript);
  return fields[i];
}

int32_t FieldCount(const std::vector<std::string>& fields) {
  return static_cast<int32_t>(fields.size()) - 1;
}

// Loads the split lines of a delimited file into the grid, as FlexGridAusTextDatei says. The
// grid doubles its rows as it needs more and is cut to the rows loaded by Finish, since each change
// of the row count lays the grid out anew; the cells are written directly, and the current cell
// ends, as before, on the last cell written.
class DelimitedLoader {
 public:
  DelimitedLoader(ui::FlexGrid& grid, bool captions, int16_t column_count)
      : grid_(grid), captions_(captions), column_count_(column_count) {}

  // Takes one line that ends with the separator; returns the lines taken so far.
  int32_t Take(const std::vector<std::string>& fields) {
    ++lines_;
    Grow(rows_ + 1);
    ++rows_;
    if (lines_ == 1) {
      k_ = column_count_ >= 1 ? column_count_ : FieldCount(fields);
      grid_.SetCols(k_);
      grid_.SetRow(0);
      if (captions_) {
        for (int32_t i = 1; i <= k_; ++i) grid_.SetTextMatrix(0, i - 1, FieldAt(fields, i));
        return lines_;
      }
      for (int32_t c = 0; c < k_; ++c) grid_.SetTextMatrix(0, c, "Feld " + std::to_string(c + 1));
      Grow(rows_ + 1);
      ++rows_;
    }
    const int32_t row = rows_ - 1;
    const int32_t count = FieldCount(fields);
    for (int32_t i = 1; i <= count; ++i) {
      // A line with more fields than the first widens the grid; it never narrows.
      if (i > k_ && count > grid_.Cols()) grid_.SetCols(count);
      grid_.SetTextMatrix(row, i - 1, fields[i]);
    }
    if (count >= 1) {
      last_row_ = row;
      last_col_ = count - 1;
    }
    return lines_;
  }

  // Cuts the grid to the rows loaded and makes the last cell written the current one.
  void Finish() {
    if (grid_.Rows() != rows_) grid_.SetRows(rows_);
    if (last_row_ >= 0 && last_row_ < grid_.Rows()) {
      grid_.SetRow(last_row_);
      grid_.SetCol(last_col_);
    }
  }

 private:
  // Makes room for `rows` rows, doubling the rows held.
  void Grow(int32_t rows) {
    if (rows <= grid_.Rows()) return;
    grid_.SetRows(std::max(rows, 2 * grid_.Rows()));
  }
  ui::FlexGrid& grid_;
  bool captions_;
  int16_t column_count_;
  int32_t lines_ = 0;
  int32_t rows_ = 0;  // rows loaded, the caption row included
  int32_t k_ = 0;     // the column count the first line set
  int32_t last_row_ = -1;
  int32_t last_col_ = 0;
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
    // The grid is drawn once, when the load is done, not after every cell.
    const bool redraw = grid.Redraw();
    grid.SetRedraw(false);
    try {
      while (!text::Eof(file)) {
        LoadEvents().DoEvents();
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
    } catch (const std::exception&) {
      if (!trenner.empty()) loader.Finish();
      grid.SetRedraw(redraw);
      throw;
    }
    if (!trenner.empty()) loader.Finish();
    grid.SetRedraw(redraw);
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
    LoadEvents().DoEvents();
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
