#pragma once

#include <string>

#include "platform/ui/flex_grid_model.h"

namespace platform::ui {
class FlexGrid;
}

// Lines of the main window's log grid (Grid1): the current date and time, a tab that
// separates the grid's two cells, and the message.
namespace orvo {

// Inserts the line at row 1, so the newest stands on top.
void ScreenLogZeile(platform::ui::FlexGridModel& grid, const std::string& text);

// Appends the line at the grid's end (error lines of the portal import).
void ScreenLogZeileAnhaengen(platform::ui::FlexGridModel& grid, const std::string& text);

// Moves the lines a routine wrote into `log` (newest on top) onto the window's log grid
// `grid` in the same order, above the lines it holds; nothing when `grid` is null.
void ScreenLogZeigen(const platform::ui::FlexGridModel& log, platform::ui::FlexGrid* grid);

}  // namespace orvo
