/*
 * Names, creates and fills the M-Bus table of each collector ("<name>_MB") in the raw-data
 * database. StationMBusTable turns a collector name into the engine's SQL name, or an empty
 * string. Every path that builds SQL goes through it, directly or through TableOrRaise, so an
 * unusable name stops before any statement. The creation run walks a collector list and either
 * creates a full table or adds two columns to an older one, skipping step errors. The batch store
 * run decodes into the shared MBusCtrl and MBusSatz, writes the index list on adobasis and inserts
 * one row per channel; the single path adds or counts one row per channel and read time through a
 * recordset.
 */
#include "orvomaster/mbus/station_tables.h"

#include <exception>
#include <string>

#include "orvomaster/database/ddl_text.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/database/table_definitions.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/mbus/index_list.h"
#include "orvomaster/mbus/state.h"
#include "orvomaster/mbus/telegram_decode.h"
#include "platform/automation/create_object.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The control that each batch store run creates anew; if it cannot be created, the run ends with
// -2 before any row is written.
constexpr const char* kProgId = "MBusKuvX4.MBusKuvX4.1";

// The station table on the connection's engine; raises when the name is unusable, so that
// nothing else reaches SQL.
std::string TableOrRaise(const db::Connection& connection, const std::string& name) {
  const std::string table = StationMBusTable(name, EngineTypeOf(connection));
  // Raises error 5, which the callers' catch blocks turn into -2, so a name such as "Z1; DROP
  // TABLE zaehler" never becomes part of a statement.
  if (table.empty()) vb::Raise(5, "Ungültiger Tabellenname: " + name + "_MB");
  return table;
}

// Runs one step of the table creation; its errors are skipped.
template <typename Step>
void Quietly(Step step) {
  try {
    // Only std::exception is caught, so other thrown types still leave the run.
    step();
  } catch (const std::exception&) {
  }
}

// The MB_Id column's value: the ident as a number, Null when the decode gave none.
vb::Variant IdentValue(const std::string& ident) {
  // A non-numeric or blank ident binds Null rather than 0, so an unknown ident stays apart from a
  // real one.
  if (!vb::IsNumeric(vb::Variant(ident)) || vb::Trim(ident).empty()) return vb::Variant::Null();
  return vb::Variant(vb::CLng(vb::Variant(ident)));
}

}  // namespace

std::string StationMBusTable(const std::string& name, int16_t engineType) {
  const std::string table = name + "_MB";
  // The check runs on the full "<name>_MB" name, e.g. "Z47;13_MB" fails and yields "".
  if (!IsRawTableName(table)) return "";
  // Engine 4 takes the name in upper case and unquoted ("Z4711" gives "Z4711_MB"); every other
  // engine gets QuotedRawTableName's form.
  if (engineType == 4) return vb::UCase(table);
  return QuotedRawTableName(table, engineType);
}

void Quelm_MBusTabelle_ErzeugenADO(std::vector<TolvTyp>& liste, int16_t engineType) {
  // The engine is the argument when it is non-zero, else rohdatenTyp, else what the open rohdaten
  // connection reports. The same value names the table and drives the field additions.
  int16_t engine = engineType != 0 ? engineType : static_cast<int16_t>(rohdatenTyp);
  if (engine == 0) engine = EngineTypeOf(rohdaten);
  for (size_t i = 1; i < liste.size(); ++i) {
    const std::string name = liste[i].iername;
    // The comparison is case-sensitive: "z4712" is skipped just like "T0012".
    if (vb::Left(name, 1) != "Z") continue;
    std::string table = StationMBusTable(name, engine);
    if (table.empty()) continue;
    std::string key = "nr";
    int16_t create_engine = engine;
    // If the create step throws, created stays at -1, and that case takes the extension branch.
    int16_t created = -1;
    Quietly([&] {
      created = DDL_CreateTableADO(rohdaten, table, key, kDaoLong, kDaoAutoIncrField, true,
                                   create_engine);
    });
    auto add = [&](const char* field, int16_t type, int16_t size) {
      Quietly(
          [&] { AddFieldToTable(engine, rohdaten, table, field, type, size, true, false, false); });
    };
    // Only a create result of 0 adds the full column set. Any other result only adds lznr and
    // MB_Id. The errors of adding a column that already exists are swallowed, so a second run
    // leaves both kinds of table as they were.
    if (created == 0) {
      add("KanalNr", kDaoLong, 0);
      add("MB_Id", kDaoLong, 0);
      add("lznr", kDaoLong, 0);
      add("MB_TmRead", kDaoLong, 0);
      add("Anz", kDaoLong, 0);
      add("MB_TmRead_Datum", kDaoDate, 0);
      add("MB_txt", kDaoMemo, 1500);
    } else {
      add("lznr", kDaoLong, 0);
      add("MB_Id", kDaoLong, 0);
    }
  }
}

int32_t Quelm_MBus_LetzteAuslesungEingangAlleSpeichern(db::Connection& rohdatenDb, TolvTyp& tolv,
                                                       std::vector<std::string>& texte,
                                                       std::vector<int32_t>& zeiten,
                                                       StatusLabel& status) {
  int32_t result = -1;
  int32_t zeilen = 0;
  try {
    MBusCtrl = platform::automation::CreateObject(kProgId);
    // A failed first attempt gets one reconnect; if it fails as well, the run returns -1 with no
    // row written.
    if (adobasis.State() == 0) ADO_ConnectBasis();
    if (adobasis.State() == 0) return result;
    const std::string table = TableOrRaise(rohdatenDb, tolv.iername);
    // The statement is built once per run, and every value is bound as a parameter.
    const std::string insert = "INSERT INTO " + table +
                               " (KanalNr, MB_Id, lznr, MB_TmRead, Anz, MB_TmRead_Datum, MB_txt)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?)";
    // The channel count comes from zeiten alone; a channel beyond the end of texte gets "", which
    // the length check then skips.
    const int32_t kanaele = static_cast<int32_t>(zeiten.size());
    for (int32_t i = 0; i < kanaele; ++i) {
      const std::string telegramm = i < static_cast<int32_t>(texte.size()) ? texte[i] : "";
      // E.g. "68AA16" (6 characters) and "E5" are skipped before decoding and get no status
      // caption.
      if (zeiten[i] <= 0 || vb::Len(telegramm) <= 6) continue;
      status.SetCaption("Seichern MBuszähler " + std::to_string(i + 1) + " von " +
                        std::to_string(kanaele));
      int32_t lesezeit = 0;
      // A refused telegram skips the channel; MBusSatz is shared, so it keeps the last accepted
      // decode.
      if (MBus_TelegrammAuswerten(MBusCtrl, MBusSatz, telegramm, lesezeit) != 0) continue;
      // False keeps existing index rows, so a repeated run adds none.
      MBus_IndexListeSpeichern(adobasis, MBusSatz, false);
      // One bound INSERT per row: the station table only grows, and nothing of it is read.
      try {
        db::Command command;
        command.SetActiveConnection(rohdatenDb);
        command.SetCommandText(insert);
        // KanalNr counts from 1 here, while the single path stores its channel as given.
        command.AppendParameter(vb::Variant(i + 1));
        command.AppendParameter(IdentValue(MBusSatz.MB_Id));
        command.AppendParameter(vb::Variant(MBusSatz.lznr));
        command.AppendParameter(vb::Variant(zeiten[i]));
        // Anz is always 1: a repeated telegram becomes a new row rather than a count.
        command.AppendParameter(vb::Variant(int32_t{1}));
        command.AppendParameter(vb::Variant(vb::Now()));
        command.AppendParameter(vb::Variant(telegramm));
        command.Execute();
      } catch (const std::exception& error) {
        // The table is missing or refuses the row: this channel is skipped.
        LetzterFehler = error.what();
        continue;
      }
      ++zeilen;
    }
    // A station whose table is missing returns 0, since every insert fails quietly.
    result = zeilen;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in Quelm_MBus_LetzteAuslesungEingangAlleSpeichern : " + LetzterFehler);
    // Rows inserted before the error stay; the run returns -2.
    result = -2;
  }
  return result;
}

int32_t Quelm_MBus_LetzteAuslesungEingangSpeichern(db::Connection& rohdatenDb, TolvTyp& tolv,
                                                   int32_t kanal, const std::string& telegramm,
                                                   int32_t zeit, int32_t lznr,
                                                   StatusLabel& status) {
  // Returns before the status caption is touched.
  if (zeit <= 0 || vb::Len(telegramm) <= 6) return 0;
  db::Recordset rs;
  try {
    status.SetCaption("Seichern MBuszähler " + std::to_string(kanal + 1));
    // Channel and time are numbers from std::to_string, and the table name is checked, so the
    // concatenated SQL holds no free text.
    std::string sql = " Select *  from " + TableOrRaise(rohdatenDb, tolv.iername) +
                      "  Where KanalNr = " + std::to_string(kanal) +
                      " AND MB_TmRead =" + std::to_string(zeit);
    if (!ADO_GetRecordset(rohdatenDb, rs, sql, 1, -1, 0, false)) return 0;
    // An empty result (Bof and Eof) means no row for this channel and time yet, so one is added.
    // MB_Id is left unset on this path.
    if (rs.Bof() && rs.Eof()) {
      rs.AddNew();
      rs.Fields("KanalNr").SetValue(vb::Variant(kanal));
      rs.Fields("MB_TmRead").SetValue(vb::Variant(zeit));
      rs.Fields("MB_txt").SetValue(vb::Variant(telegramm));
      rs.Fields("MB_TmRead_Datum").SetValue(vb::Variant(vb::Now()));
      rs.Fields("Anz").SetValue(vb::Variant(int32_t{1}));
      rs.Fields("lznr").SetValue(vb::Variant(lznr));
    } else {
      rs.Fields("MB_TmRead_Datum").SetValue(vb::Variant(vb::Now()));
      const vb::Variant anz = rs.Fields("Anz").Value();
      // A Null Anz counts as 0, so a second store of channel 0 at time 1700000000 turns 1 into 2.
      rs.Fields("Anz").SetValue(vb::Variant((anz.IsNull() ? 0 : vb::CLng(anz)) + 1));
    }
    rs.Update();
    rs.Close();
    return 1;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in Quelm_MBus_LetzteAuslesungEingangSpeichern : " + LetzterFehler);
    return -2;
  }
}

}  // namespace orvo
