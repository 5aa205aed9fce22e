/*
 * Fills a meter record from the DAO basis database, and hands the whole load to the ADO loader
 * while adobasis is open. ZaehlerDatenLaden opens the meter's Zaehler row and passes over it three
 * times, in a fixed order. ReadColumns copies the stored columns. DaoRules then rewrites station,
 * input and tariff by source kind. ReadLateColumns derives the data file, base tariff and data
 * times from what the rules left. Each column read and rule test goes through LoadSteps, so one
 * failing step leaves its field as it was and the next step still runs.
 */
#include "orvomaster/masterdata/meter_load_dao.h"

#include <exception>
#include <string>

#include "orvomaster/database/basis_lookup.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/dao_basis.h"
#include "orvomaster/database/dao_fields.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/load_steps.h"
#include "orvomaster/masterdata/meter_data_source.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/masterdata/source_kind_rules.h"
#include "orvomaster/masterdata/state.h"
#include "orvomaster/masterdata/tariff_list.h"
#include "platform/db/ado_enums.h"
#include "platform/db/dao_recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace dao = platform::db::dao;
namespace vb = platform::vb;

namespace {

// The source-kind rules of the DAO loader, each tested on its own, in order.
class DaoRules {
 public:
  // The column reader holds `row` by reference, so the recordset must stay open until Apply
  // returns.
  DaoRules(dao::Recordset& row, ZaehlerTyp& meter, const LoadSteps& steps)
      : column_([&row](const char* name) { return row.Fields(name).Value(); }),
        m_(meter),
        steps_(steps) {}

  // Each rule whose test holds runs, in this order, so a later rule overwrites an earlier one.
  // Meter 7 of the tests has source Z2519, group 1 with base tariff 5, and tariffs 1 and 2. The
  // S/Z rule gives it station 2519 and TaNr 0. The tariff-list rule then switches it to
  // PerMeter(-2), sets TaNr to 1 from the list and then to 5 from the group.
  void Apply() {
    const std::string& q = m_.ZQuelle;
    // Only this test upper-cases the source; every other comparison is exact, so "m-bus" matches
    // no rule.
    if (steps_.Test([&] { return vb::UCase(q) == "VIRTUELL"; })) {
      PerMeter(-1);
      if (m_.ZNr == "rest" || m_.ZNr == "summe") m_.TaNr = 0;
    }
    if (steps_.Test([&] { return q.starts_with("S") || q.starts_with("Z"); })) {
      // Mid(q, 2, 4) takes characters 2 to 5, so "S0012" gives station 12.
      steps_.Run([&] { m_.DateiStation = vb::CInt(vb::Variant(vb::Mid(q, 2, 4))); });
      steps_.Run([&] { m_.DateiEingang = vb::CLng(Col("EingNr")); });
      m_.TaNr = 0;
    }
    // This sets the global storage model for the rest of the run, before ReadLateColumns tests
    // FirmenSpMo for 8.
    if (MandantNr == "3100") FirmenSpMo = 2;
    if (steps_.Test([&] { return TariffListRuleApplies(m_); })) TariffLists();
    if (steps_.Test([&] { return q == "VBZ"; })) ApplyVbzRule(m_, steps_, column_);
    if (steps_.Test([&] { return RemovedRuleApplies(m_); })) ApplyRemovedRule(m_);
    if (steps_.Test([&] { return q == "CSV Import"; })) CsvImport();
    if (steps_.Test([&] { return q.find("OMS") != std::string::npos; })) {
      PerMeter(-2);
      steps_.Run([&] { m_.TaNr = vb::CLng(Col("MBIndex")); });
      // MBIndex remains the tariff only when this base-tariff step fails; otherwise the group's
      // base tariff replaces it.
      steps_.Run([&] { m_.TaNr = GroupBasisTarif(); });
      steps_.Run([&] { m_.MBZStand = vb::CByte(Col("MBZStand")); });
    }
    // A 'D' anywhere in the source, as in "xDx", selects this rule.
    if (steps_.Test([&] { return q.find('D') != std::string::npos; })) {
      PerMeter(-2);
      steps_.Run([&] { m_.TaNr = vb::CLng(Col("MBIndex")); });
      steps_.Run([&] { m_.TaNr = GroupBasisTarif(); });
      GasMeasuredThenTarif();
      steps_.Run([&] { m_.MBZStand = vb::CByte(Col("MBZStand")); });
    }
    if (steps_.Test([&] { return q.starts_with("H"); })) {
      PerMeter(-2);
      steps_.Run([&] { m_.TaNr = GroupBasisTarif(); });
      GasMeasuredThenTarif();
      steps_.Run([&] { m_.MBZStand = vb::CByte(Col("MBZStand")); });
    }
    if (steps_.Test([&] { return q == "M-Bus"; })) ApplyMBusRule(m_, steps_, column_);
  }

 private:
  vb::Variant Col(const char* name) const { return column_(name); }
  bool Gas() const { return IsGas(m_); }
  int32_t GroupBasisTarif() const { return vb::CLng(GetBasisTarif(vb::Variant(m_.Tarifgrp))); }

  void PerMeter(int32_t station) { UsePerMeterFile(m_, station); }

  void LoadLists() {
    ZaehlerTarifListeLaden(vb::Variant(m_.lznr), m_.TaNamen, m_.TaEinheiten, m_.TaFarben,
                           m_.TaListe);
  }

  void TariffLists() {
    steps_.Run([&] { LoadLists(); });
    // This comparison is exact lower case, unlike the UCase test in Apply.
    if (m_.ZQuelle != "virtuell") {
      PerMeter(-2);
      steps_.Run([&] { m_.TaNr = FirstFieldNumber(vb::Variant(m_.TaListe)); });
      steps_.Run([&] { m_.TaNr = GroupBasisTarif(); });
    }
    // For gas, the measured tariff replaces whatever the list or the group gave.
    if (Gas()) m_.TaNr = m_.TaGemessen;
  }

  void CsvImport() {
    PerMeter(-2);
    steps_.Run([&] { m_.TaNr = vb::CLng(Col("MBIndex")); });
    steps_.Run([&] { m_.TaNr = GroupBasisTarif(); });
    // Meter 9 (Strom group 3, MBIndex 2, TaGemessen 0) gets TaNr 2, then 3 from its group. Its
    // tarifgruppe holds STROM, so TaGemessen becomes 3. It is not gas and its TaNr is not 0, so
    // TaNr stays 3.
    if (ContainsUpper(m_.tarifgruppe, "STROM") || m_.TaGemessen == 0 || m_.TaGemessen == 1) {
      m_.TaGemessen = m_.TaNr;
    }
    // Gas meter 8 (group 2 with base tariff 1, TaGemessen 3) gets TaNr 2, then 1, and finally 3
    // here.
    if (Gas() || m_.TaNr == 0) m_.TaNr = m_.TaGemessen;
    steps_.Run([&] { m_.MBZStand = vb::CByte(Col("MBZStand")); });
  }

  void GasMeasuredThenTarif() {
    if (!Gas()) return;
    // Gas meter 10 has TaGemessen 1 and column tarif "4;9;", so it ends with TaNr 4. Any measured
    // tariff other than 1 stays as the tariff.
    m_.TaNr = m_.TaGemessen;
    steps_.Run([&] {
      if (m_.TaNr == 1) m_.TaNr = FirstFieldNumber(Col("tarif"));
    });
  }

  const ColumnReader column_;
  ZaehlerTyp& m_;
  const LoadSteps& steps_;
};

// The columns of the row, step by step, as this road reads them.
void ReadColumns(dao::Recordset& row, const vb::Variant& lznr, ZaehlerTyp& m,
                 const LoadSteps& steps) {
  auto col = [&](const char* name) { return row.Fields(name).Value(); };
  // Sets `target` from the column when the column is not Null.
  auto if_set = [&](const char* name, auto& target, auto convert) {
    steps.Run([&] {
      const vb::Variant value = col(name);
      if (!value.IsNull()) target = convert(value);
    });
  };
  auto or_zero = [&](const char* name, auto& target, auto convert) {
    steps.Run([&] {
      const vb::Variant value = col(name);
      target = value.IsNull() ? 0 : convert(value);
    });
  };
  // The meter number comes from the argument, not from the row.
  steps.Run([&] { m.lznr = vb::CLng(lznr); });
  if_set("lfdnr", m.lfdnr, vb::CDbl);
  steps.Run([&] { m.faktor = vb::CDbl(col("faktor")); });
  steps.Run([&] { m.Impulse = vb::CDbl(col("Impulse")); });
  steps.Run([&] { m.Feld = vb::CStr(col("Feld")); });
  steps.Run([&] { m.Offset = vb::CDbl(col("Offset")); });
  steps.Run([&] { m.ZStellen = vb::CByte(col("ZStellen")); });
  steps.Run([&] { m.ZName = vb::CStr(col("ZName")); });
  steps.Run([&] { m.ZNr = vb::CStr(col("ZNr")); });
  steps.Run([&] { m.ZQuelle = vb::CStr(col("ZQuelle")); });
  steps.Run([&] { m.zaehlerplatz = vb::CStr(col("zaehlerplatz")); });
  steps.Run([&] { m.tarifgruppe = vb::CStr(col("tarifgruppe")); });
  or_zero("MBIndex", m.TaNr, vb::CLng);
  steps.Run([&] { m.stufe = vb::CInt(col("stufe")); });
  steps.Run([&] { m.ztyp = vb::CStr(col("ztyp")); });
  steps.Run([&] { m.Tarifgrp = vb::CLng(col("Tarifgrp")); });
  steps.Run([&] { m.BulaNr = NumberOf(col("BulaNr")); });
  steps.Run([&] { m.Code = NumberOf(col("Code")); });
  or_zero("MinVerb", m.MinVerb, vb::CDbl);
  or_zero("MaxVerb", m.MaxVerb, vb::CDbl);
  if_set("fmax", m.fmax, vb::CDbl);
  if_set("fmin", m.fmin, vb::CDbl);
  if_set("MBMin", m.MBMin, vb::CDbl);
  if_set("MBMax", m.MBMax, vb::CDbl);
  if_set("anl", m.anl, vb::CByte);
  or_zero("TaGemessen", m.TaGemessen, vb::CLng);
  or_zero("TgAnfang", m.TgAnfang, vb::CLng);
  // This runs outside a step: a Null or zero state number falls back to the company's
  // FirmenBuLaNr.
  if (m.BulaNr == 0) m.BulaNr = FirmenBuLaNr;
  steps.Run([&] { m.ZeitenNr = NumberOf(col("ZeitenNr")); });
  steps.Run([&] { m.Netzebene = vb::CLng(col("Netzebene")); });
  steps.Run([&] { m.Netzbetreiber = vb::CLng(col("Netzbetreiber")); });
}

// What follows the rules on the row: the data file, the base tariff, the times.
void ReadLateColumns(dao::Recordset& row, dao::Database& db, ZaehlerTyp& m,
                     const LoadSteps& steps) {
  auto col = [&](const char* name) { return row.Fields(name).Value(); };
  auto text_or_empty = [](const vb::Variant& v) { return v.IsNull() ? "" : vb::CStr(v); };
  // The data file is built from the station, input and tariff the rules left, before the
  // base-tariff fallback below can change TaNr.
  steps.Run([&] { SetMeterDataFile(m); });
  // These three are read again, so they end with the stored columns whatever a rule wrote to them,
  // unless the read fails.
  steps.Run([&] { m.stufe = vb::CInt(col("stufe")); });
  steps.Run([&] { m.ztyp = vb::CStr(col("ztyp")); });
  steps.Run([&] { m.Tarifgrp = vb::CLng(col("Tarifgrp")); });
  steps.Run([&] {
    m.BasisTarif = NumberOf(vb::Variant(
        GetTabllenFeld(db, "TAGRP", "TAGRP_NR", vb::Variant(m.Tarifgrp), "BasisTarif")));
    // A group without a base tariff takes the measured tariff for both BasisTarif and TaNr. For
    // example, meter 16 of group 4 with MBIndex 6 and TaGemessen 2 ends with TaNr 2.
    if (m.BasisTarif == 0) {
      m.BasisTarif = m.TaGemessen;
      m.TaNr = m.TaGemessen;
    }
  });
  // This clears the file set above, so keyboard meters end with no data file.
  if (m.ZQuelle == "Tastatur") m.DatenDatei.clear();
  m.BasisMinMaxDatei = BasisMinMaxPfad(vb::Variant(DBPath));
  steps.Run([&] {
    const vb::Variant input = col("EingNr");
    m.EingNr = input.IsNull() ? 0 : vb::CInt(input);
  });
  steps.Run([&] { m.txtBemerkung = text_or_empty(col("txtBemerkung")); });
  steps.Run([&] { m.ZOrt = text_or_empty(col("ZOrt")); });
  steps.Run([&] { LoadDataFileTimes(m); });
  // The comparisons are exact, so only sources spelled "VBZ" or "Virtuell" keep their own file
  // under storage model 8. All others switch to the raw table, whose times replace the file times
  // read just before.
  if (m.ZQuelle != "VBZ" && FirmenSpMo == 8 && m.ZQuelle != "Virtuell") {
    m.DatenDatei = "tbTolv";
    steps.Run([&] { LoadRawTableTimes(m); });
  }
  steps.Run([&] {
    const vb::Variant id = col("meter_id");
    m.meter_id = id.IsNull() ? 0 : vb::CLng(id);
  });
}

}  // namespace

std::string BasisMinMaxPfad(const vb::Variant& path) {
  std::string text = vb::CStr(path);
  // For example, "C:\DB" and "C:\DB\" both give "C:\DB\BasisMinMax.mdb".
  if (!text.ends_with("\\")) text += "\\";
  return text + "BasisMinMax.mdb";
}

int16_t ZaehlerDatenLaden(dao::Database& db, const vb::Variant& lznr, ZaehlerTyp& meter) {
  // Resetting first means no field of an earlier load survives any return path, the ADO one
  // included.
  meter = ZaehlerTyp{};
  // With adobasis open, `db` is not touched at all.
  if (adobasis.State() == platform::db::adStateOpen)
    return ADO_ZaehlerGetDaten(adobasis, lznr, meter);
  if (!OeffneBasisMDB(db, DBPath, BasisDBName, BasisOffen)) return -1;
  const LoadSteps steps([] {});

  dao::Recordset row;
  try {
    // CLng turns lznr into a number before it is appended, so only its digits and sign reach the
    // SQL text.
    row = db.OpenRecordset(" SELECT TOP 1 zaehler.LZNR, * FROM Zaehler WHERE Zaehler.lznr = " +
                           std::to_string(vb::CLng(lznr)));
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return -1;
  }
  if (steps.Test([&] { return row.Eof(); })) {
    LetzterFehler = "Zähler nicht gefunden";
    CloseQuietly(row);
    return -1;
  }
  // The order matters: the rules read ZQuelle, Tarifgrp and TaGemessen set by ReadColumns, and
  // ReadLateColumns builds the data file from what the rules set.
  ReadColumns(row, lznr, meter, steps);
  DaoRules(row, meter, steps).Apply();
  ReadLateColumns(row, db, meter, steps);
  CloseQuietly(row);
  if (FirmenSpMo == 16) {
    meter.DatenDatei = "tbZaehlerstaende";
    // All row fields are already set when the readings times fail and the load returns -1.
    if (!LoadReadingsTableTimes(meter)) return -1;
  }
  vb::Variant einbau, ausbau, z_ein, z_aus;
  // Without a place assignment, TmEinbau and TmAusbau keep the fresh record's values.
  if (ZaehlerPlatzZuOrdnungLaden(db, meter.lznr, einbau, ausbau, z_ein, z_aus) == 0) {
    SetPlaceTimes(einbau, ausbau, meter);
  }
  return 0;
}

}  // namespace orvo
