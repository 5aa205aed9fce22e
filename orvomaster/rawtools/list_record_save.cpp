/*
 * Saves the edit grid into one basis-database record inside a savepoint, and reads cell texts as
 * numbers. Speichern opens the dynaset, adds or finds the record, writes each grid row into the
 * field named before " : ", updates, and only then releases the savepoint; an exception skips the
 * release, closes an open recordset and returns -3. SchluesselText and FeldWert build the key
 * criterion and the per-type field value.
 */
#include "orvomaster/rawtools/list_record_save.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "orvomaster/database/dao_savepoint.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/data_types.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace {

namespace dao = platform::db::dao;
namespace vb = platform::vb;

constexpr const char* kTrenner = " : ";

// A key as the criterion compares it: the shortest text that reads back as the same double,
// written with "." whatever the process locale.
std::string SchluesselText(double key) {
  char puffer[64];
  auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof(puffer), key);
  // A conversion failure raises error 6 instead of building a criterion from a partial text.
  if (fehler != std::errc()) vb::Raise(6);
  return std::string(puffer, ende);
}

// The field's value from its cell text, by the field's DAO type.
vb::Variant FeldWert(int typ, const std::string& text) {
  // Integer fields take the dot-notation leading number cut toward zero: "12,7" gives 12.
  if (typ == platform::db::dbInteger) return vb::Variant(std::trunc(ZahlAusZellText(text)));
  // Double fields read German notation: "1.234,5" gives 1234.5.
  if (typ == platform::db::dbDouble) return vb::Variant(ZahlAusText(vb::Variant(text), ""));
  return vb::Variant(text);
}

}  // namespace

double ZahlAusZellText(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t anfang = i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool ziffern = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ziffern = true;
  if (i < text.size() && text[i] == '.') {
    size_t j = i + 1;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ziffern = true;
    i = j;
  }
  if (!ziffern) return 0;
  double wert = 0;
  std::string zahl = text.substr(anfang, i - anfang);
  // std::from_chars does not accept a leading '+', so it is dropped; a trailing '.' is dropped
  // too, leaving "12" from "12.".
  if (!zahl.empty() && zahl[0] == '+') zahl.erase(0, 1);
  if (!zahl.empty() && zahl.back() == '.') zahl.pop_back();
  std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert);
  return wert;
}

int32_t Speichern(const std::string& sql, const std::string& keyField, double& keyValue,
                  const platform::ui::FlexGrid& grid, const std::string& modus) {
  const bool neu = modus == "neu";
  // Any other mode is refused before the database is touched.
  if (!neu && modus != "aendern") {
    LetzterFehler = "Unbekannter Modus : " + modus;
    return -3;
  }
  dao::Recordset rs;
  try {
    DaoSavepoint einheit(daoBasis, "ListenSpeichern");
    rs = daoBasis.OpenRecordset(sql, dao::dbOpenDynaset);
    if (neu) {
      rs.AddNew();
    } else {
      // The criterion compares the key exactly, so key 1.5 looks for BrNr=1.5 and fails with error
      // 3021.
      rs.FindFirst(keyField + "=" + SchluesselText(keyValue));
      if (rs.NoMatch()) vb::Raise(3021, "Kein Datensatz mit " + keyField + "=" +
                                            SchluesselText(keyValue));
      rs.Edit();
    }
    // Each row is a field, from row 0 on, so the grid must have no header row.
    for (int32_t zeile = 0; zeile < grid.Rows(); ++zeile) {
      const std::string name = grid.TextMatrix(zeile, 0);
      const size_t ende = name.find(kTrenner);
      if (ende == std::string::npos) vb::Raise(3265, "Kein Feldname in Zeile : " + name);
      const dao::Field feld = rs.Fields(name.substr(0, ende));
      feld.SetValue(FeldWert(feld.Type(), grid.TextMatrix(zeile, 1)));
    }
    rs.Update();
    if (neu) {
      // The added record is the dynaset's last row.
      rs.MoveLast();
      keyValue = vb::CDbl(rs.Fields(keyField).Value());
    }
    rs.Close();
    // Release is reached only after all fields and Update succeeded.
    einheit.Release();
    return 0;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    if (rs.IsOpen()) {
      // An error while closing is swallowed so LetzterFehler keeps the first failure's message.
      try {
        rs.Close();
      } catch (const std::exception&) {
      }
    }
    return -3;
  }
}

}  // namespace orvo
