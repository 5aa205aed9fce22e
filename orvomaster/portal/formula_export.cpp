/*
 * Copies formula meters from the basis database to the portal. Lumio_Import_VBZ_Formel reads every
 * VBZ meter together with its part count and rewrites its formula with FormelPortalSchreibweise.
 * Then, in one portal transaction per meter, it updates the meter row, deletes the old parts and
 * lets TeileEinfuegen insert the new ones. TeileEinfuegen reports an unreadable part list with
 * TeileNichtLesbar, which the callers keep apart from database errors: the first only rolls back,
 * the second also logs through Fehler. Lumio_Import_VBZ_aritmetic_Zaehler runs TeileEinfuegen
 * alone on a portal connection of its own.
 */
#include "orvomaster/portal/formula_export.h"

#include <exception>
#include <optional>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_ops.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/local_portal_login.h"
#include "platform/db/recordset.h"
#include "platform/ui/beep.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// Thrown when the parts of a meter cannot be read: the meter's change is given up.
struct TeileNichtLesbar {};

std::string FehlerText(const std::exception& e) {
  // A VbError carries its text in Description, so that text is preferred over what().
  const auto* vbFehler = dynamic_cast<const vb::VbError*>(&e);
  return vbFehler != nullptr ? vbFehler->Description() : e.what();
}

// Hands the error to the caller through LetzterFehler, writes it to the daily log as "Fehler in
// <prozedur> : <text>" and beeps.
void Fehler(const char* prozedur, const std::string& text) {
  LetzterFehler = text;
  LogSchreiben(std::string("Fehler in ") + prozedur + " : " + text);
  platform::ui::Beep();
}

// The value as a whole number, or nullopt for null, empty, empty-text or non-numeric values; a
// meter_id of "abc" therefore counts as missing, just like a null one.
std::optional<int32_t> Zahl(const vb::Variant& wert) {
  if (wert.IsNull() || wert.IsEmpty()) return std::nullopt;
  const std::string text = vb::CStr(wert);
  if (text.empty() || !vb::IsNumeric(wert)) return std::nullopt;
  return vb::CLng(wert);
}

std::string Text(const vb::Variant& wert) {
  return wert.IsNull() || wert.IsEmpty() ? std::string() : vb::CStr(wert);
}

// Inserts the parts of formula meter `meterId` on `portal`; TeileNichtLesbar when the basis
// query fails, database errors as they come. A part's portal id is read from its own meter
// row (zaehler.meter_id through VBZ_Zuordnung.lznr): the basis layout has no meter_id column
// in VBZ_Zuordnung, and where the portal import has added one it holds copies of these ids.
void TeileEinfuegen(db::Connection& basis, db::Connection& portal, int32_t meterId) {
  db::Recordset rs;
  if (!OpenBoundQuery(basis, rs,
                      " SELECT zaehler.meter_id AS a_meter_id, VBZ_Zuordnung.Zeile AS meter_z_nr,"
                      " teil.meter_id FROM ((zaehler INNER JOIN VBZListe ON zaehler.ZNR = "
                      "VBZListe.VBZNr) INNER JOIN VBZ_Zuordnung ON VBZListe.VBZLNr = "
                      "VBZ_Zuordnung.VBZNr) LEFT JOIN zaehler AS teil ON VBZ_Zuordnung.lznr = "
                      "teil.LZNR where zaehler.meter_id  = ? ORDER BY  zaehler.meter_id , "
                      "VBZ_Zuordnung.Zeile;",
                      {vb::Variant(meterId)})) {
    throw TeileNichtLesbar{};
  }
  try {
    for (; !rs.Eof(); rs.MoveNext()) {
      const vb::Variant zeile = rs.Fields(1).Value();
      const double nummer = zeile.IsNull() ? 0 : vb::Val(vb::CStr(zeile));
      // All three values are bound, the ids as text; a part whose own zaehler row is missing (the
      // LEFT JOIN) gets an empty meter_id.
      ExecuteBound(
          portal,
          " INSERT INTO lumio_arithmetic_meter_parts (a_meter_id,meter_id,meter_z_nr)"
          " values (?,?,?)",
          {vb::Variant(Text(rs.Fields(0).Value())), vb::Variant(Text(rs.Fields(2).Value())),
           vb::Variant("Z" + vb::Format(nummer, "00"))});
    }
  } catch (...) {
    // The recordset is closed on both paths before the error or the normal end leaves the
    // function.
    CloseQuietly(rs);
    throw;
  }
  CloseQuietly(rs);
}

void Zurueckrollen(db::Connection& portal) {
  RollbackQuietly(portal);
}

// Appends whatever LetzterFehler holds after the failed login.
void PortalVerbindungFehlt() {
  LogSchreiben("Fehler Lumio_OnlineExportSQL_in_Txt No: Connext Lumio " + LetzterFehler);
}

}  // namespace

std::string FormelPortalSchreibweise(std::string formel) {
  // Worked example: "Z1*Z2/4" becomes "Z1xZ2/4", then the division sign replaces "/", and the loop
  // turns Z1 and Z2 into Z01 and Z02, giving "Z01xZ02÷4". Z1 to Z9 are replaced wherever they
  // stand, also at the start of Z10 and above, which is why the export passes over meters with ten
  // parts or more.
  ReplaceText(formel, "*", "x", 1000);
  ReplaceText(formel, "/", "\xC3\xB7", 1000);
  for (int i = 1; i <= 9; ++i) {
    ReplaceText(formel, "Z" + std::to_string(i), "Z0" + std::to_string(i), 1000);
  }
  return formel;
}

int32_t Lumio_Import_VBZ_Formel(db::Connection& basis) {
  db::Recordset rs;
  std::string sql =
      " SELECT zaehler.ZQUELLE, zaehler.ZNR, zaehler.LZNR, VBZListe.VBZLNr, zaehler.meter_id, "
      "VBZListe.Formel, VBZListe.VBZName, Count(VBZ_Zuordnung.Zeile) AS AnzZ"
      " FROM (zaehler INNER JOIN VBZListe ON zaehler.ZNR = VBZListe.VBZNr) INNER JOIN "
      "VBZ_Zuordnung ON VBZListe.VBZLNr = VBZ_Zuordnung.VBZNr"
      " GROUP BY zaehler.ZQUELLE, zaehler.ZNR, zaehler.LZNR, VBZListe.VBZLNr, zaehler.meter_id, "
      "VBZListe.Formel, VBZListe.VBZName"
      " Having (((zaehler.ZQuelle) = 'VBZ'))"
      " ORDER BY zaehler.ZNR;";
  // -1 when the formula list cannot be read; the portal has not been opened yet at this point.
  if (!ADO_GetRecordset(basis, rs, sql)) return -1;
  db::Connection portal;
  if (!LumioLokalVerbinden(portal)) {
    PortalVerbindungFehlt();
    CloseQuietly(rs);
    return -1;
  }
  int32_t ergebnis = 0;
  // Columns by position: 1 is ZNR, 4 meter_id, 5 Formel and 7 AnzZ, the part count. The inner join
  // to VBZ_Zuordnung means every row has at least one part.
  for (; !rs.Eof(); rs.MoveNext()) {
    // Meters with ten or more parts are passed over without a log line: an AnzZ of 10 is skipped,
    // an AnzZ of 9 is exported.
    if (vb::Val(Text(rs.Fields(7).Value())) >= 10) continue;
    const std::string znr = Text(rs.Fields(1).Value());
    const std::string formel = Text(rs.Fields(5).Value());
    const std::optional<int32_t> meterId = Zahl(rs.Fields(4).Value());
    // A meter_id of 0 also counts as missing.
    if (formel.empty() || !meterId || *meterId == 0) {
      LogSchreiben("Lumio_Import_VBZ_Formel : VBZ " + znr +
                   (formel.empty() ? " ohne Formel" : " ohne meter_id") + " übersprungen");
      continue;
    }
    // Set only after BeginTrans has succeeded, so that a failed BeginTrans is not rolled back.
    bool inTransaktion = false;
    try {
      portal.BeginTrans();
      inTransaktion = true;
      // Order inside the transaction: the formula and type 3 first, then the removal of the old
      // parts, then the new parts. A rollback at any step leaves all three as they were.
      ExecuteBound(portal,
                   " Update lumio_meters SET meter_arithmetic_formular = ?, meter_type_id = 3 "
                   " where Meter_ID = ?",
                   {vb::Variant(FormelPortalSchreibweise(formel)), vb::Variant(*meterId)});
      ExecuteBound(portal, " DELETE FROM lumio_arithmetic_meter_parts where a_meter_id = ?",
                   {vb::Variant(*meterId)});
      try {
        TeileEinfuegen(basis, portal, *meterId);
      } catch (const TeileNichtLesbar&) {
        // The meter keeps its old formula and parts; the next meter follows.
        Zurueckrollen(portal);
        continue;
      } catch (const std::exception& e) {
        Zurueckrollen(portal);
        Fehler("Lumio_Import_VBZ_aritmetic_Zaehler", FehlerText(e));
        continue;
      }
      portal.CommitTrans();
    } catch (const std::exception& e) {
      if (inTransaktion) Zurueckrollen(portal);
      Fehler("Lumio_Import_VBZ_Formel", FehlerText(e));
      ergebnis = -99;
      break;
    }
  }
  CloseQuietly(rs);
  try {
    // Errors while closing are ignored, since the result is already fixed.
    portal.Close();
  } catch (const std::exception&) {
  }
  return ergebnis;
}

int32_t Lumio_Import_VBZ_aritmetic_Zaehler(db::Connection& basis, int32_t meterId) {
  db::Connection portal;
  if (!LumioLokalVerbinden(portal)) {
    PortalVerbindungFehlt();
    return -1;
  }
  int32_t ergebnis = 0;
  try {
    portal.BeginTrans();
    try {
      // Inserts without first deleting the meter's present parts. The inner catch rolls back on
      // any exception and passes it on, so the outer catches choose the result: -1 for unreadable
      // parts, -99 with a log line for database errors.
      TeileEinfuegen(basis, portal, meterId);
      portal.CommitTrans();
    } catch (...) {
      Zurueckrollen(portal);
      throw;
    }
  } catch (const TeileNichtLesbar&) {
    ergebnis = -1;
  } catch (const std::exception& e) {
    Fehler("Lumio_Import_VBZ_aritmetic_Zaehler", FehlerText(e));
    ergebnis = -99;
  }
  try {
    portal.Close();
  } catch (const std::exception&) {
  }
  return ergebnis;
}

}  // namespace orvo
