#include "orvomaster/acquisition/collector_record_load.h"

#include <string>

#include "orvomaster/acquisition/collector_export.h"
#include "orvomaster/acquisition/collector_inputs.h"
#include "orvomaster/acquisition/memory_file_catalogue.h"
#include "orvomaster/acquisition/min_max_tm.h"
#include "orvomaster/acquisition/newest_readings.h"
#include "orvomaster/acquisition/raw_table_positions.h"
#include "orvomaster/acquisition/station_outputs.h"
#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/dao_basis.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

constexpr char kCollectorColumns[] =
    " SELECT IER.iernr, IER.iername, IER.KNOTENADR, IER.VERBINDUNG,IER.LVerbNr , MODEM.Com, "
    "MODEM.Baud, MODEM.SetDefault,  MODEM.InitString, MODEM.DialCommand, MODEM.Typ, "
    "IER.MODEMNR, IER.EINGAENGE, IER.Ausgaenge, IER.BuLaNr,   IER.IERTyp, IER.ERFASSUNGAB, "
    "IER.LastInit,  IER.TmOutRTSOn, IER.TmOutSend, IER.TmOutRTSOff, IER.TmOutRead, "
    "IER.AnalogEingaenge, IER.DuplineAdr, MODEM.DailTmOut, IER.PMaxStrom, IER.tempInnenEing , "
    "IER.tempAussenEing    , IER.BuLaNr  , IER.IP_Port  , IER.TmOutConnect  , IER.Databox_id  "
    ", IER.AnzMBusEing  FROM IER INNER JOIN MODEM ON IER.VERBINDUNG = MODEM.ModemName";
constexpr char kByNumber[] = " WHERE (((IER.IERNR)=?))";
constexpr char kByNode[] = " Where ((IER.KNOTENADR =?))";

// Seconds from 01.01.1970 to 01.01.1980, the epoch of the central stations' clocks.
constexpr int32_t kStationEpoch = 315532800;

// The node address read from a name: the number written from its second character on.
std::string NodeFromName(const std::string& name) {
  return vb::CStr(vb::Variant(vb::Val(vb::Mid(name, 2))));
}

// One run of the load: the record, the phase reached for the fault lines, and the steps.
class CollectorLoad {
 public:
  CollectorLoad(TolvTyp& record, bool read_last) : r_(record), read_last_(read_last) {}

  vb::Variant Run(int32_t iernr);

 private:
  // Runs one assignment; a fault is logged with the phase and the load goes on.
  void Step(const std::function<void()>& step) {
    std::string fault;
    if (SkipOnFault(step, &fault)) return;
    LetzterFehler = fault;
    LogSchreiben("Fehler : ADO_Tolv_GetInfoAll für " + r_.iername + " : " + LetzterFehler +
                 " status = " + std::to_string(status_));
  }
  StepRunner Runner() {
    return [this](const std::function<void()>& step) { Step(step); };
  }

  bool ReadCollectorRow(int32_t iernr);
  void LogMissingRow(int32_t iernr, const vb::Variant& node);
  void SetLinkDefaults();
  void ReadColumns(const db::Recordset& rs);
  bool LoadMeters();
  void InputDefaults();
  void StoredPositions();

  TolvTyp& r_;
  bool read_last_;
  int32_t status_ = 0;
};

vb::Variant CollectorLoad::Run(int32_t iernr) {
  if (adobasis.State() != db::adStateOpen &&
      !OeffneBasisMDB(daoBasis, DBPath, BasisDBName, BasisOffen)) {
    LogSchreiben("Fehler : ADO_Tolv_GetInfoAll für " + r_.iername + " : " + LetzterFehler +
                 " Beim öffnen der basis.mdb ");
    return vb::Variant();
  }
  if (iernr == 0) {
    std::string digits = vb::Mid(r_.iername, 2, 4);
    r_.KNOTENADR = vb::IsNumeric(vb::Variant(digits)) ? vb::Format(digits, "0000") : digits;
  }
  status_ = -1;
  if (!ReadCollectorRow(iernr)) return vb::Variant(int32_t{-1});

  if (r_.IERTyp == "Dupline") {
    r_.Parity = "N";
    r_.DataBits = 8;
    r_.StopBits = 1;
    r_.Baud = 19200;
    r_.IP_Port = 10001;
    r_.IstStation = -1;
  }
  status_ = -8;
  EingaengeLeeren(r_, Runner());
  status_ = -9;
  if (!LoadMeters()) return vb::Variant(int32_t{-3});

  status_ = -11;
  if (r_.iername == "S2820") {
    r_.AnzEing = 16;
    r_.HS_Datei[0].HS_AnzEing = 16;
    LogSchreibenAdmin("S2820  AktTolv.AnzEing=" + std::to_string(r_.AnzEing));
  }
  InputDefaults();

  status_ = -12;
  r_.Speichermodell = 2 | FirmenSpMo;
  // The readings of Mandant 1450 lie in its readings table, not in counter data files.
  if (MandantNr == "1450") {
    for (int32_t i = 0; i <= r_.AnzEing; ++i) {
      Step([&] { r_.Eing[CheckedIndex(i, kMaxEingNr)].PeakLastReadTm = 0; });
    }
    Step([&] { ADO_Tolv_GetZaehlerMaxTm(r_); });
    r_.Speichermodell = 4;
  }

  status_ = -13;
  Step([&] { Quelm_HS_DateienFestlegen(r_); });
  StoredPositions();

  status_ = -14;
  if (r_.Ausgaenge > 0) Step([&] { ADO_Quelm_AusgaengeLadenAusDB(r_); });

  // The portal connection is opened here when it is not open yet.
  if (adoExport.State() != platform::db::adStateOpen && ADO_ConnectExport()) {
    ADO_Tolv_Export(adoExport, r_);
  }

  r_.MODEMNR = vb::Trim(r_.MODEMNR);
  return vb::Variant(int32_t{0});
}

// Steps up to the collector row: false (result -1) when the node address is no number, the
// query fails or it finds no row.
bool CollectorLoad::ReadCollectorRow(int32_t iernr) {
  std::string sql = kCollectorColumns;
  vb::Variant key;
  if (iernr != 0) {
    sql += kByNumber;
    key = vb::Variant(iernr);
  } else {
    if (!vb::IsNumeric(vb::Variant(r_.KNOTENADR.str()))) return false;
    sql += kByNode;
    key = vb::Variant(vb::CLng(vb::Variant(r_.KNOTENADR.str())));
  }
  db::Recordset rs;
  if (!OpenBoundQuery(adobasis, rs, sql, {key})) {
    LogSchreiben("ADO Master Fehler : " + LetzterFehler);
    LogSchreiben("SQL = : " + sql);
    return false;
  }
  if (rs.Eof()) {
    rs.Close();
    LogMissingRow(iernr, key);
    return false;
  }
  status_ = -2;
  SetLinkDefaults();
  ReadColumns(rs);
  rs.Close();
  return true;
}

// Says which row is missing: the collector's in IER, or the MODEM row its VERBINDUNG names.
void CollectorLoad::LogMissingRow(int32_t iernr, const vb::Variant& key) {
  std::string which =
      iernr != 0 ? "iernr = " + std::to_string(iernr) : "KNOTENADR = " + vb::CStr(key);
  db::Recordset rs;
  std::string sql =
      std::string("SELECT IER.VERBINDUNG FROM IER") + (iernr != 0 ? kByNumber : kByNode);
  if (!OpenBoundQuery(adobasis, rs, sql, {key})) return;
  if (rs.Eof()) {
    LetzterFehler = "Kein Eintrag in IER für " + which;
  } else {
    vb::Variant verbindung = rs.Fields("VERBINDUNG").Value();
    LetzterFehler = "Keine Verbindung '" + (verbindung.IsNull() ? "" : vb::CStr(verbindung)) +
                    "' in MODEM für " + which;
  }
  rs.Close();
  LogSchreiben("Fehler : ADO_Tolv_GetInfoAll für " + r_.iername + " : " + LetzterFehler);
}

void CollectorLoad::SetLinkDefaults() {
  if (r_.TmOutRead == 0) r_.TmOutRead = 3.0;
  r_.TmOutRTSOn = 0;
  r_.TmOutSend = 0;
  r_.TmOutRTSOff = 0;
  r_.Parity = "N";
  r_.DataBits = 8;
  r_.StopBits = 1;
  r_.Baud = 19200;
  r_.MODEMNR.clear();
  r_.IP_Port = 10001;
  r_.SetDefault = "10001";
  r_.Databox_id = 0;
}

void CollectorLoad::ReadColumns(const db::Recordset& rs) {
  auto value = [&rs](const char* column) { return rs.Fields(column).Value(); };
  // Runs `assign` with the column's value when the column is not Null.
  auto if_set = [&](const char* column, const std::function<void(const vb::Variant&)>& assign) {
    Step([&] {
      vb::Variant v = value(column);
      if (!v.IsNull()) assign(v);
    });
  };

  if_set("IP_Port", [&](const vb::Variant& v) {
    r_.IP_Port = vb::CLng(v);
    r_.SetDefault = vb::CStr(v);
  });
  r_.TmOutConnect = 3.0;
  if_set("TmOutConnect", [&](const vb::Variant& v) { r_.TmOutConnect = vb::CDbl(v); });
  Step([&] { r_.iernr = vb::CLng(value("iernr")); });
  Step([&] { r_.iername = vb::CStr(value("iername")); });
  Step([&] {
    vb::Variant node = value("KNOTENADR");
    if (!node.IsNull() && vb::Val(vb::CStr(node)) != 0) {
      r_.KNOTENADR = vb::CStr(node);
    } else {
      r_.KNOTENADR = NodeFromName(r_.iername);
    }
  });
  Step([&] {
    if (vb::Val(r_.KNOTENADR.str()) == 0) r_.KNOTENADR = NodeFromName(r_.iername);
  });

  status_ = -3;
  Step([&] {
    vb::Variant com = value("Com");
    if (com.IsNull()) {
      r_.Com = 1;
    } else if (vb::IsNumeric(com)) {
      r_.Com = vb::CByte(com);
    } else {
      r_.Com = vb::CByte(vb::Val(vb::Mid(vb::CStr(com), 4)));
    }
  });
  if_set("EINGAENGE", [&](const vb::Variant& v) { r_.AnzEing = vb::CInt(v); });
  if (r_.AnzEing > 124) r_.AnzEing = 124;
  Step([&] {
    vb::Variant v = value("AnalogEingaenge");
    r_.AnalogEingaenge = v.IsNull() ? 0 : vb::CInt(v);
  });
  if_set("Ausgaenge", [&](const vb::Variant& v) { r_.Ausgaenge = vb::CInt(v); });
  if_set("MODEMNR", [&](const vb::Variant& v) { r_.MODEMNR = vb::CStr(v); });
  if_set("VERBINDUNG", [&](const vb::Variant& v) { r_.VERBINDUNG = vb::CStr(v); });
  if_set("LastInit", [&](const vb::Variant& v) { r_.LastInit = vb::CLng(v); });
  if_set("Databox_id", [&](const vb::Variant& v) { r_.Databox_id = vb::CLng(v); });
  Step([&] {
    vb::Variant v = value("AnzMBusEing");
    r_.AnzMBusEing = v.IsNull() ? 0 : vb::CInt(v);
  });

  status_ = -4;
  Step([&] {
    vb::Variant v = value("DailTmOut");
    r_.DailTmOut = v.IsNull() ? 90 : vb::CLng(vb::Val(vb::CStr(v)));
  });
  if_set("DialCommand", [&](const vb::Variant& v) { r_.DialCommand = vb::CStr(v); });
  if_set("TmOutRTSOn", [&](const vb::Variant& v) { r_.TmOutRTSOn = vb::CDbl(v); });
  if_set("TmOutSend", [&](const vb::Variant& v) { r_.TmOutSend = vb::CDbl(v); });
  if_set("TmOutRTSOff", [&](const vb::Variant& v) { r_.TmOutRTSOff = vb::CDbl(v); });
  if_set("TmOutRead", [&](const vb::Variant& v) { r_.TmOutRead = vb::CDbl(v); });
  if_set("IERTyp", [&](const vb::Variant& v) { r_.IERTyp = vb::CStr(v); });
  if_set("DuplineAdr", [&](const vb::Variant& v) { r_.DuplineAdr = vb::CStr(v); });
  if_set("PMaxStrom", [&](const vb::Variant& v) { r_.PMaxStrom = vb::CDbl(v); });
  if_set("BuLaNr", [&](const vb::Variant& v) { r_.BuLaNr = vb::CByte(v); });
  if_set("tempAussenEing", [&](const vb::Variant& v) { r_.tempAussenEing = vb::CByte(v); });
  if_set("tempInnenEing", [&](const vb::Variant& v) { r_.tempInnenEing = vb::CByte(v); });

  status_ = -5;
  if_set("Baud", [&](const vb::Variant& v) { r_.Baud = vb::CLng(v); });
  r_.Parity = "N";
  r_.DataBits = 8;
  r_.StopBits = 1;
  if_set("SetDefault", [&](const vb::Variant& v) { r_.SetDefault = vb::CStr(v); });
  if_set("InitString", [&](const vb::Variant& v) { r_.InitString = vb::CStr(v); });
  if_set("ERFASSUNGAB", [&](const vb::Variant& v) { r_.ERFASSUNGAB = vb::CStr(v); });
  r_.TmIstMEZ = -1;
  r_.TmBasis = 0;
  const std::string type = vb::UCase(r_.IERTyp);
  bool logger =
      vb::InStr(type, "TOLV") > 0 || vb::InStr(type, "KESK") > 0 || vb::InStr(type, "BRASK") > 0;
  r_.IstStation = logger ? 0 : -1;

  if (vb::Left(r_.iername, 1) == "Z") {
    status_ = -6;
    if (vb::InStr(r_.VERBINDUNG, "TCP") > 0) r_.SetDefault = std::to_string(r_.IP_Port);
    r_.IstStation = -1;
    r_.TmBasis = kStationEpoch;
    r_.TmIstMEZ = 0;
  }
  status_ = -7;
  if (MandantNr == "1450" && r_.Speichermodell == 0) r_.Speichermodell = 4;
}

// The collector's meters into its inputs up to 124; false when the query failed (logged).
bool CollectorLoad::LoadMeters() {
  vb::Variant quelle(r_.iername);
  if (r_.IERTyp == "Dupline") quelle = vb::Variant("D" + vb::Format(r_.KNOTENADR.str(), "0000"));
  db::Recordset rs;
  if (!OpenBoundQuery(adobasis, rs, kZaehlerQuery, {quelle})) {
    LogSchreiben("ADO_Tolv_GetInfoAll : " + LetzterFehler);
    LogSchreiben(std::string("SQL = : ") + kZaehlerQuery);
    return false;
  }
  status_ = -10;
  for (; !rs.Eof(); rs.MoveNext()) {
    int32_t n = -1;
    Step([&] { n = CheckedIndex(vb::CLng(rs.Fields("eingnr").Value()), kMaxEingNr); });
    if (n < 0 || n > 124) continue;
    platform::ui::DoEvents();
    ZaehlerZeileLesen(r_, rs, n, Runner());
    LogSchreibenAdmin(r_.iername + " " + std::to_string(n) +
                      " lznr= " + std::to_string(r_.Eing[n].lznr) + "  " + r_.Eing[n].Zname);
  }
  rs.Close();
  return true;
}

// Factor and pulses 1 where 0; the tariff group's base tariff where an input with a meter
// has no tariff.
void CollectorLoad::InputDefaults() {
  for (int32_t i = 0; i <= r_.AnzEing; ++i) {
    platform::ui::DoEvents();
    TolvEing* eing = nullptr;
    Step([&] { eing = &r_.Eing[CheckedIndex(i, kMaxEingNr)]; });
    if (eing == nullptr) continue;
    if (eing->Faktor == 0) eing->Faktor = 1;
    if (eing->impulse == 0) eing->impulse = 1;
    if (eing->lznr == 0) continue;
    if (eing->Tarif == 0) {
      Step([&] {
        eing->Tarif = vb::CByte(vb::Val(ADO_GetTabellenFeld(
            adobasis, "TAGRP", "TAGRP_NR", vb::Variant(int32_t{eing->tarifgrp}), "BasisTarif")));
      });
    }
    // Mandant 1450 keeps its last readings in the readings table instead.
    if (r_.Speichermodell != 4 && read_last_) ZaehlerDateiWerteLesen(*eing, Runner());
  }
}

// The newest record of each memory file already in the collector's raw table.
// A collector that is new to the raw data has no raw table until the collector list makes
// it, after this load: such a table holds no record, so only the bookkeeping is asked. The
// raw data of a new Mandant get the bookkeeping table MinMaxTm only from the layout update
// later in the first start; until then nothing is stored and nothing is asked.
void CollectorLoad::StoredPositions() {
  bool no_raw_table = false;
  bool nothing_stored = false;
  if (IsRawTableName(r_.iername)) {
    // A schema that cannot be read leaves it to the lookup, which reports its own failure.
    SkipOnFault([&] {
      no_raw_table = !ADO_TabelleExistiert(rohdaten, r_.iername);
      nothing_stored = no_raw_table && !ADO_TabelleExistiert(rohdaten, "MinMaxTm");
    });
  }
  for (int32_t i = 0; i < r_.HS_AnzDateien; ++i) {
    platform::ui::DoEvents();
    Step([&] {
      TolvHSDatei& file = r_.HS_Datei[CheckedIndex(i, kMaxHSDateiNr)];
      int32_t tm = 0;
      int32_t pos = 0;
      int32_t rc = -2;  // no record of this file
      if (!no_raw_table) {
        rc = ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(DBTypBasis, i, r_.iername, tm, pos);
      } else if (!nothing_stored) {
        rc = ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm(i, r_.iername, tm, pos);
      }
      if (rc == 0) {
        file.HS_PosLastReadTm = tm;
        file.HS_PosLastRead = pos;
        if (i == 0) {
          r_.PeakAktSpeicherPlatzTm = tm;
          r_.PeakAktSpeicherPlatz = pos;
        }
      } else {
        file.HS_PosLastReadTm = 0;
        file.HS_PosLastRead = 0;
      }
    });
  }
}

}  // namespace

vb::Variant ADO_Tolv_GetInfoAll(TolvTyp& record, int32_t& iernr, bool readLast) {
  return CollectorLoad(record, readLast).Run(iernr);
}

}  // namespace orvo
