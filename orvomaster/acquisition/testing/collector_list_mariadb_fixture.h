#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/masterdata/state.h"
#include "platform/db/testing/mariadb_test_database.h"

// For tests on the private MariaDB server: the basis tables that loading a collector record
// reads (ADO_Tolv_GetInfoAll), and a fixture with the basis and the raw data in one scratch
// database.
namespace orvo {

// The basis tables of the collector load, with the columns it names, still empty.

inline const std::vector<std::string>& CollectorTablesMariaDb() {
  static const std::vector<std::string> statements = {
      "CREATE TABLE MODEM (ModemName VARCHAR(50) PRIMARY KEY, Com VARCHAR(10), Baud INT, "
      "SetDefault VARCHAR(50), InitString VARCHAR(100), DialCommand VARCHAR(50), Typ INT, "
      "DailTmOut SMALLINT)",
      "CREATE TABLE IER (iernr INT PRIMARY KEY, iername VARCHAR(50), KNOTENADR INT, "
      "VERBINDUNG VARCHAR(50), LVerbNr INT, MODEMNR VARCHAR(50), EINGAENGE SMALLINT, "
      "Ausgaenge SMALLINT, IERTyp VARCHAR(50), ERFASSUNGAB VARCHAR(30), TmOutRTSOn DOUBLE, "
      "TmOutSend DOUBLE, TmOutRTSOff DOUBLE, TmOutRead DOUBLE, AnalogEingaenge SMALLINT, "
      "LastInit INT, BuLaNr INT, DuplineAdr VARCHAR(2), PMaxStrom DOUBLE, "
      "TempInnenEing TINYINT UNSIGNED, TempAussenEing TINYINT UNSIGNED, IP_POrt INT, "
      "TmOutConnect DOUBLE, Databox_ID INT, AnzMBusEing TINYINT UNSIGNED)",
      "CREATE TABLE Zaehler (LZNR INT PRIMARY KEY, ZQUELLE VARCHAR(50), EINGNR SMALLINT, "
      "STUFE SMALLINT, ZNR VARCHAR(100), ZNAME VARCHAR(100), FAKTOR DOUBLE, IMPULSE DOUBLE, "
      "`OFFSET` DOUBLE, TARIF VARCHAR(255), TARIFGRP INT, TARIFGRUPPE VARCHAR(50), "
      "TaGemessen INT, QuelmTyp TINYINT UNSIGNED, ModVarTyp TINYINT UNSIGNED, "
      "SchnittstellenNr TINYINT UNSIGNED)",
      "CREATE TABLE TAGRP (TAGRP_NR INT PRIMARY KEY, TAGRP_NAME VARCHAR(50), BasisTarif INT)",
      "CREATE TABLE HS_Dateien (LTolvNr INT, HS_Nr TINYINT UNSIGNED, HS_DName VARCHAR(50), "
      "HS_AnzDaten INT, HS_SpalteTm INT, HS_SpalteSpPlatzNr INT, HS_SpalteStartEing INT, "
      "HS_AnzEing INT, HS_BefRead VARCHAR(2), HS_BefInfo VARCHAR(2), HS_EingOffset INT, "
      "HS_EingVon INT, HS_EingBis INT)",
      "CREATE TABLE Ausgaenge (LAusgNr INT AUTO_INCREMENT PRIMARY KEY, Nr INT, LBraskNr INT, "
      "AusgName VARCHAR(50), MinEin DOUBLE, MinAus DOUBLE, MaxAus DOUBLE, Prio DOUBLE, "
      "PMax DOUBLE, Verz DOUBLE, FreigEing INT, MessEing INT, AusgTyp INT, "
      "VerkOeffnungsZeitVorlauf INT, VerkOeffnungsZeitNachlauf INT, SchaltProgNr INT, "
      "VerkOr INT, VerkAND INT, AnalogVon DOUBLE, AnalogBis DOUBLE, VerkMitAnlEingNr INT)",
  };
  return statements;
}

// The start folder of Mandant 005 and a scratch database that holds the collector tables and
// whatever `statements` add (rows, raw tables), open as adobasis and as rohdaten, both on
// engine 5. The globals the tests touch are reset before and after.
class CollectorMariaDbTest : public platform::db::testing::MariaDbTest {
 protected:
  void SetUpWith(const std::vector<std::string>& statements) {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = std::make_unique<MandantStartFolder>("005");
    ResetDatabaseState();
    ResetAcquisitionState();
    ResetMasterdataState();
    auto session = Open();
    for (const std::string& sql : CollectorTablesMariaDb()) Run(*session, sql);
    for (const std::string& sql : statements) Run(*session, sql);
    adobasis.Open(ConnectionText());
    rohdaten.Open(ConnectionText());
    DBTypBasis = 5;
    rohdatenTyp = 5;
  }
  void TearDown() override {
    ResetAcquisitionState();
    ResetMasterdataState();
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  std::unique_ptr<MandantStartFolder> folder_;
};

}  // namespace orvo
