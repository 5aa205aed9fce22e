#pragma once

#include <string>

class QWidget;

namespace platform::ui::testing {

// Renders `widget` offscreen and saves it as "<name>.png" in the folder named by the setting
// ORVO_SNAPSHOT_DIR, else in "snapshots" beside the test program (tests may change their
// working folder), so that a developer can look at a form as its user will. Returns the
// file's path; an empty text when it could not be written.
std::string SaveSnapshot(QWidget& widget, const std::string& name);

}  // namespace platform::ui::testing
