/*
 * Steps 100 to 145 of the basis update, run after the middle stretch on the same UpdateRun. They
 * follow the Create, Add, Call and Migrate pattern of the earlier steps. In addition, steps 113
 * and 114 write their procedure's return value into the gate with SetGate. Several creations nest
 * a second run.New() that reads the last column added rather than the creation, and step 138 also
 * depends on MandantNr. Steps 129 and 145 have no gate and run on every start; RunUpdateSteps then
 * calls Finish to commit step 145.
 */
#include "orvomaster/database/diagram_definitions.h"
#include "orvomaster/database/schema/data_migrations.h"
#include "orvomaster/database/schema/meter_place_migrations.h"
#include "orvomaster/database/schema/seed_lookup_lists.h"
#include "orvomaster/database/schema/seed_modbus_devices.h"
#include "orvomaster/database/schema/tariff_migrations.h"
#include "orvomaster/database/schema/update_step_support.h"
#include "orvomaster/database/schema/update_steps.h"
#include "orvomaster/foundation/state.h"

namespace orvo {

// Steps 100 to 145: outputs, organisation, reports, Modbus lists and the last link row.
void RunUpdateStepsLate(UpdateRun& run) {
  run.Step(100);
  // These four additions are not gated, so each is tried on every start.
  run.Add("vk", "PMaxEig", kDouble);
  run.Add("vk", "PMaxEigTm", kLong);
  run.Add("vk", "PMaxEVU", kDouble);
  run.Add("vk", "PMaxEVUTm", kLong);
  run.Step(101);
  run.Create("AusgangTypen", "Nr", kCounter);
  if (run.New()) {
    run.Add("AusgangTypen", "Quelm_Typ", kByte);
    run.Add("AusgangTypen", "Name", Text(250));
    run.Add("AusgangTypen", "Erklaerung", Text(250));
    // WriteAusgangTypen seeds the list only in the start that created AusgangTypen, and the
    // seeding commits with the creation.
    run.Call(WriteAusgangTypen);
  }
  run.Step(102);
  run.Create("Ausgaenge", "LAusgNr", kCounter);
  if (run.New()) {
    run.Add("Ausgaenge", "Nr", kLong);
    run.Add("Ausgaenge", "LBraskNr", kLong);
    run.Add("Ausgaenge", "Name", Text(50));
    run.Add("Ausgaenge", "MinEin", kDouble);
    run.Add("Ausgaenge", "MinAus", kDouble);
    run.Add("Ausgaenge", "MaxAus", kDouble);
    run.Add("Ausgaenge", "Prio", kDouble);
    run.Add("Ausgaenge", "PMax", kDouble);
    run.Add("Ausgaenge", "Verz", kDouble);
    run.Add("Ausgaenge", "Bemerkung", Text(200));
  }
  run.Step(103);
  // None of these nine additions is gated, and the step commits whichever of them the DDL layer
  // made.
  run.Add("Ausgaenge", "VerkOeffnungsZeitVorlauf", kLong);
  run.Add("Ausgaenge", "VerkOeffnungsZeitNachlauf", kLong);
  run.Add("Ausgaenge", "SchaltProgNr", kLong);
  run.Add("Ausgaenge", "VerkOr", kLong);
  run.Add("Ausgaenge", "VerkAND", kLong);
  run.Add("Ausgaenge", "AnalogVon", kDouble);
  run.Add("Ausgaenge", "AnalogBis", kDouble);
  run.Add("Ausgaenge", "VerkMitAnlEingNr", kLong);
  run.Add("Ausgaenge", "PMax", kLong);
  run.Step(104);
  run.Add("Zaehler", "EinheitenFaktor", kDouble);
  run.Add("Zaehler", "MB_ZyklusZeit", kLong);
  run.Add("Zaehler", "MB_LastRead", kLong);
  run.Add("Zaehler", "MB_Einheit", Text(35));
  run.Add("Zaehler", "MB_WaitRead", kLong);
  run.Add("Zaehler", "Code", kLong);
  run.Add("Zaehler", "MinVerb", kDouble);
  run.Add("Zaehler", "MaxVerb", kDouble);
  run.Step(105);
  run.Create("HLZ_Jahreszeiten", "L_JZNr", kCounter);
  if (run.New()) {
    run.Add("HLZ_Jahreszeiten", "Nr", kLong);
    run.Add("HLZ_Jahreszeiten", "Jahreszeit", Text(50));
    // This inner New() reads the Jahreszeit addition, not the creation. The seeding therefore
    // needs the table created and that column added in this start.
    if (run.New()) {
      run.Call(WriteHLZJahreszeiten);
    }
  }
  run.Step(106);
  run.Create("BenutzerTypen", "lBNTypNr", kCounter);
  if (run.New()) {
    run.Add("BenutzerTypen", "TypNr", kLong);
    run.Add("BenutzerTypen", "Typ", Text(50));
    // As in step 105, WriteBenutzerTypen needs both the creation and the Typ column to be new in
    // this start.
    if (run.New()) {
      run.Call(WriteBenutzerTypen);
    }
  }
  run.Step(107);
  run.Add("Benutzer", "BTyp", kLong);
  run.Step(108);
  run.Create("Standorte", "lStoNr", kCounter);
  if (run.New()) {
    run.Add("Standorte", "StoNr", kLong);
    run.Add("Standorte", "StoName", Text(50));
    run.Add("Standorte", "GrundFlaeche", kDouble);
    run.Add("Standorte", "NutzFlaeche", kDouble);
    run.Add("Standorte", "VKFlaeche", kDouble);
  }
  run.Step(109);
  run.Create("Gebaude", "lGebNr", kCounter);
  if (run.New()) {
    run.Add("Gebaude", "GebNr", kLong);
    run.Add("Gebaude", "GebTypNr", kLong);
    run.Add("Gebaude", "GebName", Text(50));
    run.Add("Gebaude", "GrundFlaeche", kDouble);
    run.Add("Gebaude", "NutzFlaeche", kDouble);
    run.Add("Gebaude", "VKFlaeche", kDouble);
  }
  run.Step(110);
  run.Create("GebaudeTypen", "lGebTypNr", kCounter);
  if (run.New()) {
    run.Add("GebaudeTypen", "GebTypNr", kLong);
    run.Add("GebaudeTypen", "GebTyp", Text(50));
    // This is likewise gated on the GebTyp addition.
    if (run.New()) {
      run.Call(WriteGebaudeTypen);
    }
  }
  run.Step(111);
  run.Create("HGZ", "lznr", kLong);
  if (run.New()) {
    run.Add("HGZ", "Juldat", kLong);
    run.Add("HGZ", "TgTemp", kLong);
    run.Add("HGZ", "GTZ2015", kDouble);
    run.Add("HGZ", "HGT2015", kDouble);
    run.Add("HGZ", "IsHzTg", kDouble);
    run.Add("HGZ", "Monat", kLong);
    run.Add("HGZ", "Jahr", kLong);
  }
  run.Step(112);
  run.Add("Firmendaten", "SpeicherModell", kLong);
  run.Step(113);
  run.Add("IER", "PMaxStrom", kDouble);
  if (run.New()) {
    // The gate now holds the result of SetCollectorMaxCurrents. No New() reads it before the first
    // Add of step 114 sets it again.
    run.SetGate(SetCollectorMaxCurrents());
  }
  run.Step(114);
  run.Add("IER", "TempInnenEing", kByte);
  run.Add("IER", "TempAussenEing", kByte);
  if (run.New()) {
    // New() here reads only the TempAussenEing addition, and the procedure's result again goes
    // into the gate without being read.
    run.SetGate(SetCollectorTemperatureInputs());
  }
  run.Step(115);
  run.Add("IER", "SchaltProgramme", kLong);
  if (run.New()) {
    // Migration 23 runs only in the start that added SchaltProgramme.
    run.Migrate(23);
  }
  run.Step(116);
  // This is an Add, not a Create: the size 16 of kCounter reaches DDL_AddFieldDAO as a size, and
  // only Create sets the autoincrement attribute. The five columns below follow only when Nr was
  // added.
  run.Add("SchaltAusgaenge", "Nr", kCounter);
  if (run.New()) {
    run.Add("SchaltAusgaenge", "Name", Text(70));
    run.Add("SchaltAusgaenge", "TmVon", kLong);
    run.Add("SchaltAusgaenge", "TmBis", kLong);
    run.Add("SchaltAusgaenge", "TgByte", kLong);
    run.Add("SchaltAusgaenge", "ZuGeordneteAusg", kLong);
  }
  run.Step(117);
  // LTolvNr is a plain kLong, so this table gets no autoincrement column.
  run.Create("HS_Dateien", "LTolvNr", kLong);
  if (run.New()) {
    run.Add("HS_Dateien", "HS_Nr", kByte);
    run.Add("HS_Dateien", "HS_DName", Text(50));
    run.Add("HS_Dateien", "HS_AnzDaten", kLong);
    run.Add("HS_Dateien", "HS_SpalteTm", kLong);
    run.Add("HS_Dateien", "HS_SpalteSpPlatzNr", kLong);
    run.Add("HS_Dateien", "HS_SpalteStartEing", kLong);
    run.Add("HS_Dateien", "HS_AnzEing", kLong);
    run.Add("HS_Dateien", "HS_BefRead", Text(2));
    run.Add("HS_Dateien", "HS_BefInfo", Text(2));
    run.Add("HS_Dateien", "HS_EingOffset", kLong);
    run.Add("HS_Dateien", "HS_EingVon", kLong);
    run.Add("HS_Dateien", "HS_EingBis", kLong);
  }
  run.Step(118);
  run.Add("IER", "SlaveVersion", Text(20));
  run.Step(119);
  // Steps 119 to 121 add the same pair of date columns to three tables, without a gate.
  run.Add("zaehler", "DT_Lastchange", kDate);
  run.Add("zaehler", "DT_LastExport", kDate);
  run.Step(120);
  run.Add("tbZaehlerPlatz", "DT_Lastchange", kDate);
  run.Add("tbZaehlerPlatz", "DT_LastExport", kDate);
  run.Step(121);
  run.Add("ZStandAbgleich", "DT_Lastchange", kDate);
  run.Add("ZStandAbgleich", "DT_LastExport", kDate);
  run.Step(122);
  run.Add("Zaehler", "SchnittstellenNr", kByte);
  if (run.New()) {
    // UpdateSchnittstellenNr runs only in the start that added SchnittstellenNr, in the same unit.
    run.Call(UpdateSchnittstellenNr);
  }
  run.Step(123);
  run.Add("Zaehler", "MBKanal", kByte);
  run.Step(124);
  run.Add("IER", "IP_POrt", kLong);
  run.Add("IER", "TmOutConnect", kDouble);
  run.Step(125);
  run.Create("RepGenListe", "LRepGenNr", kCounter);
  if (run.New()) {
    run.Add("RepGenListe", "RepGenName", Text(100));
    run.Add("RepGenListe", "RepGenBemerkung", Text(250));
    run.Add("RepGenListe", "RepGenVerz", Text(250));
  }
  run.Step(126);
  run.Create("RepGenSeiten", "LRepGenNr", kLong);
  if (run.New()) {
    run.Add("RepGenSeiten", "SeitenNr", kLong);
    run.Add("RepGenSeiten", "SeitenName", Text(250));
    run.Add("RepGenSeiten", "FormularName", Text(250));
    run.Add("RepGenSeiten", "IdxNr", kLong);
    run.Add("RepGenSeiten", "OptionTxt", Text(250));
  }
  run.Step(127);
  run.Add("tbZaehlerPlatz", "MessStellenNr", Text(250));
  run.Step(128);
  run.Add("Benutzer", "LBNrRoot", Text(100));
  run.Step(129);
  // Migration 24 has no gate and runs on every start.
  run.Migrate(24);
  run.Step(130);
  run.Add("MB_IndexListe", "ModB_Register", kLong);
  run.Add("MB_IndexListe", "ModB_VarTyp", Text(50));
  run.Add("MB_IndexListe", "EGX_ID", kLong);
  run.Add("MB_IndexListe", "IERNr", kLong);
  run.Step(131);
  run.Create("ModBusGeraeteListe", "LNr", kCounter);
  if (run.New()) {
    run.Add("ModBusGeraeteListe", "Typ", Text(50));
    run.Add("ModBusGeraeteListe", "Version", Text(30));
    run.Add("ModBusGeraeteListe", "Firmware", Text(30));
    run.Add("ModBusGeraeteListe", "Bemerkung", Text(255));
    // The device list is seeded only when this start created it, and steps 132 and 133 seed the
    // register and type lists the same way.
    run.Call(WriteModBusGeraeteListe);
  }
  run.Step(132);
  run.Create("ModBusGeraeteRegister", "Nr", kCounter);
  if (run.New()) {
    run.Add("ModBusGeraeteRegister", "Typ", kLong);
    run.Add("ModBusGeraeteRegister", "Register", kLong);
    run.Add("ModBusGeraeteRegister", "Variable", Text(30));
    run.Add("ModBusGeraeteRegister", "Einheit", Text(30));
    run.Add("ModBusGeraeteRegister", "VarTypNr", kLong);
    run.Call(WriteModBusGeraeteRegister);
  }
  run.Step(133);
  run.Create("ModBusVarTypen", "Nr", kCounter);
  if (run.New()) {
    run.Add("ModBusVarTypen", "VarTyp", Text(50));
    run.Add("ModBusVarTypen", "VarNr", kLong);
    run.Add("ModBusVarTypen", "Bemerkung", Text(150));
    run.Call(WriteModBusVarTypen);
  }
  run.Step(134);
  run.Add("IER", "ModBusAdr ", kByte);
  run.Add("IER", "ModGeraeteTyp ", kByte);
  run.Step(135);
  run.Create("FeiertageVersorger", "lVersNr", kLong);
  if (run.New()) {
    run.Add("FeiertageVersorger", "Datum", kDate);
    run.Add("FeiertageVersorger", "Juldat", kLong);
    run.Add("FeiertageVersorger", "Tag", Text(50));
  }
  run.Step(136);
  run.Add("ModBusGeraeteListe", "RegisterOffset", kByte);
  if (run.New()) {
    // Migrations 25, 26 and 27 each run only in the start that added the column just before them.
    run.Migrate(25);
  }
  run.Step(137);
  run.Add("Zaehler", "OMKorrZstand", kDouble);
  if (run.New()) {
    run.Migrate(26);
  }
  run.Step(138);
  run.Add("IER", "URL", Text(200));
  if (run.New()) {
    // Both must hold: URL was added in this start and the Mandant is 8150. A database of Mandant
    // 8150 that already has URL never gets WriteIETypen here.
    if (MandantNr == "8150") run.Call(WriteIETypen);
  }
  run.Step(139);
  run.Add("zaehler", "URL_Register", kLong);
  run.Step(140);
  run.Add("ModBusGeraeteRegister", "Faktor", kDouble);
  if (run.New()) {
    run.Migrate(27);
  }
  run.Step(141);
  run.Add("Zaehler", "ModVarTyp", kByte);
  run.Step(142);
  run.Add("IER", "Databox_ID", kLong);
  run.Step(143);
  run.Add("zaehler", "meter_ID", kLong);
  run.Step(144);
  run.Add("IER", "AnzMBusEing", kByte);
  run.Add("IER", "MAC_Adr", Text(120));
  run.Step(145);
  // Step 145 has no gate, so AddOfflineModem runs on every start. It is the last call, and Finish
  // in RunUpdateSteps commits it.
  run.Call(AddOfflineModem);
}

}  // namespace orvo
