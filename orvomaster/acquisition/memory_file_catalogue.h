#pragma once

#include "orvomaster/devices/tolv_typ.h"

// The memory files a collector has, by its station type.
namespace orvo {

// Fills HS_AnzDateien and HS_Datei of `record`: from table HS_Dateien when it holds rows for
// the collector; otherwise from the built-in list chosen by node address, device type text
// and input count, which is then saved to the table so that an operator can adjust it there.
// Node "7501" is never saved. When the table cannot be read at all, the built-in list serves
// this run without being saved, since saving deletes the collector's rows first.
void Quelm_HS_DateienFestlegen(TolvTyp& record);

}  // namespace orvo
