#include "orvomaster/database/schema/seed_modbus_devices.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "orvomaster/database/dao_fields.h"
#include "orvomaster/database/schema/seed_rows.h"
#include "orvomaster/database/state.h"
#include "platform/db/dao_database.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

using platform::db::dao::Database;
using platform::db::dao::Recordset;
using platform::vb::Variant;

constexpr std::string_view kProdata2 = "Prodata2";
constexpr std::string_view kIem3155 = "IEM3155";
constexpr std::string_view kM7024 = "M-7024";

// The device types, in the order they are written (and numbered on a new table).
constexpr std::string_view kGeraeteTypen[] = {kIem3155, kProdata2, kM7024};

// The variable types: the number registers refer to them by, and the name.
struct VarTyp {
  int32_t var_nr;
  std::string_view name;
};
constexpr VarTyp kVarTypen[] = {
    {1, "CHAR"}, {2, "BYTE"}, {3, "USHORT"}, {4, "INT"}, {5, "INT64"}, {6, "FLOAT32"},
};

// One register of a device type. The rows of one type stand together; VarTypNr 5 is INT64
// and 3 USHORT.
struct GeraeteRegister {
  std::string_view geraet;
  int32_t adresse;
  std::string_view variable;
  std::string_view einheit;
  int32_t var_typ_nr;
};
// Prodata2: 15 pulse counters four registers apart, then their 15 on/off states; IEM3155:
// three energy counters; M-7024: four analog outputs.
constexpr GeraeteRegister kRegister[] = {
    {kProdata2, 2000, "E1", "Imp", 5},         {kProdata2, 2004, "E2", "Imp", 5},
    {kProdata2, 2008, "E3", "Imp", 5},         {kProdata2, 2012, "E4", "Imp", 5},
    {kProdata2, 2016, "E5", "Imp", 5},         {kProdata2, 2020, "E6", "Imp", 5},
    {kProdata2, 2024, "E7", "Imp", 5},         {kProdata2, 2028, "E8", "Imp", 5},
    {kProdata2, 2032, "E9", "Imp", 5},         {kProdata2, 2036, "E10", "Imp", 5},
    {kProdata2, 2040, "E11", "Imp", 5},        {kProdata2, 2044, "E12", "Imp", 5},
    {kProdata2, 2048, "E13", "Imp", 5},        {kProdata2, 2052, "E14", "Imp", 5},
    {kProdata2, 2056, "E15", "Imp", 5},        {kProdata2, 4926, "E1", "On/Off", 3},
    {kProdata2, 4927, "E2", "On/Off", 3},      {kProdata2, 4928, "E3", "On/Off", 3},
    {kProdata2, 4929, "E4", "On/Off", 3},      {kProdata2, 4930, "E5", "On/Off", 3},
    {kProdata2, 4931, "E6", "On/Off", 3},      {kProdata2, 4932, "E7", "On/Off", 3},
    {kProdata2, 4933, "E8", "On/Off", 3},      {kProdata2, 4934, "E9", "On/Off", 3},
    {kProdata2, 4935, "E10", "On/Off", 3},     {kProdata2, 4936, "E11", "On/Off", 3},
    {kProdata2, 4937, "E12", "On/Off", 3},     {kProdata2, 4938, "E13", "On/Off", 3},
    {kProdata2, 4939, "E14", "On/Off", 3},     {kProdata2, 4940, "E15", "On/Off", 3},
    {kIem3155, 3204, "Bezug Gesamt", "Wh", 5}, {kIem3155, 3208, "Lieferung Gesamt", "Wh", 5},
    {kIem3155, 3558, "Impuls", "Imp", 5},      {kM7024, 1, "Analog 1", "mA", 3},
    {kM7024, 2, "Analog 2", "mA", 3},          {kM7024, 3, "Analog 3", "mA", 3},
    {kM7024, 4, "Analog 4", "mA", 3},
};

// The LNr of the device type named `typ` in ModBusGeraeteListe, as a Long. An unknown type
// gives an empty text (the lookup logs its error), whose conversion raises a type mismatch.
int32_t GeraeteNummer(Database& db, std::string_view typ) {
  std::string lnr =
      GetTabllenFeld(db, "ModBusGeraeteListe", "Typ", Variant(typ), "lNr", /*quoteKey=*/true);
  return platform::vb::CLng(Variant(lnr));
}

}  // namespace

void WriteModBusGeraeteListe(Database& db) {
  Recordset rs = db.OpenRecordset("ModBusGeraeteListe");
  for (std::string_view typ : kGeraeteTypen) {
    AddSeedRow(rs, {{"Typ", typ}, {"Version", ""}, {"Firmware", ""}, {"Bemerkung", ""}});
  }
  rs.Close();
}

void WriteModBusGeraeteRegister(Database& db) {
  Recordset rs = db.OpenRecordset("ModBusGeraeteRegister");
  std::string_view geraet;
  int32_t lnr = 0;
  for (const GeraeteRegister& reg : kRegister) {
    if (reg.geraet != geraet) {
      // Each type is looked up right before its first row.
      lnr = GeraeteNummer(db, reg.geraet);
      geraet = reg.geraet;
    }
    AddSeedRow(rs, {{"Typ", Variant::Long(lnr)},
                    {"Register", Variant::Long(reg.adresse)},
                    {"Variable", reg.variable},
                    {"Einheit", reg.einheit},
                    {"VarTypNr", Variant::Long(reg.var_typ_nr)}});
  }
  rs.Close();
}

void WriteModBusVarTypen(Database& db) {
  Recordset rs = db.OpenRecordset("ModBusVarTypen");
  for (const VarTyp& typ : kVarTypen) {
    AddSeedRow(rs, {{"VarTyp", typ.name}, {"VarNr", Variant::Long(typ.var_nr)}});
  }
  rs.Close();
}

void WriteModBusGeraeteListe() { WriteModBusGeraeteListe(daoBasis); }
void WriteModBusGeraeteRegister() { WriteModBusGeraeteRegister(daoBasis); }
void WriteModBusVarTypen() { WriteModBusVarTypen(daoBasis); }

}  // namespace orvo
