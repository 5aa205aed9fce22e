#pragma once

#include "platform/vb/variant.h"

// The migrations of the tariff model that the schema update runs on daoBasis: unit and
// measuring columns of the tariff groups, base tariffs, the display order of tariffs, the
// three gas tariffs and the per-row form of each meter's tariff list (table tazuordnung).
// Unless a procedure says otherwise, an error ends it at the failing statement and reaches
// the caller (the update run passes it over); rows written before it stay written. What is
// said to happen "in one transaction" is a transaction of its own when none is open on
// daoBasis, and a savepoint of the open one (the update step's) otherwise.
namespace orvo {

// Adds BasisEinheit, MessBasis and MessDauer to TaGrp and, only when MessDauer was new,
// fills the three from the group names (the last matching name rule wins), in one
// transaction that an error rolls back.
void UpdateTaGrpEinheiten();

// Sets Ta_Reihenfolge of the tariffs 1 to 5 to 3, 4, 2, 5, 1; a missing tariff is skipped.
void UpdateTaReihenfolge();

// Sets BasisTarif of every tariff group: 5 for group 1, else the first tariff of the group;
// a group without tariffs keeps its value.
void UpdateTaGrpBasisTarif();

// Sets BasisEinheitLst, MessBasis and MessDauer of every tariff group from its upper-cased
// name (the last matching rule wins).
void UpdateTaGrpEinheitLst();

// Deletes the vk rows read under another tariff group than their meter has now (rows with
// an empty group on either side stay) and logs how many went.
void DeleteVkAlteTarifGrp();

// Renames tavk.ma_monat to monat and tavk.ma_jahr to jahr; a rename that fails (the column
// is missing or renamed already) is passed over.
void UpdateTavkSpalten();

// Gives every meter above level 0 without a tariff list (TARIF Null) one: its tazuordnung
// rows when it has any, else "1;2;3;5;" for group 1, else its group's base tariff. A meter
// whose group has no base tariff is logged and left as it is. The rows and TARIF of one
// meter are written in one transaction; when it fails it is rolled back, logged, and the next
// meter follows.
void UpdateZaehlerTarif();

// Replaces the tazuordnung rows of meter `lznr` by one row per field of `liste` (a ";" field
// text; a field that does not start with a number gives tariff 0), in one transaction.
// Traps every error: rolls back, keeps its text in LetzterFehler, beeps and logs
// "Fehler in WriteTaZuordnung : ...".
void WriteTaZuordnung(const platform::vb::Variant& lznr, const platform::vb::Variant& liste);

// Turns the tariffs of the group named Gas into "Gas kWh", "Gas Betr. m3" and "Gas Norm m3"
// while the group holds fewer than three tariff names: the first tariff is renamed, the other
// two are added, all in one transaction, so an error leaves the group as it was. Does nothing
// when no group named Gas has a tariff.
void UpdateGasTarife();

// Stores in every gas group (name holding GAS in any case) the numbers of its tariffs whose
// designation holds NORM, BETR and KWH in TaNrNorm, TaNrBetr and TaNrkWh.
void UpdateTaGrpGasTarifNr();

}  // namespace orvo
