/*
 * Steps 1 to 52 of the basis update, run in order by RunUpdateSteps on one UpdateRun. Each
 * run.Step commits what came before it, and the calls up to the next Step commit together.
 * run.New() reads only the gate of the most recent Create or Add, because Call and Migrate leave
 * the gate alone, so a block under it depends on that one operation. Steps without a Create or
 * Add, such as 12, 36, 37, 44 to 47 and 50, run their procedure or migration on every start.
 */
#include "orvomaster/database/diagram_definitions.h"
#include "orvomaster/database/schema/data_migrations.h"
#include "orvomaster/database/schema/meter_place_migrations.h"
#include "orvomaster/database/schema/seed_lookup_lists.h"
#include "orvomaster/database/schema/tariff_migrations.h"
#include "orvomaster/database/schema/update_step_support.h"
#include "orvomaster/database/schema/update_steps.h"
#include "orvomaster/foundation/state.h"

namespace orvo {

// Steps 1 to 52: collectors, users, diagrams, tariffs, meter places and orders.
void RunUpdateStepsEarly(UpdateRun& run) {
  run.Step(1);
  run.Add("TaGrp", "TaNrLst", kInteger);
  run.Step(2);
  run.Add("IER", "TmOutRTSOn", kDouble);
  // Only the TmOutRTSOn outcome counts here. If that column already existed, the other three are
  // not tried here, and step 16 adds them without a condition.
  if (run.New()) {
    run.Add("IER", "TmOutSend", kDouble);
    run.Add("IER", "TmOutRTSOff", kDouble);
    run.Add("IER", "TmOutRead", kDouble);
  }
  run.Step(3);
  // No gate is read, so each of these five additions is tried on every start, and the gate after
  // the step is that of Zaehlerplatz alone.
  run.Add("zaehler", "EDISKz", Text(10));
  run.Add("zaehler", "zplznr", Text(40));
  run.Add("zaehler", "EDISEinh", Text(6));
  run.Add("zaehler", "RuvikStufe", kLong);
  run.Add("zaehler", "Zaehlerplatz", Text(40));
  run.Step(4);
  run.Add("ta", "EDISKz", Text(10));
  run.Step(5);
  // kCounter makes LBNr autoincrement. The three columns follow only in the start that created the
  // table and commit with it, so a kill leaves Benutzer either absent or with its columns added in
  // one unit.
  run.Create("Benutzer", "LBNr", kCounter);
  if (run.New()) {
    run.Add("Benutzer", "Name", Text(50));
    run.Add("Benutzer", "PW", Text(50));
    run.Add("Benutzer", "LBNrRoot", Text(150));
  }
  run.Step(6);
  run.Create("BenutzerZaehler", "Nr", kCounter);
  if (run.New()) {
    run.Add("BenutzerZaehler", "lznr", kLong);
    run.Add("BenutzerZaehler", "GrNr", kLong);
  }
  run.Step(7);
  run.Create("BenutzerListen", "Nr", kCounter);
  if (run.New()) {
    run.Add("BenutzerListen", "lLNr", kLong);
    run.Add("BenutzerListen", "lBNr", kLong);
  }
  run.Step(8);
  run.Create("BenutzerDiagramme", "Nr", kCounter);
  if (run.New()) {
    run.Add("BenutzerDiagramme", "lDNr", kLong);
    run.Add("BenutzerDiagramme", "lBNr", kLong);
  }
  run.Step(9);
  run.Create("DiaZuOrdnung", "LDNr", kLong);
  if (run.New()) {
    run.Add("DiaZuOrdnung", "LZNr", kLong);
    run.Add("DiaZuOrdnung", "Ta", kLong);
    run.Add("DiaZuOrdnung", "Farbe", kLong);
    run.Add("DiaZuOrdnung", "Jahr", kLong);
    run.Add("DiaZuOrdnung", "Quelle", kLong);
    run.Add("DiaZuOrdnung", "Einh", Text(20));
    // This runs only in the start that created DiaZuOrdnung and commits with that creation. If a
    // start is killed before the commit, the next start creates the table again and repeats the
    // call.
    run.Call(DiagrammeNeuSpeichern);
    // its curve rows into the new table.
  }
  run.Step(10);
  run.Add("DiaZuOrdnung", "meter_id", kLong);
  if (run.New()) {
    // Migration 1 runs only in the start that added meter_id, so a database that already has the
    // column never runs it again.
    run.Migrate(1);
  }
  run.Step(11);
  run.Add("IER", "AnalogEingaenge", kInteger);
  run.Step(12);
  // Step 12 has no Create or Add, so this procedure runs on every start.
  run.Call(UpdateTaGrpEinheiten);
  run.Step(13);
  run.Add("ta", "TaBezKurz", Text(5));
  // The conditions of steps 14 and 15 read this addition's gate, not the gate of TaBezKurz.
  // Example: for Mandant 2200 whose ta already has Ta_Reihenfolge, the first condition fails and
  // the second holds, so it gets one call. Mandant 2230 gets one call the same way, from the first
  // condition.
  run.Add("ta", "Ta_Reihenfolge", kInteger);
  // Step 14, committed with step 13, whose outcome it reads
  if (MandantNr == "2230" || run.New()) run.Call(UpdateTaReihenfolge);
  // Step 15, likewise: again, so a database that gains the column gets both calls.
  if (MandantNr == "2200" || run.New()) run.Call(UpdateTaReihenfolge);
  run.Step(16);  // a second attempt for the time-outs that step 2 skipped.
  run.Add("IER", "TmOutRTSOn", kDouble);
  run.Add("IER", "TmOutSend", kDouble);
  run.Add("IER", "TmOutRTSOff", kDouble);
  run.Add("IER", "TmOutRead", kDouble);
  run.Step(17);
  run.Add("Zeiten", "SommerWinter", kByte);
  run.Step(18);
  // Mon is a counter column. AddSommerWinterMonths fills the table in the same unit as its
  // creation.
  run.Create("SommerWinterMonate", "Mon", kCounter);
  if (run.New()) {
    run.Add("SommerWinterMonate", "SommerWinter", kByte);
    run.Call(AddSommerWinterMonths);
  }
  run.Step(19);
  run.Create("MSCONSExport", "Nr", kCounter);
  if (run.New()) {
    run.Add("MSCONSExport", "lznr", kLong);
    run.Add("MSCONSExport", "NAD_HN", Text(100));
    run.Add("MSCONSExport", "LOC", Text(100));
  }
  run.Step(20);
  run.Add("MSCONSExport", "LastSend", kDate);
  run.Step(21);
  run.Add("KO", "Bemerkung", Text(255));
  run.Step(22);
  run.Add("monvkkst", "TmMon", kLong);
  if (run.New()) {
    run.Call(UpdateMonvkkstTmMon);
  }
  run.Step(23);
  run.Add("TaGrp", "BasisTarif", kLong);
  if (run.New()) {
    run.Call(UpdateTaGrpBasisTarif);
  }
  run.Step(24);
  run.Add("KstListe", "Bemerkung", Text(255));
  run.Step(25);
  run.Create("VBZListe", "VBZLNr", kCounter);
  if (run.New()) {
    run.Add("VBZListe", "VBZNr", Text(100));
    run.Add("VBZListe", "VBZName", Text(100));
    run.Add("VBZListe", "Bemerkung", Text(255));
    run.Add("VBZListe", "TaGrp", kLong);
    run.Add("VBZListe", "Ta", kLong);
    run.Add("VBZListe", "Formel", Text(255));
    // VBZ_Zuordnung is tried only in the start that creates VBZListe, and its own columns only
    // when it too was created. A database that holds VBZListe without VBZ_Zuordnung does not get
    // it here.
    run.Create("VBZ_Zuordnung", "VBZNr", kLong);
    if (run.New()) {
      run.Add("VBZ_Zuordnung", "Zeile", kLong);
      run.Add("VBZ_Zuordnung", "lznr", kLong);
      run.Add("VBZ_Zuordnung", "TestWert", kDouble);
    }
  }
  run.Step(26);
  run.Add("IER", "ErfassungBis", kDate);
  run.Step(27);
  run.Add("Zaehler", "EichLaufZeit", kDouble);
  run.Add("Zaehler", "PTB_Z", Text(15));
  run.Add("Zaehler", "Hersteller", Text(20));
  run.Add("Zaehler", "ZTyp", Text(20));
  run.Add("Zaehler", "Typ", Text(20));
  run.Step(28);
  run.Add("vk", "LZPlzNr", kLong);
  run.Add("vk", "AbleseDat", kDate);
  run.Step(29);
  run.Create("tbZaehlerPlatz", "LZPlzNr", kCounter);
  if (run.New()) {
    run.Add("tbZaehlerPlatz", "ZPlzNr", Text(15));
    run.Add("tbZaehlerPlatz", "ZaehlerPlatz", Text(40));
    run.Add("tbZaehlerPlatz", "Name", Text(100));
    run.Add("tbZaehlerPlatz", "Ort", Text(60));
    run.Add("tbZaehlerPlatz", "TaGrp", kInteger);
    run.Add("tbZaehlerPlatz", "Stufe", kInteger);
    run.Add("tbZaehlerPlatz", "Feld", Text(20));
    run.Add("tbZaehlerPlatz", "ZPlatzFaktor", kDouble);
    run.Add("tbZaehlerPlatz", "Bemerkung", Text(250));
    run.Add("tbZaehlerPlatz", "LfdNr", kDouble);
  }
  run.Step(30);
  run.Create("tbZaehlerPlatzZuOrdnung", "Nr", kCounter);
  if (run.New()) {
    run.Add("tbZaehlerPlatzZuOrdnung", "LZPlzNr", kDouble);
    run.Add("tbZaehlerPlatzZuOrdnung", "lznr", kDouble);
    run.Add("tbZaehlerPlatzZuOrdnung", "EinbauDat", kDate);
    run.Add("tbZaehlerPlatzZuOrdnung", "AusbauDat", kDate);
    run.Add("tbZaehlerPlatzZuOrdnung", "EinbauZStand", kDouble);
    run.Add("tbZaehlerPlatzZuOrdnung", "AusbauZStand", kDouble);
    // UpdateZaehlerplatz fills the new assignment table in the unit that created it, so a kill
    // before the commit repeats both on the next start.
    run.Call(UpdateZaehlerplatz);
  }
  run.Step(31);
  run.Add("Analyse", "Jahr", kInteger);
  run.Add("Analyse", "Monat", kInteger);
  run.Step(32);
  run.Create("Historie", "Nr", kCounter);
  if (run.New()) {
    run.Add("Historie", "Typ", kInteger);
    run.Add("Historie", "Datum", Text(10));
    run.Add("Historie", "Version", Text(10));
    run.Add("Historie", "Text", Text(250));
  }
  run.Step(33);
  run.Create("Auftraege", "LANr", kCounter);
  if (run.New()) {
    run.Add("Auftraege", "Auftragsnummer", Text(30));
    run.Add("Auftraege", "Auftrag", Text(100));
    run.Add("Auftraege", "Datum von", kDate);
    run.Add("Auftraege", "Datum bis", kDate);
  }
  run.Step(34);
  run.Create("AuftraegeZuOrdnung", "LANr", kLong);
  if (run.New()) {
    run.Add("AuftraegeZuOrdnung", "LKstNr", kLong);
  }
  run.Step(35);
  run.Add("TaGrp", "BasisEinheitLst", Text(6));
  if (run.New()) {
    run.Call(UpdateTaGrpEinheitLst);
  }
  run.Step(36);
  run.Call(UpdateModemTCPIP);
  run.Step(37);
  run.Call(WriteZaehlertypen);
  run.Step(38);
  run.Add("ta", "Ta_Farbe", kLong);
  run.Step(39);
  run.Add("ZGruppen", "Bemerkung", Text(150));
  run.Step(40);
  run.Add("tbZaehlerPlatzZuOrdnung", "TmMonEinBau", kLong);
  run.Add("tbZaehlerPlatzZuOrdnung", "TmMonAusBau", kLong);
  // New() reads only the TmMonAusBau addition. If TmMonEinBau was added but TmMonAusBau already
  // existed, UpdateZaehlerPlatzTmMon does not run.
  if (run.New()) {
    run.Call(UpdateZaehlerPlatzTmMon);
  }
  run.Step(41);
  run.Add("Zaehler", "Raum", Text(15));
  run.Add("Zaehler", "Halle", Text(15));
  run.Step(42);
  run.Create("SummeRestZuO", "Lznr", kLong);
  if (run.New()) {
    run.Add("SummeRestZuO", "Z_Lznr", kLong);
    run.Add("SummeRestZuO", "vz", kInteger);
  }
  run.Step(43);
  run.Add("SummeRestZuO", "Lznr_Stufe", kInteger);
  run.Step(44);
  // Steps 44 to 47 carry no gate, so their procedures and migration 3 run on every start.
  run.Call(UpdateSummeRestZuO);
  run.Step(45);
  run.Call(DeleteVkAlteTarifGrp);
  run.Step(46);
  run.Call(UpdateTavkSpalten);
  run.Step(47);
  run.Migrate(3);
  run.Step(48);
  run.Add("ZStandAbgleich", "VerbAblesung", kDouble);
  run.Add("ZStandAbgleich", "VerbGemessen", kDouble);
  run.Add("ZStandAbgleich", "KorrDatum", kLong);
  run.Add("ZStandAbgleich", "KorrPos", kLong);
  run.Add("ZStandAbgleich", "KorrAltWert", kLong);
  run.Add("ZStandAbgleich", "KorrDName", Text(50));
  run.Step(49);
  run.Add("Zaehler", "MaxVerbMP", kDouble);
  run.Step(50);
  run.Call(UpdateZaehlerTarif);
  run.Step(51);
  run.Add("tbZaehlerPlatzZuOrdnung", "LastQuelle", Text(30));
  run.Add("tbZaehlerPlatzZuOrdnung", "LastEingNr", kLong);
  run.Step(52);
  // tempverb gets its verb column only in the start that creates it, in the same unit.
  run.Create("tempverb", "Lznr", kLong);
  if (run.New()) {
    run.Add("tempverb", "verb", kDouble);
  }
}

}  // namespace orvo
