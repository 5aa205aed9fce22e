#pragma once

#include <initializer_list>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/schema/basis_update.h"
#include "orvomaster/database/schema/mandant_install.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/masterdata/state.h"
#include "platform/db/dao_engine.h"
#include "platform/db/recordset.h"
#include "platform/db/data_types.h"
#include "platform/text/codepage.h"
#include "platform/vb/variant.h"

// For tests of the collector loaders: the start folder of Mandant 005 with a new Mandant's
// basis and raw-data databases, the basis brought to the current layout by the schema update
// and open as adobasis (and through DAO), the raw-data database open as rohdaten. Everything
// is closed and the globals reset when the object goes.
namespace orvo {

class CollectorBasis : public MandantStartFolder {
 public:
  CollectorBasis() : MandantStartFolder("005") {
    ResetDatabaseState();
    ResetAcquisitionState();
    ResetMasterdataState();
    NeueMandantDatenbanken("DB005\\");
    daoBasis = platform::db::dao::DBEngine().OpenDatabase(BasisFile());
    BasisOffen = -1;
    BasisdatenbankUpdate("OrvoVersionmaster", platform::vb::Variant("4.65"), false);
    // The output columns that shipped databases hold and the update does not add.
    platform::db::dao::TableDef outputs = daoBasis.TableDefs().Item("Ausgaenge");
    outputs.Fields().Append(outputs.CreateField("AusgName", platform::db::dbText, 50));
    outputs.Fields().Append(outputs.CreateField("FreigEing", platform::db::dbLong));
    outputs.Fields().Append(outputs.CreateField("MessEing", platform::db::dbLong));
    outputs.Fields().Append(outputs.CreateField("AusgTyp", platform::db::dbLong));
    DBTypBasis = 1;
    adobasis.Open(Jet(BasisFile()));
    rohdaten.Open(Jet(*this / "DB005/Rohdaten.mdb"));
  }
  ~CollectorBasis() {
    ResetAcquisitionState();
    ResetMasterdataState();
    ResetDatabaseState();
    platform::db::dao::DBEngine().Workspaces(0).Close();
  }

  std::string BasisFile() const { return *this / "DB005/basis.mdb"; }
  // The daily log of the day as UTF-8 text.
  std::string LogText() const { return platform::text::Cp1252ToUtf8(Log()); }

  // Runs Jet SQL statements on the basis (adobasis) or the raw data (rohdaten).
  void Basis(std::initializer_list<std::string> statements) const {
    for (const std::string& sql : statements) adobasis.Execute(sql);
  }
  void Raw(std::initializer_list<std::string> statements) const {
    for (const std::string& sql : statements) rohdaten.Execute(sql);
  }

 private:
  static std::string Jet(const std::string& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file;
  }
};

}  // namespace orvo
