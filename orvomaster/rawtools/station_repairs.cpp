/*
 * Maps each rebuild to its table, row range, input range and guard cell, and derives its INI
 * marker key from these values. Each call of Plexa_Float32AusLong_Berechnen is gated first by that
 * marker and then by comparing the guard cell with the done value. Z2520BerechneDaten runs two
 * column clearings and two gated rebuilds in a fixed order, collecting failures into one result
 * without stopping.
 */
#include "orvomaster/rawtools/station_repairs.h"

#include <exception>

#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/raw_repairs.h"
#include "platform/db/recordset.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

constexpr const char* kIni = ".\\Orvo.INI";

// What a rebuild works on and how its guard cell reads once it is done.
struct Neuberechnung {
  const char* tabelle;
  int32_t vonNr, bisNr, vonEing, bisEing;
  const char* waechterFeld;
  int32_t waechterNr;
  double fertigWert;
  bool fertigWennGleich;  // true: done while the cell differs from fertigWert
};

Neuberechnung Daten(StationsNeuberechnung was) {
  switch (was) {
    // bisNr 0 marks an open end, so the key becomes "Z2519_31307_Ende".
    case StationsNeuberechnung::kZ2519AbNr31307:
      // Still to do while the cell holds the stored bit pattern.
      return {"Z2519", 31307, 0, 10, 10, "E010", 31307, 1191615329, false};
    case StationsNeuberechnung::kZ2519Nr21043Bis24294:
      return {"Z2519", 21043, 24294, 9, 45, "E018", 21045, 8686.3037109375, true};
    case StationsNeuberechnung::kZ2520Nr17628Bis25096:
      return {"Z2520", 17628, 25096, 10, 35, "E021", 17628, 67008, true};
  }
  return {};
}

// Keeps the done markers apart per Mandant.
std::string Abschnitt() { return "RohdatenReparatur" + MandantNr; }

// One statement clearing E<von> to E<bis> of rows 1 to `bisNr` of `tabelle`.
bool Leeren(platform::db::Connection& rohdaten, const std::string& tabelle, int32_t von,
            int32_t bis, int32_t bisNr) {
  std::string sql = "\r\n UPDATE " + tabelle;
  for (int32_t e = von; e <= bis; ++e) {
    const std::string n = std::to_string(e);
    // Pads the input number to three digits: 9 gives "E009", 48 gives "E048". Inputs must stay
    // below 1000 so the pad length cannot go negative.
    sql += std::string(e == von ? "\r\n  SET E" : "\r\n  , E") + std::string(3 - n.size(), '0') +
           n + " = 0";
  }
  // Bounds are inclusive. Leeren(rohdaten, "Z2519", 10, 48, 21043) builds "SET E010 = 0, E011 = 0
  // … E048 = 0 WHERE nr >= 1 AND NR <=21043".
  sql += "\r\n  WHERE nr >= 1 AND NR <=" + std::to_string(bisNr);
  try {
    rohdaten.Execute(sql);
    return true;
  } catch (const std::exception& e) {
    // The caller only sees false; the reason is in LetzterFehler and the daily log.
    LetzterFehler = e.what();
    LogSchreiben("Fehler beim Leeren der Tabelle " + tabelle + " : " + LetzterFehler);
    return false;
  }
}

}  // namespace

std::string NeuberechnungSchluessel(StationsNeuberechnung was) {
  const Neuberechnung d = Daten(was);
  return std::string(d.tabelle) + "_" + std::to_string(d.vonNr) + "_" +
         (d.bisNr > 0 ? std::to_string(d.bisNr) : std::string("Ende"));
}

int32_t StationsNeuberechnungAusfuehren(platform::db::Connection& rohdaten,
                                        StationsNeuberechnung was) {
  const Neuberechnung d = Daten(was);
  const std::string schluessel = NeuberechnungSchluessel(was);
  // A set marker returns before the database is touched at all.
  if (GetIniWert(Abschnitt(), schluessel, kIni) == "1") return 0;
  const std::string zelle =
      ADO_GetTabellenFeld(rohdaten, d.tabelle, "Nr", vb::Variant(d.waechterNr), d.waechterFeld);
  // No marker is written here, so the next call checks the guard cell again.
  if (zelle.empty()) {
    LogSchreiben("Neuberechnung " + schluessel + " übersprungen: " + d.waechterFeld + " von Nr " +
                 std::to_string(d.waechterNr) + " ist leer oder fehlt");
    return 0;
  }
  const bool gleich = ZahlAusText(vb::Variant(zelle)) == d.fertigWert;
  // For kZ2519AbNr31307 (fertigWennGleich false) the rebuild runs only while the cell equals
  // fertigWert. For the two range rebuilds it is skipped once the cell equals fertigWert.
  if (gleich == d.fertigWennGleich) return 0;
  const int32_t rc =
      Plexa_Float32AusLong_Berechnen(rohdaten, d.tabelle, d.vonNr, d.bisNr, d.vonEing, d.bisEing);
  // Without a marker, the next call tries the rebuild again.
  if (rc < 0) return rc;
  // Written even when rc is 0, once the guard said the work was still to do.
  platform::ini::WritePrivateProfileString(Abschnitt(), schluessel, "1", kIni);
  return rc;
}

bool Z2520BerechneDaten(platform::db::Connection& rohdaten) {
  bool ok = Leeren(rohdaten, "Z2519", 10, 48, 21043);
  if (StationsNeuberechnungAusfuehren(rohdaten, StationsNeuberechnung::kZ2519Nr21043Bis24294) < 0)
    ok = false;
  // Leeren comes first in the && so it runs even after an earlier failure; swapping the operands
  // would skip it.
  ok = Leeren(rohdaten, "Z2520", 10, 35, 17627) && ok;
  if (StationsNeuberechnungAusfuehren(rohdaten, StationsNeuberechnung::kZ2520Nr17628Bis25096) < 0)
    ok = false;
  return ok;
}

}  // namespace orvo
