/*
 * Reads one meter's source and scaling from its zaehler row, over ADO when adobasis is open and
 * otherwise over the DAO basis database. Both roads set the scaling defaults, run the same column
 * list with a WHERE on lznr, and pass the found row to ReadSource. ReadSource is a template, so
 * the ADO and DAO recordsets share one reading path. An exception outside its steps ends in
 * LetzterFehler with result -1, and the recordset of a query that ran is then closed quietly.
 */
#include "orvomaster/masterdata/meter_source_query.h"

#include <exception>
#include <string>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/dao_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/load_steps.h"
#include "platform/db/ado_enums.h"
#include "platform/db/dao_recordset.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;
namespace dao = platform::db::dao;

namespace {

// This is the shared SELECT list. The ADO road appends a WHERE with a ? placeholder; the DAO road
// appends one with the number written into the text.
constexpr const char* kSourceColumns =
    " SELECT zaehler.LZNR, zaehler.STUFE, zaehler.ZQUELLE, zaehler.FAKTOR, zaehler.IMPULSE, "
    "zaehler.OFFSET, zaehler.MBAdr, zaehler.MBComP, zaehler.MBBaud, zaehler.MBIndex, "
    "zaehler.EINGNR From zaehler";

// Reads a column of the found row by name.
template <typename Row>
vb::Variant Column(Row& row, const char* name) {
  return row.Fields(name).Value();
}

// Steps 7 to 10 of both roads on the found row: the kind of source, then the scaling.
template <typename Row>
int32_t ReadSource(Row& row, const vb::Variant& lznr, ZaehlerQuelle& quelle) {
  const LoadSteps steps([] {});
  std::string source;
  steps.Run([&] {
    const vb::Variant value = Column(row, "ZQUELLE");
    source = value.IsNull() ? std::string() : vb::CStr(value);
  });
  // A Null or empty ZQUELLE gives -1 with only the defaults written, so the collector number stays
  // as the caller set it.
  if (source.empty()) return -1;
  if (source == "virtuell") {
    quelle.iernr = -1;
    steps.Run([&] { quelle.eingNr = vb::CLng(lznr); });
  } else {
    // This parses characters 2 to 5, so 'Z0123' gives 123. For 'M-Bus' the parse fails, but the
    // kind check below overwrites the collector number anyway.
    steps.Run([&] { quelle.iernr = vb::CInt(vb::Variant(vb::Mid(source, 2, 4))); });
    steps.Run([&] { quelle.eingNr = vb::CLng(Column(row, "EINGNR")); });
  }
  int32_t kind = 0;
  // These kinds replace whatever the parse above produced, and they take the meter number as the
  // input number.
  if (source == "M-Bus" || source == "VBZ" || source == "CSV Import") kind = -2;
  if (source == "Ausgebaut" || source == "Tastatur") kind = -1;
  if (kind != 0) {
    quelle.iernr = kind;
    steps.Run([&] { quelle.eingNr = vb::CLng(lznr); });
  }
  steps.Run([&] { quelle.faktor = vb::CDbl(Column(row, "FAKTOR")); });
  steps.Run([&] { quelle.impulse = vb::CDbl(Column(row, "IMPULSE")); });
  steps.Run([&] { quelle.offset = vb::CDbl(Column(row, "OFFSET")); });
  return 0;
}

void SetDefaults(ZaehlerQuelle& quelle) {
  quelle.faktor = 1;
  quelle.impulse = 1;
  quelle.offset = 0;
  quelle.eingNr = 0;
}

}  // namespace

int32_t ADO_ZaehlerQuelleLesen(platform::db::Connection& conn, const vb::Variant& lznr,
                               ZaehlerQuelle& quelle) {
  SetDefaults(quelle);
  platform::db::Recordset row;
  if (!OpenBoundQuery(conn, row, std::string(kSourceColumns) + " Where ((zaehler.lznr = ?));",
                      {lznr})) {
    return -1;
  }
  // The result stays -1 when no row is found or an exception escapes ReadSource.
  int32_t result = -1;
  try {
    if (!row.Eof()) result = ReadSource(row, lznr, quelle);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  CloseQuietly(row);
  return result;
}

int32_t ZaehlerQuelleLesen(dao::Database& db, const vb::Variant& lznr, ZaehlerQuelle& quelle) {
  if (adobasis.State() == platform::db::adStateOpen) {
    return ADO_ZaehlerQuelleLesen(adobasis, lznr, quelle);
  }
  // Unlike the ADO road, a failed open returns before the defaults are written, so quelle stays
  // untouched.
  if (!OeffneBasisMDB(db, DBPath, BasisDBName, BasisOffen)) return -1;
  SetDefaults(quelle);
  dao::Recordset row;
  int32_t result = -1;
  try {
    // The meter number goes into the text as a CLng number. A Variant that cannot convert throws
    // here, and the read gives -1.
    row = db.OpenRecordset(std::string(kSourceColumns) +
                           " Where ((zaehler.lznr = " + std::to_string(vb::CLng(lznr)) + "));");
    if (!row.Eof()) result = ReadSource(row, lznr, quelle);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  CloseQuietly(row);
  return result;
}

}  // namespace orvo
