#pragma once

#include <initializer_list>
#include <string>

#include "orvomaster/database/schema/basis_update.h"
#include "orvomaster/database/schema/mandant_install.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/masterdata/state.h"
#include "platform/db/dao_engine.h"
#include "platform/db/recordset.h"
#include "platform/text/codepage.h"
#include "platform/vb/variant.h"

// For tests of the meter loaders: the start folder of a Mandant (005 unless given) with a new
// Mandant's basis and raw-data databases, the basis brought to the current layout by the schema
// update and open as adobasis and as daoBasis, the raw-data database open as rohdaten. DBPath and
// DatenPath point into the folder. Everything is closed and the globals reset when the
// object goes.
namespace orvo {

class MeterBasis : public MandantStartFolder {
 public:
  explicit MeterBasis(const std::string& mandant = "005")
      : MandantStartFolder(mandant), db_folder_("DB" + mandant) {
    ResetDatabaseState();
    ResetMasterdataState();
    NeueMandantDatenbanken(db_folder_ + "\\");
    daoBasis = platform::db::dao::DBEngine().OpenDatabase(BasisFile());
    BasisOffen = -1;
    BasisdatenbankUpdate("OrvoVersionmaster", platform::vb::Variant("4.65"), false);
    DBTypBasis = 1;
    adobasis.Open(Jet(BasisFile()));
    rohdaten.Open(Jet(*this / (db_folder_ + "/Rohdaten.mdb")));
  }
  ~MeterBasis() {
    ResetMasterdataState();
    ResetDatabaseState();
    platform::db::dao::DBEngine().Workspaces(0).Close();
  }

  std::string BasisFile() const { return *this / (db_folder_ + "/basis.mdb"); }
  // The daily log of the day as UTF-8 text.
  std::string LogText() const { return platform::text::Cp1252ToUtf8(Log()); }

  // Runs Jet SQL statements on the basis (adobasis) or the raw data (rohdaten).
  void Basis(std::initializer_list<std::string> statements) const {
    for (const std::string& sql : statements) adobasis.Execute(sql);
  }
  void Raw(std::initializer_list<std::string> statements) const {
    for (const std::string& sql : statements) rohdaten.Execute(sql);
  }

  // A connection text of the embedded engine for `file`.
  static std::string Jet(const std::string& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file;
  }

 private:
  std::string db_folder_;  // "DB" and the Mandant number
};

}  // namespace orvo
