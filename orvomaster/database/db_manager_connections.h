#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "orvomaster/database/connection_settings.h"
#include "platform/db/connection.h"

namespace platform::ui {
class FlexGrid;
}

// The system's four connections as the database manager shows them: grid rows 1 to 4 of the
// settings grid stand for adobasis, ado_ZStaende, rohdaten and adoExport. A row whose server
// column (4) is empty is a database that is not set up and is left alone. Rows are coloured
// green (open), red (closed or failed) or white (closed by the operator).
namespace orvo {

// OLE colours of the rows: RGB(0,255,0), RGB(255,0,0) and white.
inline constexpr int32_t kFarbeOffen = 0x00FF00;
inline constexpr int32_t kFarbeGeschlossen = 0x0000FF;
inline constexpr int32_t kFarbeWeiss = 0xFFFFFF;

// The grid column that holds the server or file of a database.
inline constexpr int32_t kServerSpalte = 4;

// The connection global of grid row 1 to 4.
platform::db::Connection& VerbindungDerZeile(int32_t zeile);

// True when the row's server column is not empty.
bool ZeileEingerichtet(const platform::ui::FlexGrid& grid, int32_t zeile);

// Reconnects the row's database with its connect operation (ADO_ConnectBasis,
// ADO_ConnectZStaende(0), ADO_ConnectRohdaten(""), ADO_ConnectExport).
bool ZeileVerbinden(int32_t zeile);

// Closes and releases the row's connection, ignoring errors.
void ZeileTrennen(int32_t zeile);

// Makes `zeile` the grid's current row and colours its cells.
void ZeileFaerben(platform::ui::FlexGrid& grid, int32_t zeile, int32_t farbe);

// Connects every row that is set up, in row order, making it the current row and colouring it
// green or red. The result per row (index 1 to 4): whether it connected, nothing when skipped.
std::array<std::optional<bool>, 5> AlleDatenbankenVerbinden(platform::ui::FlexGrid& grid);

// Closes and releases every connection and colours every row white. Never fails.
void AlleDatenbankenSchliessen(platform::ui::FlexGrid& grid);

// Colours every row that is set up green when its connection is open, else red. Never fails.
void StatusAlleDatenbanken(platform::ui::FlexGrid& grid);

// "Verbinden mit Datenbank": closes and releases adobasis, then connects it with the editor's
// fields for engine type `typ` (ADO_ConnectDB may change it) and sets adobasisTyp. True when
// open. The fields are passed as copies.
bool BasisMitFeldernVerbinden(int16_t& typ, DBConnectFelder felder);

}  // namespace orvo
