/*
 * Applies schema steps 53 to 99, in order, on one UpdateRun. Each run.Step(n) opens a step, and
 * the calls up to the next Step belong to it: tables are created, columns are added, and numbered
 * migrations or seeding functions run. Many of those calls sit behind run.New(), so they act only
 * when the Create or Add just before them made something new. The order matters because later
 * steps add columns to tables that earlier steps create; for example, steps 63 to 65 extend
 * MB_IndexListe from step 53. The holiday step seeds several lookup tables, then writes dated
 * holidays for eleven years, each year guarded on its own.
 */
#include <exception>
#include <string>

#include "orvomaster/database/diagram_definitions.h"
#include "orvomaster/database/schema/data_migrations.h"
#include "orvomaster/database/schema/meter_place_migrations.h"
#include "orvomaster/database/schema/seed_holidays.h"
#include "orvomaster/database/schema/seed_lookup_lists.h"
#include "orvomaster/database/schema/tariff_migrations.h"
#include "orvomaster/database/schema/update_step_support.h"
#include "orvomaster/database/schema/update_steps.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/dates.h"
#include "platform/vb/variant.h"

namespace orvo {
namespace {

// The holiday dates of the year `offset` years from the current one (read from the clock at
// each call); an error ends that year's filling only.
void WriteFeiertageDatumGuarded(int offset) {
  // The error is caught and not rethrown, so the caller's year loop goes on with the next offset.
  try {
    // For offset -3 in year Y, the holidays of year Y-3 are written.
    WriteFeiertageDatum(platform::vb::Variant(platform::vb::Year(platform::vb::Now()) + offset));
  } catch (const std::exception& error) {
    // Each caught error overwrites LetzterFehler, so only the text of the last failing year stays.
    LetzterFehler = error.what();
  }
}

}  // namespace

// Steps 53 to 99: M-Bus lists, readings and logs, the holiday calendar, gas and grid levels.
void RunUpdateStepsMiddle(UpdateRun& run) {
  // The further MB_IndexListe columns go in only when run.New() reports that this Create made the
  // table now.
  run.Step(53);
  run.Create("MB_IndexListe", "Lznr", kLong);
  if (run.New()) {
    run.Add("MB_IndexListe", "MBIndex", kInteger);
    run.Add("MB_IndexListe", "Art", Text(20));
    run.Add("MB_IndexListe", "Einheit", Text(20));
    run.Add("MB_IndexListe", "Speichern", kBoolean);
  }
  run.Step(54);
  run.Add("zaehler", "MB_Medium", Text(20));
  run.Add("zaehler", "MB_Version", Text(20));
  run.Add("zaehler", "MB_Id", Text(20));
  run.Step(55);
  // Migrate(4) is not behind run.New(), so it is attempted on every run that reaches step 55.
  run.Migrate(4);
  run.Step(56);
  run.Add("zaehler", "ZPrf", kByte);
  if (run.New()) {
    // MigrateZPrf runs only when the ZPrf column was just added, so existing values are not
    // migrated again.
    run.Call(MigrateZPrf);
  }
  run.Step(57);
  run.Create("ZaehlerStaende", "Lznr", kLong);
  if (run.New()) {
    run.Add("ZaehlerStaende", "Tm", kLong);
    run.Add("ZaehlerStaende", "DT", kDate);
    run.Add("ZaehlerStaende", "ZStand", kDouble);
    run.Add("ZaehlerStaende", "Ta", kInteger);
  }
  run.Step(58);
  run.Create("ImpKorrLog", "Lznr", kLong);
  if (run.New()) {
    run.Add("ImpKorrLog", "DName", Text(100));
    run.Add("ImpKorrLog", "FilePos", kLong);
    run.Add("ImpKorrLog", "Tm", kLong);
    run.Add("ImpKorrLog", "DT", kDate);
    run.Add("ImpKorrLog", "diff", kDouble);
  }
  run.Step(59);
  run.Create("OrvoLOG", "Datum", kDate);
  if (run.New()) {
    run.Add("OrvoLOG", "User", Text(30));
    run.Add("OrvoLOG", "Flag", kByte);
    run.Add("OrvoLOG", "Text", Text(250));
  }
  // The columns the table log writes; attempted on every run so an older OrvoLOG gains them.
  run.Add("OrvoLOG", "ERRDATE", kDate);
  run.Add("OrvoLOG", "USERNAME", Text(100));
  run.Add("OrvoLOG", "ERRORTEXT", Text(255));
  run.Step(60);
  run.Add("IER", "LastInit", kLong);
  run.Step(61);
  run.Add("tavk", "tarif", kLong);
  run.Add("tavk", "ta", kLong);
  if (run.New()) {
    // Migrate(8) depends on the two tavk columns added just above.
    run.Migrate(8);
  }
  run.Step(62);
  run.Create("ZStandKorrLog", "Lznr", kLong);
  if (run.New()) {
    run.Add("ZStandKorrLog", "Datum", kDate);
    run.Add("ZStandKorrLog", "AblMonAnfangZStandAlt", kDouble);
    run.Add("ZStandKorrLog", "AblMonAnfangZStand", kDouble);
    run.Add("ZStandKorrLog", "Verb", kDouble);
    run.Add("ZStandKorrLog", "AblDat", kDate);
    run.Add("ZStandKorrLog", "txt", Text(200));
  }
  run.Step(63);
  run.Add("MB_IndexListe", "Anzeigen", kBoolean);
  if (run.New()) {
    // Both migrations run only after the new Anzeigen column, and in this order.
    run.Migrate(9);
    run.Migrate(10);
  }
  run.Step(64);
  run.Add("MB_IndexListe", "Faktor", kDouble);
  if (run.New()) {
    run.Migrate(11);
  }
  run.Step(65);
  run.Add("MB_IndexListe", "Farbe", kLong);
  run.Add("MB_IndexListe", "MBTyp", kByte);
  run.Add("MB_IndexListe", "TarifNr", kInteger);
  run.Add("MB_IndexListe", "Reihenfolge", kInteger);
  run.Step(66);
  run.Create("MBusWerte", "lznr", kLong);
  run.SetGate(0);  // the value columns are attempted whether the table is new or not
  run.Add("MBusWerte", "Tm", kLong);
  run.Add("MBusWerte", "Idx", kLong);
  run.Add("MBusWerte", "Wert", kDouble);
  run.Step(67);
  run.Create("JM", "LIERNr", kLong);
  if (run.New()) {
    run.Add("JM", "Tm", kLong);
    // The loop makes 60 columns with a zero-padded name: i=7 gives "E07" and i=12 gives "E12".
    for (int i = 1; i <= 60; ++i) {
      std::string column = (i < 10 ? "E0" : "E") + std::to_string(i);
      // The type and size are given here as a pair rather than through the kDouble constant.
      run.Add("JM", column.c_str(), {platform::db::dbDouble, 20});
    }
  }
  run.Step(68);
  run.Create("Feiertage", "LFTgNr", kCounter);
  // The whole calendar setup sits inside this branch. BundesLaender, FeierTgBuLa, FeiertageDatum
  // and the Firmendaten column are touched only when Feiertage was created in this run.
  if (run.New()) {
    run.Add("Feiertage", "FTgNr", kLong);
    run.Add("Feiertage", "Tag", Text(30));
    run.Add("Feiertage", "Typ1", kLong);
    run.Call(WriteFeiertage);
    run.Create("BundesLaender", "BuLNr", kCounter);
    // This New() now reports on the BundesLaender Create just above, not on Feiertage.
    if (run.New()) {
      run.Add("BundesLaender", "BuLaKurz", Text(2));
      run.Add("BundesLaender", "BuLa", Text(25));
      run.Add("BundesLaender", "FTgTxt", Text(250));
      run.Call(WriteBundesLaender);
    }
    run.Create("FeierTgBuLa", "BuLNr", kLong);
    if (run.New()) {
      run.Add("FeierTgBuLa", "FTgNr", kLong);
    }
    // WriteFeierTgBuLa runs whether or not FeierTgBuLa was new, though still only inside the
    // new-Feiertage branch.
    run.Call(WriteFeierTgBuLa);
    run.Create("FeiertageDatum", "FTgNr", kLong);
    if (run.New()) {
      run.Add("FeiertageDatum", "Datum", kDate);
      run.Add("FeiertageDatum", "Jahr", kLong);
      run.Add("FeiertageDatum", "JulDat", kLong);
    }
    // The dates of the current year and the five after it, then of the five before it.
    for (int offset : {0, 1, 2, 3, 4, 5, -1, -2, -3, -4, -5}) {
      // run.Intact() is checked before each year, so once the run is no longer intact the
      // remaining years are skipped, while an exception inside one year is absorbed by the guard.
      if (run.Intact()) WriteFeiertageDatumGuarded(offset);
    }
    // The company's state column is added last, after the holiday dates are filled.
    run.Add("Firmendaten", "FirmaBuLaNr", kLong);
  }
  run.Step(69);
  run.Add("vk", "AblTyp", kLong);
  run.Step(70);
  run.Add("MB_IndexListe", "MBIndex", kLong);
  if (run.New()) {
    run.Add("MB_IndexListe", "MBTyp", kLong);
  }
  run.Step(71);
  run.Add("zaehler", "BulaNr", kLong);
  run.Add("zaehler", "ZeitenNr", kLong);
  run.Step(72);
  // UpdateGasTarife runs unconditionally each time this step is reached.
  run.Call(UpdateGasTarife);
  run.Step(73);
  run.Create("GasFaktoren", "Lznr", kLong);
  if (run.New()) {
    run.Add("GasFaktoren", "TmMon", kLong);
    run.Add("GasFaktoren", "Brennwert", kDouble);
    run.Add("GasFaktoren", "U_Faktor", kDouble);
  }
  run.Step(74);
  run.Add("GasFaktoren", "Preis", kDouble);
  run.Step(75);
  run.Create("GasVk", "Lznr", kLong);
  if (run.New()) {
    run.Add("GasVk", "TmMon", kLong);
    run.Add("GasVk", "Ta", kLong);
    run.Add("GasVk", "Verb", kDouble);
  }
  run.Step(76);
  run.Add("Zeiten", "SommerWinterTxt", Text(30));
  if (run.New()) {
    run.Migrate(12);
  }
  run.Step(77);
  run.Migrate(13);
  run.Step(78);
  run.Add("zaehler", "fmax", kDouble);
  run.Add("zaehler", "fmin", kDouble);
  run.Add("zaehler", "MBMin", kDouble);
  run.Add("zaehler", "MBMax", kDouble);
  run.Step(79);
  run.Add("tagrp", "Anl", kByte);
  if (run.New()) {
    run.Migrate(14);
  }
  // Step 80, committed with step 79, whose outcome it reads
  if (run.force() || run.New()) run.Migrate(15);
  run.Step(81);
  run.Add("ta", "Anl", kByte);
  // Step 82, committed with step 81, whose outcome it reads
  if (run.force() || run.New()) run.Migrate(16);
  run.Step(83);
  run.Add("zaehler", "Anl", kByte);
  if (run.New()) {
    run.Migrate(17);
  }
  run.Step(84);
  run.Add("zaehler", "JulDatLastFahrplanPrf", kLong);
  run.Add("zaehler", "JulDatLastKommentar", kLong);
  run.Step(85);
  run.Create("FahrplanPrf", "Lznr", kLong);
  if (run.New()) {
    run.Add("FahrplanPrf", "VonJuldat", kLong);
    run.Add("FahrplanPrf", "BisJuldat", kLong);
    run.Add("FahrplanPrf", "AnzUTage", kLong);
  }
  run.Step(86);
  run.Add("IER", "BuLaNr", kLong);
  run.Step(87);
  run.Add("zaehler", "TaGemessen", kLong);
  if (run.New()) {
    run.Migrate(18);
  }
  run.Step(88);
  run.Add("TaGrp", "TaNrNorm", kLong);
  run.Add("TaGrp", "TaNrBetr", kLong);
  run.Add("TaGrp", "TaNrkWh", kLong);
  if (run.New()) {
    // The gas tariff numbers are filled only behind run.New() after the three TaNr columns.
    run.Call(UpdateTaGrpGasTarifNr);
  }
  run.Step(89);
  run.Migrate(19);
  run.Step(90);
  run.Add("Zaehler", "TgAnfang", kLong);
  if (run.New()) {
    run.Migrate(20);
  }
  run.Step(91);
  run.Add("Zeiten", "Bemerkung", Text(250));
  run.Add("Zeiten", "NoFeiertag", kLong);
  run.Step(92);
  run.Add("Zaehler", "MB_SelectSec", Text(250));
  run.Step(93);
  run.Add("IER", "IsZStand", kLong);
  run.Add("IER", "DuplineAdr", Text(2));
  run.Step(94);
  // The export columns other than lznr are all Text(50).
  run.Create("LPEXV3", "Nr", kCounter);
  if (run.New()) {
    run.Add("LPEXV3", "lznr", kLong);
    run.Add("LPEXV3", "Kundennummer", Text(50));
    run.Add("LPEXV3", "Kundenname", Text(50));
    run.Add("LPEXV3", "eindeutigeKDNr", Text(50));
    run.Add("LPEXV3", "GEId", Text(50));
    run.Add("LPEXV3", "GEKANr", Text(50));
    run.Add("LPEXV3", "KALINr", Text(50));
    run.Add("LPEXV3", "Linie", Text(50));
    run.Add("LPEXV3", "eindeutigeLINr", Text(50));
    run.Add("LPEXV3", "ZPB", Text(50));
    run.Add("LPEXV3", "Kennzahl", Text(50));
    run.Add("LPEXV3", "Einheit", Text(50));
    run.Add("LPEXV3", "Wandlerfaktor", Text(50));
    run.Add("LPEXV3", "MPDauer", Text(50));
    run.Add("LPEXV3", "Lastsend", Text(50));
  }
  run.Step(95);
  run.Add("MODEM", "DailTmOut", kInteger);
  run.Step(96);
  run.Add("zaehler", "QuelmTyp", kByte);
  run.Step(97);
  run.Create("RepGen2", "Nr", kCounter);
  if (run.New()) {
    run.Add("RepGen2", "lznr", kLong);
    run.Add("RepGen2", "Kunde", Text(150));
    run.Add("RepGen2", "Jahr", kLong);
    run.Add("RepGen2", "N_Monat", kLong);
    run.Add("RepGen2", "A_Monat", kLong);
    run.Add("RepGen2", "N_Woche", kLong);
    run.Add("RepGen2", "A_Woche", kLong);
    run.Add("RepGen2", "N_Tag", Text(15));
    run.Add("RepGen2", "A_Tag", Text(15));
    run.Add("RepGen2", "N_MonatLinie", kDouble);
    run.Add("RepGen2", "A_MonatLinie", kDouble);
    run.Add("RepGen2", "N_WocheLinie", kDouble);
    run.Add("RepGen2", "A_WocheLinie", kDouble);
    run.Add("RepGen2", "N_TagLinie", kDouble);
    run.Add("RepGen2", "A_TagLinie", kDouble);
    run.Add("RepGen2", "txtVorlage", Text(200));
    run.Add("RepGen2", "Bemerkung", Text(200));
  }
  run.Step(98);
  run.Add("Zaehler", "Netzbetreiber", kLong);
  run.Step(99);
  run.Create("NetzEbenen", "NE_Nr", kCounter);
  if (run.New()) {
    run.Add("NetzEbenen", "NE_Kurz", Text(8));
    run.Add("NetzEbenen", "NE_Lang", Text(100));
    // The grid levels are seeded only into a table created in this run, so existing rows are not
    // written again.
    run.Call(WriteNetzEbenen);
  }
}

}  // namespace orvo
