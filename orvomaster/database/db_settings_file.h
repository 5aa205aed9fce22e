#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/database/connection_settings.h"

namespace platform::ui {
class FlexGrid;
}

// The settings grid of the database manager (db_settings_grid.h) and its file
// DBEinstellungen.cfg in the database folder, a grid text file (grid_text_file.h): the header
// row and one row per DB number 0 to 3 with the engine type, user, password, server, port,
// database and driver. The password column is kept empty, in the grid and in the file: no
// one reads a password back from them. The file is made mode 0600 all the same.
namespace orvo {

// DBPath & "DBEinstellungen.cfg".
std::string DBEinstellungenDatei();

// Empties the password column of every row below the header.
void PasswortSpalteLeeren(platform::ui::FlexGrid& grid);

// Loads DBEinstellungen.cfg into `grid` with one fixed row and one fixed column and the
// password column emptied. False, with the grid unchanged, when there is no such file;
// errors while reading are ignored (the grid keeps what was read).
bool DBEinstellungenLaden(platform::ui::FlexGrid& grid);

// Writes the engine-type column into Orvo.INI ([MandantSuffix] DBNr, ADO_DBNrListeSpeichern)
// and the grid into DBEinstellungen.cfg (a grid text file) with the password column empty,
// mode 0600. The file is replaced whole once the new one is on disk. False, with the reason
// in LetzterFehler, when the file could not be written; the old file then stays as it was.
bool DBEinstellungenSpeichern(platform::ui::FlexGrid& grid);

// Writes the settings of DB number `dbNr` into its grid row (dbNr + 1): the engine type as
// decimal text, then user, an empty password, server, port, database and driver.
void DBEinstellungenZeileSetzen(platform::ui::FlexGrid& grid, int16_t dbNr, int16_t typ,
                                const DBConnectFelder& felder);

}  // namespace orvo
