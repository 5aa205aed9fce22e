/*
 * Builds the captions from the version constants and the program's globals. Each function reads
 * the globals when it is called, so a caption must be built again after the connection file or the
 * raw-data settings change.
 */
#include "orvomaster/program/forms/window_texts.h"

#include "orvomaster/database/state.h"
#include "orvomaster/database/table_log.h"
#include "orvomaster/foundation/state.h"

namespace orvo {

std::string ProgrammVersion() {
  return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
         std::to_string(kProgrammRevision);
}

std::string HauptfensterTitel() {
  // Index 1 is used only when the connection file gave at least two lines; otherwise the basis
  // part is empty and the title ends in two spaces.
  const std::string basis = DBVerbindungZant.size() > 1 ? DBVerbindungZant[1] : "";
  return "DB" + MandantSuffix + " " + kBasisTitel + "  " + basis;
}

std::string RohdatenAnzeige() {
  if (rohdatenTyp == 5) return "MySQL rohdaten_" + MandantNr;
  return RohdatenPfad + RohdatenDBName;
}

std::string ZStaendeTitel(const std::string& exeName) {
  // The test is a plain substring search, so any file name that contains "Tremola" gets the start
  // prefix.
  const std::string vorne = exeName.find("Tremola") != std::string::npos
                                ? "Quelm_Start "
                                : exeName + ": Kein Update vorhanden.";
  return vorne + " V" + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + " (" +
         std::to_string(kProgrammRevision) + ") " + kProduktName;
}

}  // namespace orvo
