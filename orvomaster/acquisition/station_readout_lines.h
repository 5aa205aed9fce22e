#pragma once

#include <string>
#include <vector>

#include "platform/ui/flex_grid.h"

// Where a readout reports its steps: the message grid of the window, or a plain list where no
// window exists. Each line comes with the present date and time and a tab in front.
namespace orvo {

// A sink of readout lines: most go in as the first line below the header, a few closing ones
// are appended at the end.
class ReadoutLines {
 public:
  virtual ~ReadoutLines() = default;
  virtual void Insert(const std::string& line) = 0;
  virtual void Append(const std::string& line) = 0;
};

// The lines put into a FlexGrid with a header row: Insert as row 1, Append as the last row.
class GridReadoutLines : public ReadoutLines {
 public:
  explicit GridReadoutLines(platform::ui::FlexGrid& grid) : grid_(grid) {}
  void Insert(const std::string& line) override;
  void Append(const std::string& line) override;

 private:
  platform::ui::FlexGrid& grid_;
};

// The lines kept in a list in grid order (first line first), for headless runs and tests.
class PlainReadoutLines : public ReadoutLines {
 public:
  void Insert(const std::string& line) override { lines.insert(lines.begin(), line); }
  void Append(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

// The present date and time as the readouts lead their lines with, and a tab.
std::string ReadoutLineStart();

}  // namespace orvo
