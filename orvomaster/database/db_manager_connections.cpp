/*
 * Links grid rows 1 to 4 of the database manager to the four system connection globals and their
 * connect calls. It connects, closes and reports status row by row, and shows each result as a row
 * colour. Rows whose server column is empty are skipped when connecting and when showing status.
 * Closing always goes through all four rows.
 */
#include "orvomaster/database/db_manager_connections.h"

#include <exception>

#include "orvomaster/database/connect_engine.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

// The rows that stand for databases. Row 0 is the header.
constexpr int32_t kErsteZeile = 1;
constexpr int32_t kLetzteZeile = 4;

}  // namespace

platform::db::Connection& VerbindungDerZeile(int32_t zeile) {
  switch (zeile) {
    case 1:
      return adobasis;
    case 2:
      return ado_ZStaende;
    case 3:
      return rohdaten;
    // Any row number other than 1 to 3, including one outside 1 to 4, maps to adoExport.
    default:
      return adoExport;
  }
}

bool ZeileEingerichtet(const platform::ui::FlexGrid& grid, int32_t zeile) {
  // The size checks come before TextMatrix, so a grid too small to have that row or column counts
  // as not set up instead of failing.
  return zeile < grid.Rows() && kServerSpalte < grid.Cols() &&
         !grid.TextMatrix(zeile, kServerSpalte).empty();
}

bool ZeileVerbinden(int32_t zeile) {
  switch (zeile) {
    case 1:
      return ADO_ConnectBasis();
    case 2:
      return ADO_ConnectZStaende(0);
    case 3:
      return ADO_ConnectRohdaten("");
    default:
      return ADO_ConnectExport();
  }
}

void ZeileTrennen(int32_t zeile) {
  platform::db::Connection& verbindung = VerbindungDerZeile(zeile);
  try {
    verbindung.Close();
  } catch (const std::exception&) {
  }
  // Assigning a fresh object drops the old connection entirely, not just its open state.
  verbindung = platform::db::Connection();
}

void ZeileFaerben(platform::ui::FlexGrid& grid, int32_t zeile, int32_t farbe) {
  // The colouring call works on the grid's current row, so the row has to be selected first.
  grid.SetRow(zeile);
  FlexGridZeileFaerben(grid, farbe, -1);
}

std::array<std::optional<bool>, 5> AlleDatenbankenVerbinden(platform::ui::FlexGrid& grid) {
  // Index 0 is never set. With only rows 1 and 3 set up, for example, indices 2 and 4 stay empty.
  std::array<std::optional<bool>, 5> ergebnis;
  for (int32_t zeile = kErsteZeile; zeile <= kLetzteZeile; ++zeile) {
    if (!ZeileEingerichtet(grid, zeile)) continue;
    grid.SetRow(zeile);
    const bool offen = ZeileVerbinden(zeile);
    ergebnis[zeile] = offen;
    // If colouring fails, the connect result already stored for the row is kept.
    try {
      ZeileFaerben(grid, zeile, offen ? kFarbeOffen : kFarbeGeschlossen);
    } catch (const std::exception&) {
    }
  }
  return ergebnis;
}

void AlleDatenbankenSchliessen(platform::ui::FlexGrid& grid) {
  for (int32_t zeile = kErsteZeile; zeile <= kLetzteZeile; ++zeile) {
    // All four rows are closed and whitened, whether or not they are set up.
    ZeileTrennen(zeile);
    try {
      ZeileFaerben(grid, zeile, kFarbeWeiss);
    } catch (const std::exception&) {
    }
  }
}

void StatusAlleDatenbanken(platform::ui::FlexGrid& grid) {
  for (int32_t zeile = kErsteZeile; zeile <= kLetzteZeile; ++zeile) {
    try {
      // Each row has its own try block, so an error on one row does not stop the others.
      if (!ZeileEingerichtet(grid, zeile)) continue;
      const bool offen = VerbindungDerZeile(zeile).State() == platform::db::adStateOpen;
      ZeileFaerben(grid, zeile, offen ? kFarbeOffen : kFarbeGeschlossen);
    } catch (const std::exception&) {
    }
  }
}

bool BasisMitFeldernVerbinden(int16_t& typ, DBConnectFelder felder) {
  ZeileTrennen(1);
  // The connect call signals success by returning -1. adobasis is released first, so it starts
  // from a fresh object.
  const bool offen = ADO_ConnectDB(adobasis, typ, felder.user, felder.passwort, felder.server,
                                   felder.port, felder.dbname, felder.treiber, false) == -1;
  // The engine type is recorded only on success, narrowed to 8 bits.
  if (offen) adobasisTyp = static_cast<uint8_t>(typ);
  return offen;
}

}  // namespace orvo
