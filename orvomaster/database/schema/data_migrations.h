#pragma once

#include <cstdint>

// The data changes that the schema update makes between its table and column operations,
// on daoBasis: statements that fill a column just added, or repair data on every run, the
// month rows of a new SommerWinterMonate, fixed values of three collectors and the "Offline"
// link. They are numbered D1 to D28 in the order one run reaches them; the step list decides
// when each runs. None of them raises: a statement that fails is passed over, without a log
// line and without touching LetzterFehler.
namespace orvo {

// Executes the statement of migration D`number` (1, 3, 4, 5 to 20, 23 to 27; D5 to D7 are
// the ZPrf statements of MigrateZPrf). Returns false when it failed or no statement has the
// number.
bool RunDataMigration(int number);

// D2: twelve rows in a new SommerWinterMonate, SommerWinter 0 (the table numbers them 1 to
// 12). A row that cannot be added is passed over.
void AddSommerWinterMonths();

// D5 to D7, when zaehler.ZPrf is new: for the Mandant "1450" every meter gets 0 and the
// meters of level 0 get 1; for any other Mandant every meter gets 1.
void MigrateZPrf();

// D21: the maximum currents of the collectors 10, 11 and 12 (250, 120, 125). Returns the
// result of the last SetTabellenFeld (0 written, -2 not).
int16_t SetCollectorMaxCurrents();

// D22: the temperature inputs of the collectors 10, 11 and 12 (inside 155, outside 151).
// Returns the result of the last SetTabellenFeld.
int16_t SetCollectorTemperatureInputs();

// D28: adds the link definition "Offline" to MODEM when no row of that name is there.
void AddOfflineModem();

}  // namespace orvo
