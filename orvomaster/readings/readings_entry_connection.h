#pragma once

// Connects the counter-file buttons' way to the readings entry (counterfiles'
// ReadingsEntry) with the routines of this library. The program's start calls it once.
namespace orvo {

void ConnectReadingsEntry();

}  // namespace orvo
