#pragma once

// Connects the counter-file buttons' way to the readings entry (counterfiles'
// ReadingsEntry) with the routines of this library. ConnectProgram calls it.
namespace orvo {

void ConnectReadingsEntry();

}  // namespace orvo
