#pragma once

#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/recordset.h"

// For tests of the raw record store: a raw table made with plain DDL on rohdaten, in the
// layout the raw tables have (NR key, TM, DT, DateiNr, SatzNr, MEZ, E001 onward,
// Databox_ID), and the recordset a readout keeps open on it.
namespace orvo::testing {

// Creates table `name` with `werte` value columns on rohdaten; `mysql` writes the DDL of the
// server (engine 5), else Jet's. `extra` adds column definitions as written.
inline void CreateRawTable(const std::string& name, int werte, bool mysql,
                           const std::string& extra = "") {
  std::string key = mysql ? "NR INT AUTO_INCREMENT PRIMARY KEY" : "NR COUNTER PRIMARY KEY";
  std::string whole = mysql ? "INT" : "LONG";
  std::string sql = "CREATE TABLE " + name + " (" + key + ", TM " + whole + ", DT DATETIME, " +
                    "DateiNr " + whole + ", SatzNr " + whole + ", MEZ " + whole;
  for (int i = 1; i <= werte; ++i) {
    std::string digits = std::to_string(i);
    sql += ", E" + std::string(3 - digits.size(), '0') + digits + " DOUBLE";
  }
  sql += ", Databox_ID " + whole + (mysql ? " NOT NULL" : "") + extra + ")";
  rohdaten.Execute(sql);
}

// Every row of the table, ordered by NR, as a keyset recordset open for changes (the
// readout's recordset).
inline platform::db::Recordset OpenRawTable(const std::string& name) {
  platform::db::Recordset rs;
  rs.Open("SELECT * FROM " + name + " ORDER BY NR", rohdaten, platform::db::adOpenKeyset,
          platform::db::adLockOptimistic);
  return rs;
}

// The station Z2519 of the portal (databox 77, three inputs, input 1 an IEEE 754 register)
// whose memory files hold the record number in field 1, the station time in field 2 and the
// inputs from field 3.
inline TolvTyp StationZ2519() {
  TolvTyp record;
  record.iername = "Z2519";
  record.KNOTENADR = "2519";
  record.IERTyp = "Quelm";
  record.AnzEing = 3;
  record.Databox_id = 77;
  record.Eing[1].ModVarTyp = 3;
  for (TolvHSDatei& h : record.HS_Datei) {
    h.HS_SpalteSpPlatzNr = 1;
    h.HS_SpalteTm = 2;
    h.HS_SpalteStartEing = 3;
    h.HS_AnzEing = 3;
  }
  return record;
}

}  // namespace orvo::testing
