#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/db/dao_engine.h"
#include "platform/db/data_types.h"

// For tests of the collector loaders: the meter loaders' Mandant (MeterBasis) with the
// output columns of shipped databases and the acquisition globals reset.
namespace orvo {

class CollectorBasis : public MeterBasis {
 public:
  explicit CollectorBasis(const std::string& mandant = "005") : MeterBasis(mandant) {
    ResetAcquisitionState();
    // The output columns that shipped databases hold and the update does not add.
    platform::db::dao::TableDef outputs = daoBasis.TableDefs().Item("Ausgaenge");
    outputs.Fields().Append(outputs.CreateField("AusgName", platform::db::dbText, 50));
    outputs.Fields().Append(outputs.CreateField("FreigEing", platform::db::dbLong));
    outputs.Fields().Append(outputs.CreateField("MessEing", platform::db::dbLong));
    outputs.Fields().Append(outputs.CreateField("AusgTyp", platform::db::dbLong));
  }
  ~CollectorBasis() { ResetAcquisitionState(); }

  // Writes the counter file of meter `lznr` and `tarif` with the counter-file writers: first
  // Tm `first`, and the reading `value` at `last` as its last record (position 12).
  static void CounterFile(int32_t lznr, int32_t tarif, int32_t first, int32_t last, double value) {
    ASSERT_EQ(RB6_CreateDatei(DBPath, lznr, tarif, 1, 0, 0, 0, 0), 0);
    std::string pfad = RB6_DateiName(DBPath, lznr, tarif);
    RB6Header header;
    header.Kennung = {1, 1.0};
    header.Letzter = {last, 12.0};
    header.Kapazitaet = {100, 0};
    header.Erster = {first, 0.0};
    ASSERT_EQ(RB6_HeaderSchreiben(pfad, header), 0);
    RB6_WertSchreiben(pfad, 12, last, value);
  }
};

}  // namespace orvo
