/*
 * Evaluates a virtual meter's compiled formula slot by slot over a data array, and checks formulas
 * for compiling, both through ScriptControl::Programm. Each reference the program names is
 * resolved to a part column once, before the slot loop. Every slot then fills a value list in the
 * program's variable order and gets its result in column 0. Errors go to the shared LetzterFehler
 * and the daily log.
 */
#include "orvomaster/virtualmeters/formula_evaluation.h"

#include <vector>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/virtualmeters/state.h"
#include "platform/vb/error.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The column a reference names: "Z" and a number 1 .. n without leading zeros; -1 for any
// other, which no assignment ever sets.
int32_t SpalteVon(const std::string& name, int32_t teile) {
  // A second character '0' rejects "Z01" and "Z0", and at most six digits keep k inside int32_t.
  if (name.size() < 2 || name[1] == '0' || name.size() > 7) return -1;
  int32_t k = 0;
  for (size_t i = 1; i < name.size(); ++i) k = k * 10 + (name[i] - '0');
  // With 10 parts, "Z10" gives 10 and "Z11" gives -1.
  return k >= 1 && k <= teile ? k : -1;
}

}  // namespace

bool VbzAdminLog() { return Kommandozeile.find("AdminLog") != std::string::npos; }

bool VbzFormelPruefen(ScriptControl& ScriptControl1, const std::string& FormelTxt, int32_t lznr) {
  std::string fehler;
  if (ScriptControl1.Programm(FormelTxt, fehler) != nullptr) return true;
  LetzterFehler = "Formel von lznr " + std::to_string(lznr) + " abgelehnt: " + fehler;
  LogSchreiben("Fehler VBZ Formel : " + LetzterFehler);
  return false;
}

void VBZ_DatenArrayBerechnen(ScriptControl& ScriptControl1, WerteFeld& Daten,
                             const std::string& FormelTxt) {
  std::string fehler;
  const FormelProgramm* programm = ScriptControl1.Programm(FormelTxt, fehler);
  if (programm == nullptr) {
    LetzterFehler = fehler;
    LogSchreiben("Fehler in VBZ_DatenArrayBerechnen : " + LetzterFehler);
    return;
  }
  const int32_t teile = Daten.LetzteSpalte();
  std::vector<int32_t> spalten;
  for (const std::string& name : programm->variablen) spalten.push_back(SpalteVon(name, teile));
  std::vector<double> werte(spalten.size(), 0.0);
  for (int32_t s = 1; s <= Daten.LetzteZeile(); ++s) {
    for (size_t v = 0; v < spalten.size(); ++v) {
      werte[v] = spalten[v] < 0 ? 0.0 : Daten(spalten[v], s);
    }
    VbzEreignisse();
    try {
      // A throw skips this assignment, so the slot keeps its old value and the loop goes on with
      // the next slot.
      Daten(0, s) = FormelAuswerten(*programm, werte);
    } catch (const vb::VbError& e) {
      LetzterFehler = e.Description();
      if (VbzAdminLog()) LogSchreiben("Fehler in VBZ_DatenArrayBerechnen : " + LetzterFehler);
    }
  }
}

}  // namespace orvo
