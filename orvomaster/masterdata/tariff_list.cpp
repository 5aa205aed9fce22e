#include "orvomaster/masterdata/tariff_list.h"

#include <functional>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/state.h"
#include "platform/db/dao_database.h"
#include "platform/db/dao_recordset.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// One row per assignment of the meter, on every engine in plain inner joins.
constexpr const char* kTariffQuery =
    " SELECT tazuordnung.zlznr, ta.TA_NAME, ta.TA_EINHEIT, ta.TA_Farbe, tazuordnung.zta"
    " FROM (tazuordnung INNER JOIN ta ON tazuordnung.zta = ta.TA_NR)"
    " INNER JOIN tagrp ON ta.TA_GRPNR = tagrp.TAGRP_NR"
    " WHERE tazuordnung.zlznr = ? ORDER BY ta.Ta_Reihenfolge";

// The four lists being built.
struct TariffLists {
  std::string names, units, colours, numbers;
};

// A column's value as list entry: Null gives the empty entry.
std::string Entry(const vb::Variant& value) { return value.IsNull() ? "" : vb::CStr(value); }

// Appends the entries of one row, read through `column`.
void AppendRow(const std::function<vb::Variant(const char*)>& column, TariffLists& lists) {
  const vb::Variant zta = column("zta");
  const vb::Variant colour = column("TA_Farbe");
  lists.units += Entry(column("TA_EINHEIT")) + ";";
  lists.numbers += Entry(zta) + ";";
  lists.names += Entry(column("TA_NAME")) + ";";
  lists.colours +=
      (colour.IsNull() ? std::to_string(DefaultTariffColour(vb::CLng(zta))) : vb::CStr(colour)) +
      ";";
}

void HandOver(const TariffLists& lists, std::string& names, std::string& units,
              std::string& colours, std::string& numbers) {
  names = lists.names;
  units = lists.units;
  numbers = lists.numbers;
  colours = lists.colours;
}

// Reads every row of `recordset` (an ADO or a DAO one) into the lists and closes it, also
// when a read fails; only a complete reading is handed to the caller's texts.
template <typename AnyRecordset>
void ReadAndHandOver(AnyRecordset& recordset, std::string& names, std::string& units,
                     std::string& colours, std::string& numbers) {
  TariffLists lists;
  try {
    for (; !recordset.Eof(); recordset.MoveNext()) {
      AppendRow([&](const char* name) { return recordset.Fields(name).Value(); }, lists);
    }
  } catch (...) {
    CloseQuietly(recordset);
    throw;
  }
  CloseQuietly(recordset);
  HandOver(lists, names, units, colours, numbers);
}

}  // namespace

int32_t DefaultTariffColour(int32_t zta) {
  switch (zta) {
    case 1:
      return 8388608;
    case 2:
      return 32768;
    case 3:
      return 8421376;
    case 5:
      return 128;
    default:
      return 16776960;
  }
}

void ADO_ZaehlerTarifListeLaden(const vb::Variant& zlznr, std::string& names, std::string& units,
                                std::string& colours, std::string& numbers) {
  db::Recordset recordset;
  if (!OpenBoundQuery(adobasis, recordset, kTariffQuery, {zlznr})) return;
  ReadAndHandOver(recordset, names, units, colours, numbers);
}

void ZaehlerTarifListeLaden(const vb::Variant& zlznr, std::string& names, std::string& units,
                            std::string& colours, std::string& numbers) {
  std::string sql = kTariffQuery;
  sql.replace(sql.find('?'), 1, std::to_string(vb::CLng(zlznr)));
  db::dao::Recordset recordset = daoBasis.OpenRecordset(sql, db::dao::dbOpenDynaset);
  ReadAndHandOver(recordset, names, units, colours, numbers);
}

}  // namespace orvo
