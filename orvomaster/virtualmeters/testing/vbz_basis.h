#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_writer.h"
#include "orvomaster/counterfiles/testing/command_output.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/virtualmeters/zaehler_werte.h"
#include "platform/fs/path_map.h"

// For tests of the virtual-meter computation: a Mandant's basis with part meters whose
// 15-minute files the counter-file writer fills, and the reading of output files through the
// independent Python reader (orvomaster/counterfiles/testing/counter_files.py).
namespace orvo::testing {

constexpr int32_t kT0 = 1704067200;  // 01.01.2024 00:00

class VbzBasis : public MeterBasis {
 public:
  VbzBasis() { ResetVirtualMeterState(); }
  ~VbzBasis() { ResetVirtualMeterState(); }

  // A part meter (source "virtuell" or "Ausgebaut") whose 15-minute file holds `werte[i - 1]`
  // (hundredths) at kT0 + 900 x (i + versatz) for i = 1 .. size, in a file of `tage` days.
  void Teil(int32_t lznr, const std::vector<int32_t>& werte, const std::string& quelle = "virtuell",
            int32_t tage = 10, int32_t versatz = 0) const {
    Basis({"INSERT INTO zaehler (LZNR, ZNR, ZNAME, ZQUELLE, STUFE, FAKTOR, IMPULSE) VALUES (" +
           std::to_string(lznr) + ", 'P" + std::to_string(lznr) + "', 'Teil', '" + quelle +
           "', 0, 1, 1)"});
    const std::string pfad = P15(lznr);
    RB_15pDateiAnlegenMitPfad(pfad, kT0, tage, 0);
    std::vector<Probe15p> proben;
    for (size_t i = 0; i < werte.size(); ++i) {
      proben.push_back({kT0 + 900.0 * static_cast<double>(i + 1 + versatz), 900, double(werte[i])});
    }
    RB_15pWerteSchreiben(pfad, proben, false);
  }

  // A formula meter: its zaehler row, its VBZListe row and its parts in VBZ_Zuordnung.
  void Formelzaehler(int32_t vbzlnr, int32_t lznr, const std::string& znr,
                     const std::string& formel, const std::vector<int32_t>& teile,
                     const std::string& quelle = "virtuell") const {
    Basis(
        {"INSERT INTO zaehler (LZNR, ZNR, ZNAME, ZQUELLE, STUFE, FAKTOR, IMPULSE, TARIFGRP, "
         "TARIFGRUPPE, TaGemessen) VALUES (" +
             std::to_string(lznr) + ", '" + znr + "', 'Name " + znr + "', '" + quelle +
             "', 0, 1, 1, 3, 'Strom', 1)",
         "INSERT INTO VBZListe (VBZLNr, VBZNr, VBZName, Formel) VALUES (" + std::to_string(vbzlnr) +
             ", '" + znr + "', 'Name " + znr + "', '" + formel + "')"});
    for (size_t k = 0; k < teile.size(); ++k) {
      Basis({"INSERT INTO VBZ_Zuordnung (VBZNr, Zeile, lznr) VALUES (" + std::to_string(vbzlnr) +
             ", " + std::to_string(k + 1) + ", " + std::to_string(teile[k]) + ")"});
    }
  }

  // A sum or rest meter (`znr` "summe" or "rest") and its parts with their signs.
  void SummeRest(int32_t lznr, const std::string& znr, int32_t stufe,
                 const std::vector<std::pair<int32_t, int32_t>>& teile) const {
    Basis({"INSERT INTO zaehler (LZNR, ZNR, ZNAME, ZQUELLE, STUFE, FAKTOR, IMPULSE) VALUES (" +
           std::to_string(lznr) + ", '" + znr + "', 'Name " + std::to_string(lznr) +
           "', 'virtuell', " + std::to_string(stufe) + ", 1, 1)"});
    for (const auto& [teil, vz] : teile) {
      Basis({"INSERT INTO SummeRestZuO (Lznr, Z_Lznr, vz, Lznr_Stufe) VALUES (" +
             std::to_string(lznr) + ", " + std::to_string(teil) + ", " + std::to_string(vz) + ", " +
             std::to_string(stufe) + ")"});
    }
  }

  // The meter's own 15-minute file.
  static std::string P15(int32_t lznr) {
    char name[32];
    std::snprintf(name, sizeof name, "%08d.15p", lznr);
    return DBPath + name;
  }
  static std::string Nativ(const std::string& pfad) { return platform::fs::ResolvePath(pfad); }
  static bool Vorhanden(const std::string& pfad) { return std::filesystem::exists(Nativ(pfad)); }
  static std::string Bytes(const std::string& pfad) {
    std::ifstream datei(Nativ(pfad), std::ios::binary);
    std::ostringstream text;
    text << datei.rdbuf();
    return text.str();
  }

  // The samples (Tm, value) of a 15-minute file, or the data records (Tm, value) of an RB6
  // file, as the Python reader decodes them.
  static std::vector<std::pair<int64_t, double>> Lesen(const std::string& pfad) {
    const std::string ausgabe =
        Ausgabe("python3 " ORVO_COUNTERFILES_SCRIPT " dump '" + Nativ(pfad) + "'");
    std::vector<std::pair<int64_t, double>> werte;
    std::istringstream zeilen(ausgabe);
    std::string zeile;
    const bool rb6 = pfad.find(".orvo") != std::string::npos;
    while (std::getline(zeilen, zeile)) {
      if (zeile.starts_with("header")) continue;
      std::istringstream felder(zeile);
      int64_t a = 0, tm = 0;
      double wert = 0;
      if (rb6) {
        felder >> tm >> wert;
      } else {
        int64_t laenge = 0;
        felder >> a >> tm >> laenge >> wert;
      }
      werte.emplace_back(tm, wert);
    }
    return werte;
  }
};

}  // namespace orvo::testing
