#include "orvomaster/database/data_arrays.h"

#include <cerrno>
#include <cstdint>
#include <exception>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_builder.h"
#include "platform/fs/file_errors.h"
#include "platform/fs/path_map.h"
#include "platform/text/replacement_file.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// The collected text goes to the file after row 0 and after every row whose number is a
// multiple of this, so a large array never sits in memory as one text.
constexpr size_t kRowsPerChunk = 20000;

// Patterns 0 to count - 1 of a format list; all empty for an empty list.
std::vector<std::string> Patterns(const std::string& formate, size_t count) {
  std::vector<std::string> patterns(count);
  if (formate.empty()) return patterns;
  for (size_t i = 0; i < count; ++i) {
    patterns[i] = TextFieldGet(formate, static_cast<int16_t>(i), ";");
  }
  return patterns;
}

// The value of column c in row r; an array whose columns are shorter than column 0 is out of
// range, as a VB array could not be.
template <typename T>
const T& Cell(const std::vector<std::vector<T>>& daten, size_t c, size_t r) {
  if (r >= daten[c].size()) vb::Raise(vb::kErrSubscript);
  return daten[c][r];
}

}  // namespace

void DatenArrayInFile(const std::string& path, const DatenArray& daten, const std::string& formate,
                      const std::string& trenn, bool anhaengen) {
  if (path.empty()) return;
  try {
    if (daten.empty()) vb::Raise(vb::kErrSubscript);
    const std::vector<std::string> fmt = Patterns(formate, daten.size());
    platform::text::ReplacementFile file;
    const std::string native = platform::fs::ResolvePath(path);
    if (!file.Open(native, anhaengen)) platform::fs::RaiseFileError(errno, native);
    concat lines;
    const size_t rows = daten[0].size();
    for (size_t r = 0; r < rows; ++r) {
      lines.Concat(vb::Format(Cell(daten, 0, r), fmt[0]));
      for (size_t c = 1; c < daten.size(); ++c) {
        lines.Concat(trenn);
        lines.Concat(vb::Format(Cell(daten, c, r), fmt[c]));
      }
      lines.Concat("\r\n");
      if (r % kRowsPerChunk == 0) {
        if (!file.Write(lines.Value())) platform::fs::RaiseFileError(errno, native);
        lines.Clear();
      }
    }
    if (!file.Write(lines.Value()) || !file.Commit()) platform::fs::RaiseFileError(errno, native);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreiben("FehlerDatenArrayInFile " + path + "  " + LetzterFehler);
  }
}

void DatenArrayInFlexGrid(ui::FlexGrid& grid, const ZahlenArray& daten, const std::string& formate,
                          bool anhaengen) {
  grid.setVisible(false);
  if (!anhaengen) {
    grid.AddItem("", 1);
    grid.AddItem("", 1);
    grid.SetRows(2);
  }
  const int32_t columns = static_cast<int32_t>(daten.size());
  grid.SetCols(columns + 1);
  std::vector<std::string> fmt = Patterns(formate, daten.size());
  if (formate.empty()) fmt.assign(daten.size(), "0.00");

  const size_t rows = daten.empty() ? 0 : daten[0].size();
  for (size_t r = 0; r < rows; ++r) {
    grid.AddItem("");
    const int32_t row = grid.Rows() - 1;
    grid.SetTextMatrix(row, 0, std::to_string(r));
    for (int32_t c = 0; c < columns; ++c) {
      grid.SetTextMatrix(row, c + 1, vb::Format(Cell(daten, c, r), fmt[c]));
    }
  }
  if (!anhaengen && grid.Rows() > 2) grid.RemoveItem(1);
  grid.setVisible(true);
}

}  // namespace orvo
