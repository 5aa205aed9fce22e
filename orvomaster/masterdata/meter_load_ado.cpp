/*
 * Loads one meter's master record from Zaehler into a ZaehlerTyp through an ADO connection.
 * ADO_ZaehlerGetDaten reads the columns that do not depend on the source kind. AdoRules then sets
 * the data-file station and tariff numbers from the ZQuelle text. After that the data file is
 * fixed, the late columns and the data time ranges are read, and installation and removal times
 * are taken from the best place assignment. Most reads run as LoadSteps steps, and a shared status
 * value names the stage for the log callback. Company modes FirmenSpMo 8 and 16 override the data
 * file name.
 */
#include "orvomaster/masterdata/meter_load_ado.h"

#include <exception>
#include <string>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/place_assignment.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/database/table_services.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/load_steps.h"
#include "orvomaster/masterdata/meter_data_source.h"
#include "orvomaster/masterdata/source_kind_rules.h"
#include "orvomaster/masterdata/state.h"
#include "orvomaster/masterdata/tariff_list.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

bool IsOpen(const db::Connection& connection) { return connection.State() == db::adStateOpen; }

// The source-kind rules of the ADO loader, each tested on its own, in order; a later rule
// overwrites what an earlier one set.
class AdoRules {
 public:
  // Keeps references to the row, the meter, the steps and the caller's status, so all of them must
  // outlive Apply; column_ reads a named column of the row's current record.
  AdoRules(const db::Recordset& row, ZaehlerTyp& meter, const LoadSteps& steps, int32_t& status)
      : column_([&row](const char* name) { return row.Fields(name).Value(); }),
        m_(meter),
        steps_(steps),
        status_(status) {}

  void Apply() {
    const std::string& q = m_.ZQuelle;
    // Compared case-insensitively, so "virtuell" and "Virtuell" both match; the meter gets the
    // per-meter file with station -1 and tariff number 0.
    if (steps_.Test([&] { return vb::UCase(q) == "VIRTUELL"; })) {
      steps_.Run([&] { PerMeter(-1); });
      m_.TaNr = 0;
    }
    // Any source starting with S counts as a collector, for example "S0012".
    if (steps_.Test([&] { return q.starts_with("S"); })) Collector();
    if (steps_.Test([&] { return q == "M-Bus"; })) ApplyMBusRule(m_, steps_, column_);
    if (steps_.Test([&] { return q == "VBZ"; })) ApplyVbzRule(m_, steps_, column_);
    if (steps_.Test([&] { return RemovedRuleApplies(m_); })) ApplyRemovedRule(m_);
    // status names the rule being tested, so a failing step is logged with -4 for tariff lists, -5
    // for CSV Import, -6 for OMS and -7 for the "D" and H rules.
    status_ = -4;
    if (steps_.Test([&] { return TariffListRuleApplies(m_); })) TariffLists();
    status_ = -5;
    if (steps_.Test([&] { return q == "CSV Import"; })) MBIndexThenBasisTarif(true);
    status_ = -6;
    if (steps_.Test([&] { return q.find("OMS") != std::string::npos; })) {
      MBIndexThenBasisTarif(false);
    }
    status_ = -7;
    // Matches any source text containing an upper-case D anywhere, not only at the start.
    if (steps_.Test([&] { return q.find('D') != std::string::npos; })) MBIndexThenBasisTarif(true);
    if (steps_.Test([&] { return q.starts_with("H"); })) HRule();
  }

 private:
  vb::Variant Col(const char* name) const { return column_(name); }
  bool Gas() const { return IsGas(m_); }
  void PerMeter(int32_t station) { UsePerMeterFile(m_, station); }

  void LoadLists() {
    ADO_ZaehlerTarifListeLaden(vb::Variant(m_.lznr), m_.TaNamen, m_.TaEinheiten, m_.TaFarben,
                               m_.TaListe);
  }

  // The group's base tariff through ADO, or nothing when the group has none.
  bool GroupBasisTarif(int32_t& target) const {
    // An empty answer means the group has no base tariff and leaves target untouched; otherwise
    // NumberOf converts the text.
    const std::string text = ADO_GetBasisTarif(Col("Tarifgrp"));
    if (text.empty()) return false;
    target = NumberOf(vb::Variant(text));
    return true;
  }

  void Collector() {
    steps_.Run([&] {
      // Characters 2 to 5 give the station: for "S0012" Mid returns "0012" and DateiStation
      // becomes 12; a non-numeric part leaves the station as it was.
      const std::string number = vb::Mid(m_.ZQuelle, 2, 4);
      if (vb::IsNumeric(vb::Variant(number))) m_.DateiStation = vb::CInt(vb::Variant(number));
    });
    steps_.Run([&] { m_.DateiEingang = vb::CLng(Col("EingNr")); });
    // Set outside any step, so the tariff number is 0 whatever the steps below do.
    m_.TaNr = 0;
    steps_.Run([&] { LoadLists(); });
    steps_.Run([&] { GroupBasisTarif(m_.BasisTarif); });
    steps_.Run([&] {
      // Only tariff group 1 with a list other than exactly "4;" takes the base tariff as measured
      // tariff; this relies on the previous step having set BasisTarif.
      if (vb::CLng(Col("Tarifgrp")) == 1 && m_.TaListe != "4;") m_.TaGemessen = m_.BasisTarif;
    });
  }

  void TariffLists() {
    steps_.Run([&] { LoadLists(); });
    // A case-sensitive comparison, unlike the VIRTUELL test in Apply: any other spelling is
    // treated here as a non-virtual source.
    if (m_.ZQuelle != "virtuell") {
      PerMeter(-2);
      steps_.Run([&] { m_.TaNr = FirstFieldNumber(vb::Variant(m_.TaListe)); });
    }
    // For gas, a measured tariff above 5 replaces the first number of the tariff list.
    if (Gas() && m_.ZQuelle != "virtuell" && m_.TaGemessen > 5) m_.TaNr = m_.TaGemessen;
  }

  // CSV Import, OMS and "D": MBIndex, then the group's base tariff; for gas (where
  // `gas_measured`) the measured tariff.
  void MBIndexThenBasisTarif(bool gas_measured) {
    PerMeter(-2);
    steps_.Run([&] { m_.TaNr = vb::CLng(Col("MBIndex")); });
    // TaNr starts from MBIndex, and the group's base tariff replaces it only when the group has
    // one.
    steps_.Run([&] { GroupBasisTarif(m_.TaNr); });
    if (gas_measured && Gas()) m_.TaNr = m_.TaGemessen;
    steps_.Run([&] { m_.MBZStand = vb::CByte(Col("MBZStand")); });
  }

  void HRule() {
    PerMeter(-2);
    steps_.Run([&] { GroupBasisTarif(m_.TaNr); });
    if (Gas()) {
      m_.TaNr = m_.TaGemessen;
      steps_.Run([&] {
        // A measured tariff of 1 is replaced by the first number in the row's tarif column.
        if (m_.TaNr == 1) m_.TaNr = FirstFieldNumber(Col("tarif"));
      });
    }
    steps_.Run([&] { m_.MBZStand = vb::CByte(Col("MBZStand")); });
  }

  const ColumnReader column_;
  ZaehlerTyp& m_;
  const LoadSteps& steps_;
  int32_t& status_;
};

// Step by step, the columns of the row that do not depend on the source kind.
void ReadColumns(const db::Recordset& row, const vb::Variant& lznr, ZaehlerTyp& m,
                 const LoadSteps& steps, int32_t& status) {
  auto col = [&](const char* name) { return row.Fields(name).Value(); };
  // A stored 0 becomes 1: faktor 0 reads as 1.0, and the same holds for Impulse and
  // EinheitenFaktor.
  auto one_if_zero = [](double value) { return value == 0 ? 1.0 : value; };
  // status -2 covers the basic columns, -21 covers TaGemessen onward, and -3 covers the object
  // lookup, so the log shows which part failed.
  status = -2;
  steps.Run([&] { m.lznr = vb::CLng(lznr); });
  steps.Run([&] { m.faktor = one_if_zero(vb::CDbl(col("faktor"))); });
  steps.Run([&] { m.Impulse = one_if_zero(vb::CDbl(col("Impulse"))); });
  steps.Run([&] { m.Offset = vb::CDbl(col("Offset")); });
  steps.Run([&] { m.ZName = vb::CStr(col("ZName")); });
  steps.Run([&] {
    const vb::Variant znr = col("ZNr");
    m.ZNr = znr.IsNull() ? "" : vb::CStr(znr);
  });
  steps.Run([&] { m.ZQuelle = vb::CStr(col("ZQuelle")); });
  steps.Run([&] { m.zaehlerplatz = vb::CStr(col("zaehlerplatz")); });
  steps.Run([&] { m.tarifgruppe = vb::CStr(col("tarifgruppe")); });
  steps.Run([&] { m.TaNr = NumberOf(col("MBIndex")); });
  steps.Run([&] { m.halle = vb::CStr(col("halle")); });
  steps.Run([&] { m.EinheitenFaktor = one_if_zero(NumberOf(col("EinheitenFaktor"))); });
  steps.Run([&] { m.stufe = vb::CInt(col("stufe")); });
  steps.Run([&] { m.ztyp = vb::CStr(col("ztyp")); });
  steps.Run([&] { m.Tarifgrp = vb::CLng(col("Tarifgrp")); });
  status = -21;
  steps.Run([&] { m.TaGemessen = vb::CLng(col("TaGemessen")); });
  steps.Run([&] {
    const uint8_t digits = vb::CByte(col("ZStellen"));
    // A stored 0 digits means 12 digits.
    m.ZStellen = digits == 0 ? 12 : digits;
  });
  steps.Run([&] {
    const vb::Variant anl = col("anl");
    m.anl = anl.IsNull() ? 0 : vb::CByte(anl);
  });
  // The object name is looked up only for client 3100, and only when f_lobnr is not 0.
  if (MandantNr == "3100") {
    status = -3;
    steps.Run([&] {
      const int32_t object = NumberOf(col("f_lobnr"));
      if (object != 0) {
        bool not_found = false;
        m.OBName = ADO_GetTabellenFeld(adobasis, "Objecte", "lobnr", vb::Variant(object), "OBName",
                                       "", false, not_found);
      }
    });
  }
}

// The columns read after the data file is known.
void ReadLateColumns(const db::Recordset& row, ZaehlerTyp& m, const LoadSteps& steps) {
  auto col = [&](const char* name) { return row.Fields(name).Value(); };
  auto text_or_empty = [](const vb::Variant& v) { return v.IsNull() ? "" : vb::CStr(v); };
  steps.Run([&] { m.stufe = vb::CInt(col("stufe")); });
  steps.Run([&] { m.ztyp = vb::CStr(col("ztyp")); });
  steps.Run([&] { m.Tarifgrp = vb::CLng(col("Tarifgrp")); });
  // Null defaults in this function: EingNr 0, txtBemerkung and ZOrt empty, ZPrf 1.
  steps.Run([&] {
    const vb::Variant input = col("EingNr");
    m.EingNr = input.IsNull() ? 0 : vb::CInt(input);
  });
  steps.Run([&] { m.txtBemerkung = text_or_empty(col("txtBemerkung")); });
  steps.Run([&] { m.ZOrt = text_or_empty(col("ZOrt")); });
  steps.Run([&] {
    const vb::Variant check = col("ZPrf");
    m.ZPrf = check.IsNull() ? 1 : vb::CByte(check);
  });
}

}  // namespace

void SetPlaceTimes(const vb::Variant& EinbauDat, const vb::Variant& AusbauDat, ZaehlerTyp& meter) {
  // A value that is not a date, such as Null, gives 0, which ADO_ZaehlerGetDaten treats as no
  // installation time.
  meter.TmEinbau = vb::IsDate(EinbauDat) ? DateToTm(EinbauDat, false) : 0;
  meter.TmAusbau = vb::IsDate(AusbauDat) ? DateToTm(AusbauDat, false) : 0;
}

int16_t ADO_ZaehlerGetDaten(db::Connection& conn, const vb::Variant& lznr, ZaehlerTyp& meter) {
  // The meter is reset first, so each early return of -1 leaves a default meter and not the
  // previous meter's values.
  meter = ZaehlerTyp{};
  LogSchreibenAdmin("Starte ADO_ZaehlerGetDaten");
  if (!IsOpen(conn)) {
    LogSchreiben("Fehler ADO_ZaehlerGetDaten. adobasis nicht geöffnet!");
    return -1;
  }
  int32_t status = -1;
  // The callback logs the current status together with LetzterFehler; status is captured by
  // reference, so the log shows the stage reached at the time of the call.
  const LoadSteps steps([&] {
    LogSchreibenAdmin("ADO_ZaehlerGetDaten Status=" + std::to_string(status) + " " + LetzterFehler);
  });

  db::Recordset row;
  if (!OpenBoundQuery(conn, row, " SELECT * FROM Zaehler WHERE Zaehler.lznr = ?", {lznr})) {
    LogSchreiben("Fehler ADO_ZaehlerGetDaten. Zähler nicht gefunden! lznr = " + vb::CStr(lznr));
    return -1;
  }
  // With no record for this lznr, the recordset is closed and -1 returned.
  if (steps.Test([&] { return row.Eof(); })) {
    CloseQuietly(row);
    return -1;
  }
  ReadColumns(row, lznr, meter, steps, status);
  // The rules run after ReadColumns because they test ZQuelle and overwrite the TaNr read from
  // MBIndex.
  AdoRules(row, meter, steps, status).Apply();
  status = -8;
  steps.Run([&] { SetMeterDataFile(meter); });
  ReadLateColumns(row, meter, steps);
  status = -9;
  steps.Run([&] {
    const std::string text = ADO_GetBasisTarif(vb::Variant(meter.Tarifgrp));
    meter.BasisTarif = text.empty() ? 0 : NumberOf(vb::Variant(text));
  });
  steps.Run([&] { LoadDataFileTimes(meter); });
  // In company mode 8 the data file becomes tbTolv for every source except VBZ and virtual ones
  // (in any case). This is set after LoadDataFileTimes and before LoadRawTableTimes.
  if (meter.ZQuelle != "VBZ" && FirmenSpMo == 8 && vb::UCase(meter.ZQuelle) != "VIRTUELL") {
    meter.DatenDatei = "tbTolv";
  }
  steps.Run([&] { LoadRawTableTimes(meter); });
  CloseQuietly(row);

  vb::Variant einbau, ausbau, z_ein, z_aus;
  // Only a found assignment sets TmEinbau and TmAusbau; otherwise they keep the values they
  // already have.
  if (ADO_ZaehlerPlatzZuOrdnungLaden(conn, meter.lznr, einbau, ausbau, z_ein, z_aus) == 0) {
    SetPlaceTimes(einbau, ausbau, meter);
  }
  // With neither an installation time nor a data start, the first raw data time serves as the
  // installation time.
  if (meter.TmEinbau == 0 && meter.DatenTmVon == 0) {
    steps.Run([&] { meter.TmEinbau = FirstRawDataTm(meter); });
  }
  // Mode 16 overrides the data file last, just before the readings-table times are loaded.
  if (FirmenSpMo == 16) meter.DatenDatei = "tbZaehlerstaende";
  LoadReadingsTableTimes(meter);
  return 0;
}

int16_t ADO_ZaehlerPlatzZuOrdnungLaden(db::Connection& conn, int32_t lznr, vb::Variant& EinbauDat,
                                       vb::Variant& AusbauDat, vb::Variant& EinbauZStand,
                                       vb::Variant& AusbauZStand) {
  db::Recordset rows;
  if (!OpenBoundQuery(conn, rows,
                      " SELECT tbZaehlerPlatzZuOrdnung.EinbauDat, "
                      "tbZaehlerPlatzZuOrdnung.AusbauDat, "
                      "tbZaehlerPlatzZuOrdnung.EinbauZStand, "
                      "tbZaehlerPlatzZuOrdnung.AusbauZStand"
                      " FROM zaehler INNER JOIN tbZaehlerPlatzZuOrdnung ON zaehler.LZNR = "
                      "tbZaehlerPlatzZuOrdnung.lznr WHERE tbZaehlerPlatzZuOrdnung.lznr = ?",
                      {vb::Variant(lznr)})) {
    return -1;
  }
  PlaceAssignment best;
  bool found = false;
  try {
    for (; !rows.Eof(); rows.MoveNext()) {
      PlaceAssignment row{rows.Fields(0).Value(), rows.Fields(1).Value(), rows.Fields(2).Value(),
                          rows.Fields(3).Value()};
      // The first record is always taken; each later one replaces it only when
      // PlaceAssignmentCountsBefore ranks it ahead of the current best.
      if (!found || PlaceAssignmentCountsBefore(row, best)) best = row;
      found = true;
    }
  } catch (const std::exception& e) {
    // A read error ends the loop but keeps the best record found so far, which is still returned
    // with 0.
    LetzterFehler = e.what();
  }
  CloseQuietly(rows);
  // With no record, -1 is returned and the output variants keep what the caller passed in.
  if (!found) return -1;
  EinbauDat = best.EinbauDat;
  AusbauDat = best.AusbauDat;
  EinbauZStand = best.EinbauZStand;
  AusbauZStand = best.AusbauZStand;
  return 0;
}

}  // namespace orvo
