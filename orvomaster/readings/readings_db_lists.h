#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace platform::db {
class Connection;
}
namespace platform::ui {
class FlexGrid;
}

namespace orvo {

struct TolvTyp;

// The lists and deletes of the readings-database panel on the readings connection: the meter
// list of a collector from table zaehler, and the deletes of a listed meter's readings after
// or before a time.

// True when `grid` holds a list of meters: its header cell (0, 0), upper-cased, is "LZNR".
bool IstZaehlerliste(const platform::ui::FlexGrid& grid);

// The meter numbers of rows 1 to Rows - 1 of a meter list, read from column 0 by their
// leading digits ("12a" gives 12, an empty cell 0).
std::vector<double> ZaehlerDerListe(const platform::ui::FlexGrid& grid);

// The stored tm (UTC) of a local date or date text: its Tm less the summer-time hour and one
// hour more.
int32_t LoeschGrenzeUtc(const platform::vb::Variant& datum);

// Deletes from zaehlerstaende the readings of every meter in `zaehler` whose tm lies after
// (`nach`) or before `grenze`, all in one transaction. False when the connection is not open
// or a statement fails; the transaction is then rolled back and LetzterFehler holds the reason.
bool ZaehlerstaendeLoeschen(platform::db::Connection& connection,
                            const std::vector<double>& zaehler, int32_t grenze, bool nach);

// Fills `grid` with the meters of `tolv` as table zaehler of `connection` holds them (rows of
// its collector with stufe above 0): one row per input with the input number in column 0,
// "[lznr] " in front where a meter sits on it, and its number, name, tariff group, factor,
// pulse value and last M-Bus read time. A statement that fails leaves its text in
// LetzterFehler and the fill goes on; the window handles its events once per meter. When the
// query cannot be opened the rows stand without meters and the result is false.
bool ZaehlerlisteLaden(platform::db::Connection& connection, const TolvTyp& tolv,
                       platform::ui::FlexGrid& grid);

}  // namespace orvo
