/*
 * Lists a collector's day files in a grid, builds a progress-file path, appends a line to a text
 * file and hangs up the modem. Each function catches its own error, stores the text in
 * LetzterFehler and returns an error value instead of throwing.
 */
#include "orvomaster/acquisition/raw_record_files.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "orvomaster/devices/modem.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/file_system.h"
#include "platform/text/vb_file.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

// The name pattern of the day files of memory file `kennung`.
std::string DayFilePattern(const std::string& iername, const std::string& kennung) {
  // Two memory files keep their day files under fixed names of their own; every other one is named
  // after the collector and the memory file.
  if (kennung == "HS77") return "MBus_Zähler_*.csv";
  if (kennung == "HS33") return "Analogeingänge_*.csv";
  return iername + "_" + kennung + "*.txt";
}

}  // namespace

int32_t ADO_RohdatenDateienListe(platform::ui::FlexGrid& grid, const TolvTyp& record,
                                 const std::string& ordner, const std::string& kennung) {
  try {
    std::string folder = ordner + record.iername + "\\";
    std::vector<std::string> names;
    // Dir with a pattern starts the search and Dir with none gives the next match; an empty name
    // ends it.
    for (std::string name = platform::fs::Dir(folder + DayFilePattern(record.iername, kennung));
         !name.empty(); name = platform::fs::Dir()) {
      if (name == "." || name == ".." || name.find("800") != std::string::npos) continue;
      names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return platform::vb::StrComp(a, b, platform::vb::vbTextCompare) < 0;
    });
    grid.Clear();
    grid.SetRows(2);
    for (const std::string& name : names) grid.AddItem(name);
    // AddItem appends after the two rows SetRows left, so when names were found the empty row 1
    // goes: two names give 4 rows, then 3.
    if (grid.Rows() > 2) grid.RemoveItem(1);
    return grid.Rows();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -2;
  }
}

std::string ADO_CfgDateiName(const std::string& basis, const std::string& name) {
  return basis + name + "\\" + name + ".cfg";
}

int32_t ADO_TextAnDateiAnhaengen(const std::string& pfad, const std::string& text) {
  // Stays 0 until FreeFile answers, so the handler closes nothing when no number was taken.
  int file = 0;
  try {
    file = platform::text::FreeFile();
    platform::text::Open(pfad, platform::text::OpenMode::kAppend, file);
    platform::text::Print(file, text);
    platform::text::Close(file);
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = "Fehler beim speichern : " + pfad + " Error=" + error.what();
    if (file != 0) platform::text::Close(file);
    return -1;
  }
}

platform::vb::Variant ADO_ModemAuflegen(platform::serial::SerialPort& port, StatusLabel& label) {
  try {
    return platform::vb::Variant(ModemAuflegen(port, label, 2));
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return platform::vb::Variant();
  }
}

}  // namespace orvo
