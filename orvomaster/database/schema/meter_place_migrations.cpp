#include "orvomaster/database/schema/meter_place_migrations.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/dao_savepoint.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/day_numbers.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/dao_database.h"
#include "platform/db/jet_text_compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace dao = platform::db::dao;
namespace vb = platform::vb;

// A whole number as the decimal digits an SQL text takes; a value that does not read as a
// number is a type mismatch, as pasting it would have given a broken statement.
std::string NumberText(const vb::Variant& value) {
  if (value.IsNull() || vb::IsEmpty(value) || !vb::IsNumeric(value))
    vb::Raise(vb::kErrTypeMismatch);
  return std::to_string(vb::CLng(value));
}

// Runs one statement of UpdateZaehlerplatz; a failure is kept and logged, and the caller goes
// on with its next statement.
template <typename Step>
void Guarded(Step step) {
  try {
    step();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler UpdateZaehlerplatz : " + LetzterFehler, "", true, "yymmdd");
  }
}

// The LIKE pattern "<text>*" of Jet, with every character of the text that a pattern would
// read as a wildcard (DAO's "*", "?", "#", "[" and the "%", "_" of the ADO form) made
// literal by the escape character "\".
std::string PrefixPattern(std::string_view text) {
  std::string pattern;
  for (char c : text) {
    if (std::string_view("*?#[]%_\\").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

// A meter that may become a part: its number and its position text (Null as not a text).
struct Candidate {
  vb::Variant lznr;
  vb::Variant feld;
};

// The meters at `stufe` that are no rest meters (a meter without ZNR is none either, as the
// comparison with Null fails in the database).
std::vector<Candidate> MetersAtLevel(int32_t stufe) {
  dao::Recordset rs = daoBasis.OpenRecordset(
      " SELECT  zaehler.LZNR, zaehler.FELD from Zaehler Where ((Zaehler.stufe = " +
          std::to_string(stufe) + ") And (Zaehler.ZNr <> 'rest'))",
      dao::dbOpenSnapshot);
  std::vector<Candidate> meters;
  for (; !rs.Eof(); rs.MoveNext()) {
    meters.push_back({rs.Fields("LZNR").Value(), rs.Fields("FELD").Value()});
  }
  rs.Close();
  return meters;
}

// Adds one SummeRestZuO row per part to the virtual meter.
void AddParts(const std::vector<Candidate>& parts, int16_t vz, const vb::Variant& lznr,
              const vb::Variant& stufe) {
  if (parts.empty()) return;
  dao::Recordset rs = daoBasis.OpenRecordset("SummeRestZuO", dao::dbOpenDynaset);
  for (const Candidate& part : parts) {
    rs.AddNew();
    rs.Fields("Z_Lznr").SetValue(part.lznr);
    rs.Fields("vz").SetValue(vb::Variant::Integer(vz));
    rs.Fields("Lznr").SetValue(lznr);
    rs.Fields("Lznr_Stufe").SetValue(stufe);
    rs.Update();
  }
  rs.Close();
}

// The meters one level below `stufe` whose position text begins with `feld`.
std::vector<Candidate> ChildrenOf(int32_t stufe, const std::string& feld) {
  if (stufe + 1 > 255) vb::Raise(vb::kErrOverflow);  // the next level is a Byte
  std::vector<Candidate> children;
  std::string pattern = PrefixPattern(feld);
  for (Candidate& meter : MetersAtLevel(stufe + 1)) {
    if (meter.feld.IsNull()) continue;
    if (platform::db::JetLike(vb::CStr(meter.feld), pattern, "\\")) children.push_back(meter);
  }
  return children;
}

// The meters at `stufe` whose position text equals `feld`.
std::vector<Candidate> SiblingsOf(int32_t stufe, const std::string& feld) {
  std::vector<Candidate> siblings;
  for (Candidate& meter : MetersAtLevel(stufe)) {
    if (meter.feld.IsNull()) continue;
    if (platform::db::CompareJetText(vb::CStr(meter.feld), feld) == 0) siblings.push_back(meter);
  }
  return siblings;
}

// Runs one statement of WriteSummeRestZuO: a failure only leaves its text.
template <typename Step>
void KeepError(Step step) {
  try {
    step();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
}

void Execute(const std::string& sql) { daoBasis.Execute(sql); }

}  // namespace

void UpdateMonvkkstTmMon() {
  try {
    Execute(
        " UPDATE  ma, monvkkst, ma INNER JOIN monvkkst ON ma.ma_satznr = monvkkst.masatznr"
        "  Set monvkkst.TmMon = [ma].[TmMon] WITH OWNERACCESS OPTION;");
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
}

void UpdateZaehlerplatz() {
  Guarded([] {
    Execute(
        " INSERT INTO tbZaehlerPlatz ( ZaehlerPlatz, Ort, Name, Bemerkung, Stufe, Feld, LfdNr,"
        " ZPlatzFaktor ) SELECT  zaehler.Zaehlerplatz, zaehler.ZOrt, zaehler.ZNAME,"
        " zaehler.txtBemerkung, zaehler.STUFE, zaehler.FELD, zaehler.LFDNR, zaehler.FAKTOR"
        " From Zaehler GROUP BY zaehler.Zaehlerplatz, zaehler.ZOrt, zaehler.ZNAME,"
        " zaehler.txtBemerkung, zaehler.STUFE, zaehler.FELD, zaehler.LFDNR, zaehler.FAKTOR"
        " HAVING ((zaehler.Zaehlerplatz<>'summe' And zaehler.Zaehlerplatz<>'rest' And"
        " zaehler.Zaehlerplatz<>'0000') AND (zaehler.ZNAME Not Like '*EVU-Takt*') AND"
        " (zaehler.STUFE>0))");
  });
  Guarded([] {
    Execute(
        " INSERT INTO tbZaehlerPlatzZuOrdnung ( LZPlzNr, lznr ) SELECT  tbZaehlerPlatz.LZPlzNr,"
        " zaehler.LZNR FROM tbZaehlerPlatz, zaehler,"
        " zaehler INNER JOIN tbZaehlerPlatz ON zaehler.Zaehlerplatz = tbZaehlerPlatz.ZaehlerPlatz");
  });

  // Install date and reading of every assignment, in one unit (a savepoint inside the update
  // step that calls it).
  std::optional<DaoSavepoint> unit;
  Guarded([&] { unit.emplace(daoBasis, "orvo_zaehlerplatz"); });
  dao::Recordset places;
  Guarded([&] { places = daoBasis.OpenRecordset("tbZaehlerPlatzZuOrdnung", dao::dbOpenDynaset); });
  while (true) {
    bool atEnd = true;
    Guarded([&] { atEnd = places.Eof(); });
    if (atEnd) break;  // also when the table could not be opened
    dao::Recordset first;
    Guarded([&] {
      first = daoBasis.OpenRecordset(
          " SELECT  vk.lznr, Min(vk.TmMon) AS dat, Min(vk.z_standalt) AS ZMin From vk"
          " Where ((vk.Tarif = 5)) GROUP BY vk.lznr Having ((vk.lznr = " +
              NumberText(places.Fields("lznr").Value()) + "))",
          dao::dbOpenDynaset);
    });
    Guarded([&] { places.Edit(); });
    bool found = false;
    Guarded([&] { found = first.IsOpen() && !first.Eof(); });
    if (found) {
      Guarded([&] {
        vb::Variant dat = first.Fields("dat").Value();
        places.Fields("EinbauDat")
            .SetValue(vb::DateAdd("m", vb::CDbl(dat), vb::DateSerial(1990, 1, 1)));
      });
      Guarded([&] { places.Fields("EinbauZStand").SetValue(first.Fields("ZMin").Value()); });
    }
    Guarded([&] { places.Update(); });
    CloseQuietly(first);
    bool moved = false;
    Guarded([&] {
      places.MoveNext();
      moved = true;
    });
    if (!moved) break;
  }
  CloseQuietly(places);
  if (unit) Guarded([&] { unit->Release(); });

  // The readings take the place numbers, slice by slice.
  int32_t last = 0;
  Guarded([&] {
    dao::Recordset rs = daoBasis.OpenRecordset("SELECT Max(vk.satznr) AS last FROM vk");
    vb::Variant value = rs.Fields("last").Value();
    rs.Close();
    if (!value.IsNull()) last = vb::CLng(value);
  });
  auto slices = static_cast<int32_t>(std::nearbyint(last / 20000.0 + 1));
  for (int32_t i = 1; i <= slices; ++i) {
    Guarded([&] {
      Execute(
          " UPDATE  DISTINCTROW vk, tbZaehlerPlatzZuOrdnung,"
          " tbZaehlerPlatzZuOrdnung INNER JOIN vk ON tbZaehlerPlatzZuOrdnung.lznr = vk.lznr"
          "  Set vk.lzplznr = [tbzaehlerplatzzuordnung].[lzplznr] Where ((vk.satznr >= " +
          std::to_string((i - 1) * 20000) + " And vk.satznr <= " + std::to_string(i * 20000) +
          ")) WITH OWNERACCESS OPTION;");
    });
  }
}

void UpdateModemTCPIP() {
  dao::Recordset rs;
  try {
    rs = daoBasis.OpenRecordset(
        " SELECT  MODEM.ModemName  from MODEM Where ((MODEM.ModemName = 'TCP/IP'))",
        dao::dbOpenDynaset);
    if (rs.Eof()) {
      rs.AddNew();
      rs.Fields("ModemName").SetValue(vb::Variant("TCP/IP"));
      rs.Update();
    }
    rs.Close();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    CloseQuietly(rs);
  }
}

void UpdateZaehlerPlatzTmMon() {
  dao::Recordset rs;
  std::optional<DaoSavepoint> unit;
  try {
    unit.emplace(daoBasis, "orvo_zaehlerplatz_tmmon");
    rs = daoBasis.OpenRecordset("tbZaehlerPlatzZuOrdnung", dao::dbOpenDynaset);
    for (; !rs.Eof(); rs.MoveNext()) {
      rs.Edit();
      rs.Fields("TmMonEinbau")
          .SetValue(vb::Variant::Long(MonatsIndex(rs.Fields("EinbauDat").Value())));
      rs.Fields("TmMonAusBau")
          .SetValue(vb::Variant::Long(MonatsIndex(rs.Fields("AusbauDat").Value())));
      rs.Update();
    }
    rs.Close();
    unit->Release();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    CloseQuietly(rs);
    unit.reset();  // an unfinished savepoint is rolled back
  }
}

void UpdateSummeRestZuO() {
  dao::Recordset rs;
  try {
    rs = daoBasis.OpenRecordset(
        " SELECT  zaehler.LZNR, zaehler.ZQUELLE, zaehler.STUFE, zaehler.FELD, zaehler.ZNR"
        " from Zaehler Where ((Zaehler.ZQuelle = 'virtuell'))",
        dao::dbOpenDynaset);
    for (; !rs.Eof(); rs.MoveNext()) {
      vb::Variant lznr = rs.Fields("LZNR").Value();
      vb::Variant stufe = rs.Fields("STUFE").Value();
      vb::Variant feld = rs.Fields("FELD").Value();
      vb::Variant znr = rs.Fields("ZNR").Value();
      WriteSummeRestZuO(lznr, stufe, feld, znr);
    }
    rs.Close();
    Execute(
        " UPDATE  SummeRestZuO, zaehler, SummeRestZuO INNER JOIN zaehler ON SummeRestZuO.Lznr ="
        " zaehler.LZNR  Set SummeRestZuO.Lznr_Stufe = [stufe]");
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    CloseQuietly(rs);
  }
}

void WriteSummeRestZuO(vb::Variant& lznr, vb::Variant& stufe, vb::Variant& feld,
                       vb::Variant& kind) {
  KeepError([&] {
    Execute(" DELETE  from SummeRestZuO Where ((SummeRestZuO.lznr = " + NumberText(lznr) + "))");
  });
  std::string kindText = kind.IsNull() ? std::string() : vb::CStr(kind);
  if (kindText != "summe" && kindText != "rest") return;
  // A Null position text reads as the empty text, as joined into a text it did.
  std::string position = feld.IsNull() ? std::string() : vb::CStr(feld);
  int32_t level = 0;
  try {
    NumberText(stufe);
    level = vb::CLng(stufe);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return;  // without a level no part can be found
  }
  if (kindText == "summe") {
    KeepError([&] { AddParts(ChildrenOf(level, position), 1, lznr, stufe); });
  } else {
    KeepError([&] { AddParts(SiblingsOf(level, position), 1, lznr, stufe); });
    KeepError([&] { AddParts(ChildrenOf(level, position), -1, lznr, stufe); });
  }
}

void UpdateSchnittstellenNr() {
  static constexpr const char* kInterface2[] = {
      " where ZQuelle = 'MBus'",
      " where ZQuelle = 'Z7501' And EINGNR > 7 ",
      " where ZQuelle = 'Z3112' And EINGNR > 7 ",
      " where ZQuelle = 'Z2514' And EINGNR > 7 ",
      " where ZQuelle = 'Z9091' And EINGNR > 7 ",
      " where (ZQuelle = 'Z9001' or ZQuelle = 'Z9002' or ZQuelle = 'Z9003' ) And EINGNR >= 128"
      " And EINGNR <= 150 ",
      " where ZQuelle = 'Z5001' And EINGNR >= 45 ",
  };
  try {
    Execute(" Update zaehler set SchnittstellenNr = 1 ");
    for (const char* condition : kInterface2) {
      Execute(std::string(" Update zaehler set SchnittstellenNr = 2 ") + condition);
    }
  } catch (const std::exception&) {
    // The remaining statements do not run; the error is not kept.
  }
}

}  // namespace orvo
