#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/variant.h"

// The small file and link operations around a readout: the list of a memory file's day
// files, the progress-file path, appending a line to a file and the modem hang-up.
namespace orvo {

// Lists in `grid` the day files of memory file `kennung` ("HS" and two digits, or "0") in the
// collector's folder `ordner` + iername + "\": names iername + "_" + kennung + "*.txt"
// ("MBus_Zähler_*.csv" for "HS77", "Analogeingänge_*.csv" for "HS33"), letters without
// regard to case, sorted by name, leaving out every name that holds "800". The grid gets 2
// rows and one row per name after the first (its empty first data row goes when a name was
// found). The grid's row count; -2 after an error (text in LetzterFehler).
int32_t ADO_RohdatenDateienListe(platform::ui::FlexGrid& grid, const TolvTyp& record,
                                 const std::string& ordner, const std::string& kennung);

// The progress file of a collector: basis + name + "\" + name + ".cfg" (basis ends in "\").
std::string ADO_CfgDateiName(const std::string& basis, const std::string& name);

// Appends `text` and a line end to the file (created when missing): 0; -1 with
// LetzterFehler "Fehler beim speichern : " + path + " Error=" + the error's text.
int32_t ADO_TextAnDateiAnhaengen(const std::string& pfad, const std::string& text);

// Hangs the modem up (ModemAuflegen with 2 tries) and returns its result; Empty with the
// error's text in LetzterFehler after an error.
platform::vb::Variant ADO_ModemAuflegen(platform::serial::SerialPort& port, StatusLabel& label);

}  // namespace orvo
