#include "orvomaster/database/schema/tariff_migrations.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "orvomaster/database/dao_ddl.h"
#include "orvomaster/database/dao_fields.h"
#include "orvomaster/database/dao_savepoint.h"
#include "orvomaster/database/key_literal.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/data_types.h"
#include "platform/ui/beep.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::db::dao::Recordset;
using platform::vb::CStr;
using platform::vb::Variant;
using platform::vb::VbError;

// The text of a field value; Null and Empty give "".
std::string Text(const Variant& value) {
  return value.IsNull() || value.IsEmpty() ? std::string() : CStr(value);
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Sets a unit and the two measuring lengths of the current row of a TaGrp recordset.
void SetUnits(Recordset& groups, const char* unitField, const char* unit, int32_t basis,
              int32_t dauer) {
  groups.Edit();
  groups.Fields(unitField).SetValue(Variant(unit));
  groups.Fields("MessBasis").SetValue(Variant(basis));
  groups.Fields("MessDauer").SetValue(Variant(dauer));
  groups.Update();
}

// One name rule of UpdateTaGrpEinheiten: a rule matches when the name holds `first` or
// `second`; `upper` compares the upper-cased name.
struct UnitRule {
  const char* first;
  const char* second;
  bool upper;
  const char* unit;
  int32_t basis;
  int32_t dauer;
};

constexpr UnitRule kUnitRules[] = {
    {"STROM", nullptr, true, "kWh", 3600, 900},      {"Wasser", nullptr, false, "m3", 3600, 900},
    {"Abwasser", nullptr, false, "m3", 3600, 900},   {"Gas", nullptr, false, "m3", 3600, 900},
    {"Dampf", nullptr, false, "m3", 3600, 900},      {"Öl", nullptr, false, "l", 3600, 900},
    {"Wärme", "Fernwärme", false, "kWh", 3600, 900}, {"Luft", "luft", false, "m3", 3600, 900},
    {"Kälte", nullptr, false, "kWh", 3600, 900},     {"System", nullptr, false, "St", 900, 900},
};

// The rules of UpdateTaGrpEinheitLst; all of them compare the upper-cased name.
constexpr UnitRule kListUnitRules[] = {
    {"STROM", nullptr, true, "kW", 3600, 900},     {"GAS", nullptr, true, "m3/h", 3600, 3600},
    {"WASSER", nullptr, true, "m3/h", 3600, 3600}, {"WÄRME", nullptr, true, "kW", 3600, 3600},
    {"TEMP", nullptr, true, "°C", 900, 900},       {"DRUCK", nullptr, true, "bar", 3600, 3600},
};

bool Matches(const UnitRule& rule, const std::string& name, const std::string& upperName) {
  const std::string& text = rule.upper ? upperName : name;
  return Contains(text, rule.first) || (rule.second != nullptr && Contains(text, rule.second));
}

// Runs `work` as one unit on the basis database: a transaction of its own, or a savepoint of
// the update step that calls it; an error undoes it and goes on to the caller.
void InTransaction(const std::function<void()>& work) { InSavepoint(daoBasis, "orvo_tarif", work); }

// Deletes the tazuordnung rows of a meter and adds one per field of the list. The rows are
// found in the recordset, so the meter number never becomes part of an SQL text.
void ReplaceTaZuordnung(const Variant& lznr, const Variant& liste) {
  Recordset rows = daoBasis.OpenRecordset("tazuordnung");
  const std::string criteria = KeyCriteria("zlznr", lznr, false);
  for (rows.FindFirst(criteria); !rows.NoMatch(); rows.FindFirst(criteria)) rows.Delete();
  const int16_t count = TextFieldGetAnz(liste, ";");
  for (int16_t i = 0; i < count; ++i) {
    rows.AddNew();
    rows.Fields("zlznr").SetValue(lznr);
    rows.Fields("zta").SetValue(Variant(platform::vb::Val(TextFieldGet(liste, i, ";"))));
    rows.Update();
  }
  rows.Close();
}

// The tariff lists that the tazuordnung rows give, by meter number: the zta values in
// ascending order, each followed by ";".
std::map<double, std::string> ListsFromRows() {
  std::map<double, std::string> lists;
  Recordset rows = daoBasis.OpenRecordset(
      " SELECT  tazuordnung.zlznr, tazuordnung.zta from tazuordnung"
      " ORDER BY tazuordnung.zlznr, tazuordnung.zta",
      platform::db::dao::dbOpenSnapshot);
  for (; !rows.Eof(); rows.MoveNext()) {
    Variant meter = rows.Fields("zlznr").Value();
    if (meter.IsNull()) continue;
    lists[platform::vb::CDbl(meter)] += Text(rows.Fields("zta").Value()) + ";";
  }
  rows.Close();
  return lists;
}

// Keeps the text of an error, beeps and logs "Fehler in <procedure> : <text>".
void LogError(std::string_view procedure, const std::string& text) {
  LetzterFehler = text;
  platform::ui::Beep();
  LogSchreiben("Fehler in " + std::string(procedure) + " : " + text, "", true, "yymmdd");
}

}  // namespace

void UpdateTaGrpEinheiten() {
  using platform::db::dbLong;
  using platform::db::dbText;
  DDL_AddFieldDAO(daoBasis, "TaGrp", "BasisEinheit", dbText, 6);
  DDL_AddFieldDAO(daoBasis, "TaGrp", "MessBasis", dbLong, 0);
  if (DDL_AddFieldDAO(daoBasis, "TaGrp", "MessDauer", dbLong, 0) != 0) return;

  InTransaction([] {
    Recordset groups = daoBasis.OpenRecordset("TaGrp");
    for (; !groups.Eof(); groups.MoveNext()) {
      const std::string name = Text(groups.Fields("TAGRP_NAME").Value());
      const std::string upper = platform::vb::UCase(name);
      for (const UnitRule& rule : kUnitRules) {
        if (Matches(rule, name, upper)) {
          SetUnits(groups, "BasisEinheit", rule.unit, rule.basis, rule.dauer);
        }
      }
    }
    groups.Close();
  });
}

void UpdateTaReihenfolge() {
  // Display order of the tariffs 1 to 5: 5 first, then 3, 1, 2, 4.
  constexpr int16_t kOrder[] = {3, 4, 2, 5, 1};
  Recordset tariffs = daoBasis.OpenRecordset("ta");
  for (int nr = 1; nr <= 5; ++nr) {
    tariffs.FindFirst("ta_nr=" + std::to_string(nr));
    if (tariffs.NoMatch()) continue;
    tariffs.Edit();
    tariffs.Fields("Ta_Reihenfolge").SetValue(Variant(kOrder[nr - 1]));
    tariffs.Update();
  }
  tariffs.Close();
}

void UpdateTaGrpBasisTarif() {
  Recordset groups = daoBasis.OpenRecordset("TaGrp");
  Recordset tariffs = daoBasis.OpenRecordset("Ta");
  for (; !groups.Eof(); groups.MoveNext()) {
    const Variant group = groups.Fields("TAGRP_NR").Value();
    groups.Edit();
    if (!group.IsNull() && platform::vb::CDbl(group) == 1) {
      groups.Fields("BasisTarif").SetValue(Variant(int32_t{5}));
    } else {
      tariffs.FindFirst(KeyCriteria("ta_grpnr", group, false));
      if (!tariffs.NoMatch()) groups.Fields("BasisTarif").SetValue(tariffs.Fields("TA_NR").Value());
    }
    groups.Update();
  }
  groups.Close();
  tariffs.Close();
}

void UpdateTaGrpEinheitLst() {
  Recordset groups = daoBasis.OpenRecordset("TaGrp");
  for (; !groups.Eof(); groups.MoveNext()) {
    const std::string name = Text(groups.Fields("TAGRP_NAME").Value());
    const std::string upper = platform::vb::UCase(name);
    groups.Edit();
    for (const UnitRule& rule : kListUnitRules) {
      if (Matches(rule, name, upper)) {
        groups.Fields("BasisEinheitLst").SetValue(Variant(rule.unit));
        groups.Fields("MessBasis").SetValue(Variant(rule.basis));
        groups.Fields("MessDauer").SetValue(Variant(rule.dauer));
      }
    }
    groups.Update();
  }
  groups.Close();
}

void DeleteVkAlteTarifGrp() {
  // The meter's group is compared inside the statement, so no value of a row is written
  // into it; a Null group on either side compares as unknown and keeps its rows.
  daoBasis.Execute(
      " DELETE  from vk"
      " Where EXISTS (SELECT zaehler.LZNR FROM zaehler"
      " WHERE ((zaehler.LZNR = vk.lznr) And (zaehler.TARIFGRP <> vk.tarif_grp)))");
  LogSchreiben("DeleteVkAlteTarifGrp: " + std::to_string(daoBasis.RecordsAffected()) +
                   " Zeilen aus vk mit alter Tarifgruppe gelöscht",
               "", true, "yymmdd");
}

void UpdateTavkSpalten() {
  constexpr const char* kRenames[] = {"ALTER TABLE tavk RENAME COLUMN ma_monat TO monat",
                                      "ALTER TABLE tavk RENAME COLUMN ma_jahr TO jahr"};
  for (const char* sql : kRenames) {
    try {
      daoBasis.Execute(sql);
    } catch (const VbError&) {
      // Missing, or renamed in an earlier run.
    }
  }
}

void UpdateZaehlerTarif() {
  const std::map<double, std::string> rowLists = ListsFromRows();
  Recordset meters = daoBasis.OpenRecordset(
      " SELECT  zaehler.LZNR, zaehler.STUFE, zaehler.TARIF, zaehler.TARIFGRP, zaehler.ZQUELLE,"
      " zaehler.EINGNR from Zaehler Where ((Zaehler.stufe > 0) And (Zaehler.Tarif Is Null))");
  for (; !meters.Eof(); meters.MoveNext()) {
    const Variant lznr = meters.Fields("LZNR").Value();
    if (lznr.IsNull()) continue;
    std::string liste;
    if (auto found = rowLists.find(platform::vb::CDbl(lznr)); found != rowLists.end()) {
      liste = found->second;
    }
    const bool fromRows = !liste.empty();
    if (!fromRows) {
      const Variant group = meters.Fields("TARIFGRP").Value();
      if (!group.IsNull() && platform::vb::CDbl(group) == 1) {
        liste = "1;2;3;5;";
      } else {
        std::string basis;
        if (!group.IsNull())
          basis = GetTabllenFeld(daoBasis, "TaGrp", "TAGRP_NR", group, "BasisTarif");
        if (basis.empty()) {
          LogSchreiben("UpdateZaehlerTarif: Zähler " + CStr(lznr) + " übersprungen, Tarifgruppe " +
                           Text(group) + " ohne Basistarif",
                       "", true, "yymmdd");
          continue;
        }
        liste = basis + ";";
      }
    }
    try {
      InTransaction([&] {
        if (!fromRows) ReplaceTaZuordnung(lznr, Variant(liste));
        meters.Edit();
        meters.Fields("TARIF").SetValue(Variant(liste));
        meters.Update();
      });
    } catch (const VbError& error) {
      if (meters.EditMode() != 0) meters.CancelUpdate();
      LogError("UpdateZaehlerTarif", "Zähler " + CStr(lznr) + ": " + error.Description());
    }
  }
  meters.Close();
}

void WriteTaZuordnung(const Variant& lznr, const Variant& liste) {
  try {
    InTransaction([&] { ReplaceTaZuordnung(lznr, liste); });
  } catch (const VbError& error) {
    LogError("WriteTaZuordnung", error.Description());
  }
}

void UpdateGasTarife() {
  Recordset names = daoBasis.OpenRecordset(
      " SELECT tagrp.TAGRP_NAME, tagrp.TAGRP_NR, ta.TA_NAME, Count(ta.TA_NR) AS [Anz]"
      " FROM ta INNER JOIN tagrp ON ta.TA_GRPNR = tagrp.TAGRP_NR"
      " GROUP BY tagrp.TAGRP_NAME, tagrp.TAGRP_NR, ta.TA_NAME"
      " HAVING (((tagrp.TAGRP_NAME)='Gas'));");
  uint8_t count = 0;
  uint8_t group = 0;
  if (!names.Eof()) {
    names.MoveLast();
    count = platform::vb::CByte(Variant(names.RecordCount()));
    group = platform::vb::CByte(names.Fields("TAGRP_NR").Value());
  }
  names.Close();
  // Without a group named Gas that has a tariff there is nothing to turn into gas tariffs.
  if (count == 0 || count >= 3) return;

  // ta numbers its rows by the program: the added tariffs follow the highest number.
  Recordset highest = daoBasis.OpenRecordset("SELECT Max(ta.TA_NR) AS [Hoechste] FROM ta",
                                             platform::db::dao::dbOpenSnapshot);
  const Variant top = highest.Fields("Hoechste").Value();
  int32_t next = top.IsNull() ? 1 : platform::vb::CLng(top) + 1;
  highest.Close();

  const Variant groupNr(int32_t{group});
  // The renaming and the two new tariffs are one change: a run that fails between them must
  // not leave a group that the next run extends a second time.
  InTransaction([&] {
    Recordset tariffs = daoBasis.OpenRecordset("ta");
    tariffs.FindFirst(KeyCriteria("ta_grpnr", groupNr, false));
    if (!tariffs.NoMatch()) {
      tariffs.Edit();
      tariffs.Fields("TA_NAME").SetValue(Variant("Gas kWh"));
      tariffs.Fields("TA_BEZ").SetValue(Variant("Gas kWh"));
      tariffs.Fields("TA_EINHEIT").SetValue(Variant("kWh"));
      tariffs.Fields("TaBezKurz").SetValue(Variant("Gas"));
      tariffs.Fields("Ta_Reihenfolge").SetValue(Variant(int16_t{23}));
      tariffs.Update();
    }
    struct NewTariff {
      const char* name;
      const char* unit;
      const char* shortName;
      int16_t order;
    };
    constexpr NewTariff kNew[] = {{"Gas Betr. m3", "Bm3", "B m3", 21},
                                  {"Gas Norm m3", "Nm3", "N m3", 22}};
    for (const NewTariff& tariff : kNew) {
      tariffs.AddNew();
      tariffs.Fields("TA_NR").SetValue(Variant(next++));
      tariffs.Fields("TA_GRPNR").SetValue(groupNr);
      tariffs.Fields("TA_NAME").SetValue(Variant(tariff.name));
      tariffs.Fields("TA_BEZ").SetValue(Variant(tariff.name));
      tariffs.Fields("TA_EINHEIT").SetValue(Variant(tariff.unit));
      tariffs.Fields("TaBezKurz").SetValue(Variant(tariff.shortName));
      tariffs.Fields("Ta_Reihenfolge").SetValue(Variant(tariff.order));
      tariffs.Update();
    }
    tariffs.Close();
  });
}

void UpdateTaGrpGasTarifNr() {
  Recordset groups = daoBasis.OpenRecordset("tagrp");
  Recordset tariffs = daoBasis.OpenRecordset(
      " SELECT ta.TA_NR, ta.TA_GRPNR, ta.TA_NAME, ta.TA_BEZ from Ta ORDER BY ta.TA_NR",
      platform::db::dao::dbOpenSnapshot);
  // Which designation goes to which column, in the order they are tested.
  constexpr std::pair<const char*, const char*> kColumns[] = {
      {"NORM", "TaNrNorm"}, {"BETR", "TaNrBetr"}, {"KWH", "TaNrkWh"}};
  for (; !groups.Eof(); groups.MoveNext()) {
    if (!Contains(platform::vb::UCase(Text(groups.Fields("TAGRP_NAME").Value())), "GAS")) continue;
    const std::string criteria = KeyCriteria("TA_GRPNR", groups.Fields("TAGRP_NR").Value(), false);
    for (tariffs.FindFirst(criteria); !tariffs.NoMatch(); tariffs.FindNext(criteria)) {
      const std::string designation = platform::vb::UCase(Text(tariffs.Fields("TA_BEZ").Value()));
      for (const auto& [word, column] : kColumns) {
        if (!Contains(designation, word)) continue;
        groups.Edit();
        groups.Fields(column).SetValue(tariffs.Fields("TA_NR").Value());
        groups.Update();
      }
    }
  }
  groups.Close();
  tariffs.Close();
}

}  // namespace orvo
