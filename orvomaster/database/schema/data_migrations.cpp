/*
 * Runs the one-off data statements of the schema update against daoBasis, and each is guarded so
 * that a failing statement gives at most a false result and never an exception. Statements that
 * are plain SQL sit in kMigrations under their D number. RunDataMigration finds them there, and
 * MigrateZPrf uses it to pick D5 and D6, or D7, by MandantNr. AddSommerWinterMonths and
 * AddOfflineModem work through recordsets, and the two collector routines write single IER fields
 * through SetTabellenFeld. The catches here write nothing to LetzterFehler or to the log.
 */
#include "orvomaster/database/schema/data_migrations.h"

#include "orvomaster/database/dao_fields.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/dao_recordset.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

using platform::db::dao::Recordset;
using platform::vb::Variant;
using platform::vb::VbError;

// One statement of the update run, as the engine receives it (blanks included).
struct Migration {
  // The D number the lookup matches. The numbers have gaps (2, 21, 22 and 28 are not here), and
  // RunDataMigration finds nothing for such a number.
  int number;
  const char* sql;
};

// Searched from the front and the first match wins, so each number must appear once; the entry
// order does not decide the run order.
constexpr Migration kMigrations[] = {
    {1,
     "UPDATE DiaZuOrdnung INNER JOIN zaehler ON DiaZuOrdnung.LZNr = zaehler.LZNR "
     "SET DiaZuOrdnung.meter_id = [zaehler].[meter_id]"},
    {3, " UPDATE  vk SET vk.AblTyp = 0 Where ((vk.AblTyp Is Null)) WITH OWNERACCESS OPTION;"},
    {4,
     "    UPDATE  zaehler, tagrp, zaehler INNER JOIN tagrp ON zaehler.TARIFGRUPPE = "
     "tagrp.TAGRP_NAME Set Zaehler.TarifGrp = [TaGrp].[tagrp_nr] Where ((Zaehler.Stufe = 0) And "
     "(Zaehler.TarifGrp Is Null)) WITH OWNERACCESS OPTION;"},
    {5, " UPDATE  zaehler SET zaehler.ZPrf = 0"},
    {6, " UPDATE  zaehler SET zaehler.ZPrf = 1 Where ((Zaehler.stufe = 0))"},
    {7, " UPDATE  zaehler SET zaehler.ZPrf = 1"},
    {8, " UPDATE tavk SET tavk.ta = tavk.tarif "},
    {9, "UPDATE  MB_IndexListe SET MB_IndexListe.Speichern = True"},
    {10, "UPDATE  MB_IndexListe SET MB_IndexListe.Anzeigen = False"},
    {11, "UPDATE  MB_IndexListe SET MB_IndexListe.Faktor = 1 "},
    {12, "UPDATE zeiten SET zeiten.SommerWinterTxt = '1;1;1;0;0;0;0;0;0;1;1;1;'"},
    {13,
     "UPDATE tagrp SET tagrp.BasisEinheit = '°C', tagrp.BasisEinheitLst = '°C' "
     "WHERE (((tagrp.TAGRP_NAME)='Temperatur'))"},
    {14, " UPDATE  DISTINCTROW tagrp SET tagrp.Anl = 0 WITH OWNERACCESS OPTION;"},
    {15,
     "UPDATE  DISTINCTROW tagrp SET tagrp.Anl = 1  Where (((tagrp.Basiseinheit = '°C'))  "
     "Or (tagrp.Basiseinheit = 'bar'))  Or ((tagrp.Basiseinheit = 'pa'))  "
     "Or ((tagrp.Basiseinheit = 'Pa'))  Or ((tagrp.Basiseinheit = 'HPa'))  "
     "Or ((tagrp.Basiseinheit = '%'))  WITH OWNERACCESS OPTION;"},
    {16,
     " UPDATE  DISTINCTROW tagrp, ta, ta INNER JOIN tagrp ON ta.TA_GRPNR = tagrp.TAGRP_NR "
     "Set ta.anl = [tagrp].[anl] WITH OWNERACCESS OPTION;"},
    {17,
     " UPDATE  DISTINCTROW tagrp, zaehler, zaehler INNER JOIN tagrp ON zaehler.TARIFGRP = "
     "tagrp.TAGRP_NR Set Zaehler.anl = [tagrp].[anl] WITH OWNERACCESS OPTION;"},
    {18,
     " UPDATE  DISTINCTROW zaehler, tagrp, zaehler INNER JOIN tagrp ON zaehler.TARIFGRP = "
     "tagrp.TAGRP_NR Set Zaehler.TaGemessen = [BasisTarif] Where ((Zaehler.stufe > 0)) "
     "WITH OWNERACCESS OPTION;"},
    {19,
     "UPDATE BundesLaender SET BundesLaender.BuLa = 'Baden-Württemberg' "
     "WHERE (((BundesLaender.BuLa)='Baden-Würtenberg'));"},
    {20, " UPDATE  DISTINCTROW Zaehler SET Zaehler.TgAnfang = 0 WITH OWNERACCESS OPTION;"},
    {23, "UPDATE IER set SchaltProgramme = 8 "},
    {24, "UPDATE zaehler SET zaehler.TaGemessen = 5 WHERE (((zaehler.TARIFGRP)=1))"},
    {25,
     "UPDATE ModBusGeraeteListe SET ModBusGeraeteListe.RegisterOffset = 1 "
     "WHERE (((ModBusGeraeteListe.Typ)='Prodata2'));"},
    {26, " UPDATE  zaehler SET zaehler.OMKorrZstand = 0"},
    {27, " Update ModBusGeraeteRegister set Faktor = 1 "},
};

// Executes a statement; a failure is passed over and reported only by the result.
bool ExecuteQuietly(const char* sql) {
  try {
    daoBasis.Execute(sql);
    return true;
  } catch (const VbError&) {
    // A missing table or column also ends here, so the caller gets the same false as for an
    // unknown number.
    return false;
  }
}

// Writes one field of a collector row; the result of SetTabellenFeld.
int16_t SetCollectorField(int16_t collector, const char* field, int16_t value) {
  // Writes the IER row whose IERNr equals `collector`, with the value passed as a 16-bit Variant.
  return SetTabellenFeld(daoBasis, "IER", "IERNr", Variant(collector), field, Variant(value));
}

}  // namespace

// For example, 2 matches no entry, so the loop ends and false comes back without any statement
// being run.
bool RunDataMigration(int number) {
  for (const Migration& migration : kMigrations) {
    if (migration.number == number) return ExecuteQuietly(migration.sql);
  }
  return false;
}

void AddSommerWinterMonths() {
  Recordset months;
  try {
    months = daoBasis.OpenRecordset("SommerWinterMonate");
  } catch (const VbError&) {
    return;  // every one of the twelve rounds would fail the same way
  }
  // Only SommerWinter is set and Mon is left to the table. Each round is guarded on its own, so
  // one failed row does not stop the others.
  for (int month = 1; month <= 12; ++month) {
    try {
      months.AddNew();
      months.Fields("SommerWinter").SetValue(Variant(int16_t{0}));
      months.Update();
    } catch (const VbError&) {
      // A failed Update can leave the added row pending; cancelling it lets the next AddNew start
      // on an empty buffer.
      if (months.EditMode() != 0) months.CancelUpdate();
    }
  }
  months.Close();
}

void MigrateZPrf() {
  if (MandantNr == "1450") {
    // Order matters here. D5 first sets every meter to 0, then D6 sets level 0 to 1, so a level-0
    // meter gets 1 and a level-1 meter 0. The reverse order would leave every meter at 0.
    RunDataMigration(5);
    RunDataMigration(6);
  } else {
    RunDataMigration(7);
  }
}

int16_t SetCollectorMaxCurrents() {
  // The results for collectors 10 and 11 are dropped; only the write to 12 decides what comes
  // back.
  SetCollectorField(10, "PMaxStrom", 250);
  SetCollectorField(11, "PMaxStrom", 120);
  return SetCollectorField(12, "PMaxStrom", 125);
}

int16_t SetCollectorTemperatureInputs() {
  int16_t result = 0;
  for (int16_t collector : {int16_t{10}, int16_t{11}, int16_t{12}}) {
    SetCollectorField(collector, "TempInnenEing", 155);
    // Overwritten on each round, so the result is that of collector 12's TempAussenEing write.
    result = SetCollectorField(collector, "TempAussenEing", 151);
  }
  return result;
}

void AddOfflineModem() {
  try {
    Recordset offline = daoBasis.OpenRecordset(
        "SELECT MODEM.ModemName FROM MODEM WHERE MODEM.ModemName = 'Offline'",
        platform::db::dao::dbOpenSnapshot);
    // A snapshot that is at Eof right after opening holds no 'Offline' row.
    const bool present = !offline.Eof();
    offline.Close();
    // Inserting only when the row is absent makes a second call add nothing.
    if (!present) daoBasis.Execute("INSERT INTO MODEM (ModemName) values ('Offline')");
  } catch (const VbError&) {
    // Passed over like every other statement of the run.
  }
}

}  // namespace orvo
