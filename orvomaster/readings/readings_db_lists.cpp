/*
 * Lists meters of a collector in a grid and deletes their stored readings. Two small helpers read
 * a grid: one recognises a meter list by its header cell, the other reads column 0 as meter
 * numbers. LoeschGrenzeUtc turns a local date into the tm bound that ZaehlerstaendeLoeschen
 * compares against. ZaehlerstaendeLoeschen runs one parameterised delete per meter inside a single
 * transaction. ZaehlerlisteLaden fills the grid from a bound query on table zaehler. Both database
 * functions report failures through the shared LetzterFehler.
 */
#include "orvomaster/readings/readings_db_lists.h"

#include <QtCore/QString>
#include <array>
#include <exception>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/ado_enums.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

bool IstZaehlerliste(const platform::ui::FlexGrid& grid) {
  // An empty grid has no cell (0, 0) to read, so it is rejected before TextMatrix is called.
  if (grid.Rows() < 1 || grid.Cols() < 1) return false;
  // Upper-casing makes "lznr" and "Lznr" match too; blanks are not trimmed, so " LZNR" does not.
  return QString::fromStdString(grid.TextMatrix(0, 0)).toUpper() == "LZNR";
}

std::vector<double> ZaehlerDerListe(const platform::ui::FlexGrid& grid) {
  std::vector<double> zaehler;
  // Row 0 is the header, so a grid with one row or no rows gives an empty list, and so does a grid
  // without column 0.
  if (grid.Cols() < 1) return zaehler;
  for (int32_t row = 1; row < grid.Rows(); ++row) {
    // A cell that reads as 0 is still added, so a delete is also run for lznr 0.
    zaehler.push_back(vb::Val(grid.TextMatrix(row, 0)));
  }
  return zaehler;
}

int32_t LoeschGrenzeUtc(const vb::Variant& datum) {
  const int32_t t = DateToTm(datum, false);
  // The summer-time offset is taken at t itself. With the test dates, 15.01.2024 00:00 gives
  // 1705273200 and 01.07.2024 00:00 gives 1719784800, so the extra offset applies only in the
  // summer case.
  return t - GetSommerzeitOffset(vb::Variant::Long(t)) - 3600;
}

bool ZaehlerstaendeLoeschen(db::Connection& connection, const std::vector<double>& zaehler,
                            int32_t grenze, bool nach) {
  // Checked before BeginTrans, so a closed connection never opens a transaction.
  if (connection.State() != db::adStateOpen) {
    LetzterFehler = "Keine Verbindung zur Datenbank";
    return false;
  }
  // Set only once BeginTrans has returned, so the catch rolls back only a transaction that exists.
  bool offen = false;
  try {
    connection.BeginTrans();
    offen = true;
    db::Command command;
    command.SetActiveConnection(connection);
    // Both comparisons are strict, so a reading exactly at grenze is kept in either mode.
    command.SetCommandText(nach ? "delete from zaehlerstaende where lznr = ? and tm > ?"
                                : "delete from zaehlerstaende where lznr = ? and tm < ?");
    // Parameter 0 is a placeholder that the loop overwrites with each meter number; parameter 1,
    // the bound, is the same for every meter.
    command.AppendParameter(vb::Variant(0.0));
    command.AppendParameter(vb::Variant::Long(grenze));
    // An empty list executes nothing and still commits, so the result is true.
    for (double lznr : zaehler) {
      command.SetParameter(0, vb::Variant(lznr));
      command.Execute();
    }
    // The commit is reached only after every delete has run; a throw from any Execute skips it.
    connection.CommitTrans();
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    // LetzterFehler is set before the rollback, and the rollback is given no text target, so the
    // delete's reason is kept.
    if (offen) SkipOnFault([&connection] { connection.RollbackTrans(); });
    return false;
  }
}

bool ZaehlerlisteLaden(db::Connection& connection, const TolvTyp& tolv,
                       platform::ui::FlexGrid& grid) {
  db::Recordset rs;
  // geoeffnet is false when the query could not be opened. The grid is still cleared and given its
  // input rows below.
  const bool geoeffnet = OpenBoundQuery(connection, rs,
                                        " SELECT * from zaehler where zquelle = ? and"
                                        " zaehler.stufe > 0 order by eingnr",
                                        {vb::Variant(tolv.iername)});
  std::string fehler;
  grid.Clear();
  // Row r holds input r, so a record's EINGNR is used directly as its row index.
  grid.SetRows(tolv.AnzEing + 1);
  for (int32_t r = 1; r <= tolv.AnzEing; ++r) grid.SetTextMatrix(r, 0, std::to_string(r));
  grid.SetCols(8);
  const std::array<const char*, 8> kopf = {"[lznr] Eing", "Zählerplatz", "Zählernummer",
                                           "Zählername",  "Tarifgruppe", "Faktor",
                                           "Impulse",     "MB LastRead"};
  for (int32_t col = 0; col < 8; ++col) grid.SetTextMatrix(0, col, kopf[col]);
  for (int32_t col = 1; col <= 3; ++col) grid.SetColAlignment(col, 1);
  // felder[i] goes to column i + 2, so the list starts at the Zählernummer column.
  const std::array<const char*, 5> felder = {"znr", "zname", "Tarifgruppe", "Faktor", "Impulse"};
  while (geoeffnet && !rs.Eof()) {
    // Events are handled once per record so the window stays responsive while a long list loads.
    platform::ui::DoEvents();
    // Starts at -1, so a record whose EINGNR cannot be read makes every cell write below fail into
    // fehler instead of filling some row.
    int32_t r = -1;
    SkipOnFault([&] { r = vb::CLng(rs.Fields("EINGNR").Value()); }, &fehler);
    // A meter on an input the collector does not have fails its cell writes, as its row is
    // missing; the text of the failure is kept.
    SkipOnFault(
        [&] {
          // For input 3 with lznr 17 the cell becomes "[17] 3"; a second record on the same input
          // adds a second prefix in front.
          grid.SetTextMatrix(
              r, 0, "[" + vb::CStr(rs.Fields("lznr").Value()) + "] " + grid.TextMatrix(r, 0));
        },
        &fehler);
    for (int32_t i = 0; i < 5; ++i) {
      SkipOnFault([&] { grid.SetTextMatrix(r, i + 2, vb::CStr(rs.Fields(felder[i]).Value())); },
                  &fehler);
    }
    SkipOnFault(
        [&] {
          // A missing or unconvertible MB_LastRead fails only this cell.
          int32_t tm = vb::CLng(rs.Fields("MB_LastRead").Value());
          grid.SetTextMatrix(r, 7, vb::CStr(TmToDate(tm)));
        },
        &fehler);
    rs.MoveNext();
  }
  // When the query did not open, the loop never ran and the recordset is not closed.
  if (!geoeffnet) return false;
  // A failure to close does not change the result.
  SkipOnFault([&rs] { rs.Close(); });
  // LetzterFehler is written only when a cell failed, so an earlier text otherwise stays.
  if (!fehler.empty()) LetzterFehler = fehler;
  return true;
}

}  // namespace orvo
