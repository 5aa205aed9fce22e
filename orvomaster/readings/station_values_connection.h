#pragma once

// Gives the readings entry its way to a central station's current values: the G9 read over
// the program's link controls (Winsock1 and Comm1 of the link host). ConnectProgram calls it.
namespace orvo {

void ConnectStationValuesReader();

}  // namespace orvo
