/*
 * Reads single columns of a tariff group from the basis database through daoBasis: one by the
 * shared field lookup, the other by a search in a recordset.
 */
#include "orvomaster/database/basis_lookup.h"

#include <exception>
#include <string>

#include "orvomaster/database/dao_fields.h"
#include "orvomaster/database/key_literal.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/dao_database.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;
namespace dao = platform::db::dao;

vb::Variant GetBasisEinheit(const vb::Variant& tagrpNr, const vb::Variant& which) {
  if (!vb::IsNumeric(which)) return vb::Variant();
  const double choice = vb::CDbl(which);
  std::string column;
  // Only exactly 0 or 1 chooses a column; 0.5 or 2 give Empty.
  if (choice == 0) {
    column = "BasisEinheit";
  } else if (choice == 1) {
    column = "BasisEinheitLst";
  } else {
    return vb::Variant();
  }
  std::string selectText;
  return vb::Variant(
      GetTabllenFeld(daoBasis, "TAGRP", "TAGRP_NR", tagrpNr, column, false, selectText));
}

vb::Variant GetBasisTarif(const vb::Variant& taGrpNr) {
  vb::Variant result = vb::Variant::Integer(-1);
  try {
    dao::Recordset recordset = daoBasis.OpenRecordset("TaGrp", dao::dbOpenDynaset);
    try {
      // The group number is written as a literal of its kind, so it cannot change the search.
      recordset.FindFirst(KeyCriteria("TaGrp_nr", taGrpNr, false));
      if (!recordset.NoMatch()) {
        const vb::Variant tarif = recordset.Fields("basistarif").Value();
        // A Null basistarif keeps the -1 default.
        if (!tarif.IsNull()) result = tarif;
      }
    } catch (...) {
      // Closes the recordset before the error goes on to the outer catch, which keeps its text in
      // LetzterFehler.
      recordset.Close();
      throw;
    }
    recordset.Close();
  } catch (const std::exception& e) {
    // Only std::exception is trapped here, and the caller then gets -1.
    LetzterFehler = e.what();
  }
  return result;
}

}  // namespace orvo
