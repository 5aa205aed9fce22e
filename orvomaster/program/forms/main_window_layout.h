#pragma once

// The places of the main window's frames that more than one of its files sets, in twips.
// The frame "Daten holen" (Frame13) holds the run switches, the fetch buttons and the read
// schedule; the lower panels (log, single collector, raw data, meter list, import) start below
// it, and the window is as much taller as they lie lower, so they keep their whole height.
namespace orvo::fensterlage {

inline constexpr int kFrame13Oben = 2760;
inline constexpr int kFrame13Hoehe = 3000;
inline constexpr int kUntenOben = kFrame13Oben + kFrame13Hoehe + 60;  // top of the lower panels
inline constexpr int kUntenHoehe = 4695;                              // log, import, collector
// The raw-data panel as designed; the window fits it to end at its bottom edge (Form_Resize).
inline constexpr int kRohdatenHoehe = 8000;
inline constexpr int kFensterBreite = 16260;
inline constexpr int kFensterHoehe = 9960 + kUntenOben - 4440;

}  // namespace orvo::fensterlage
