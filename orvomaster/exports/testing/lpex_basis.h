#pragma once

#include <string>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/tm_testing.h"
#include "orvomaster/masterdata/testing/meter_basis.h"

// For tests of the exports: a Mandant whose basis holds meters and LPEXV3 rows and whose raw
// database holds their raw tables, with the data folder Daten\ in the start folder.
namespace orvo {

class LpexBasis : public MeterBasis {
 public:
  LpexBasis() {
    WriteFile("Daten/.keep", "");
    DatenPath = ".\\Daten\\";
  }

  // A raw table with inputs E001 and E002.
  void RawTable(const std::string& name) const {
    Raw({"CREATE TABLE " + name +
         " (NR COUNTER, DateiNr LONG, DT DATETIME, Tm LONG, SatzNr LONG, E001 DOUBLE, E002 "
         "DOUBLE)"});
  }
  // One raw row at `tm`; `e1` and `e2` are SQL literals ("NULL" allowed).
  void RawRow(const std::string& table, int32_t tm, const std::string& e1,
              const std::string& e2 = "0", int32_t dateiNr = 0) const {
    Raw({"INSERT INTO " + table + " (DateiNr, Tm, SatzNr, E001, E002) VALUES (" +
         std::to_string(dateiNr) + ", " + std::to_string(tm) + ", 1, " + e1 + ", " + e2 + ")"});
  }
  // A meter of level `stufe` at input `eingnr` of collector `zquelle`.
  void Meter(int32_t lznr, const std::string& zquelle, int32_t eingnr, const std::string& faktor,
             int32_t stufe = 1) const {
    Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, FAKTOR, STUFE) VALUES (" +
           std::to_string(lznr) + ", '" + zquelle + "', " + std::to_string(eingnr) + ", " + faktor +
           ", " + std::to_string(stufe) + ")"});
  }
  // The LPEXV3 row of meter `lznr`; its texts are "<prefix>1" to "<prefix>13", Kundenname
  // `name`.
  void Lpex(int32_t lznr, const std::string& prefix, const std::string& name) const {
    std::string values = std::to_string(lznr);
    for (int i = 1; i <= 13; ++i) {
      values += ", '" + (i == 2 ? name : prefix + std::to_string(i)) + "'";
    }
    Basis(
        {"INSERT INTO LPEXV3 (lznr, Kundennummer, Kundenname, eindeutigeKDNr, GEId, GEKANr, "
         "KALINr, Linie, eindeutigeLINr, ZPB, Kennzahl, Einheit, Wandlerfaktor, MPDauer) "
         "VALUES (" +
         values + ")"});
  }
};

}  // namespace orvo
