/*
 * Copies the records of an M-Bus counter file into ZAEHLERSTAENDE, appending only records newer
 * than the newest tm stored for the meter and index. The transfer reads the header for the last
 * record number and walks records 10 onward. It carries the previous value and increment through
 * records already stored, so new rows continue the running increments, and it commits in blocks of
 * 1000. The list walk runs the transfer for each eligible MB_IndexListe row.
 */
#include "orvomaster/readings/mbus_index_transfer.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/readings/reading_rows.h"
#include "platform/db/recordset.h"
#include "platform/fs/path_map.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

constexpr size_t kSatzLaenge = 12;
constexpr int32_t kZeilenJeCommit = 1000;

// A Null field as `ersatz`.
vb::Variant OrNull(const vb::Variant& value, const vb::Variant& ersatz) {
  return value.IsNull() ? ersatz : value;
}

}  // namespace

int32_t RB6_In_ZaehlerstaendeUebertragen(db::Connection& zstaende, int32_t lznr, uint8_t mbIndex,
                                         StatusLabel& status, int16_t indexOverride,
                                         bool selectByIdx, int32_t shift, bool absolut) {
  RecordFile datei;
  db::Recordset rs;
  bool inTransaktion = false;
  try {
    // An indexOverride of 0 or less falls back to mbIndex; the list walk passes -1. The file name
    // always uses mbIndex.
    const int32_t index = indexOverride > 0 ? indexOverride : mbIndex;
    const std::string pfad = RB6_DateiName(DBPath, lznr, mbIndex);
    RB6Header header;
    if (RB6_HeaderLesen(pfad, header) != 0) return -1;
    const std::string sql =
        std::string(" SELECT ZAEHLERSTAENDE.LZNR, Max(ZAEHLERSTAENDE.TM)as MaxTm ") +
        " from ZAEHLERSTAENDE" +
        (selectByIdx ? " where (((ZAEHLERSTAENDE.Idx) = " : " where (((ZAEHLERSTAENDE.ta) = ") +
        std::to_string(index) + ") and (ZAEHLERSTAENDE.LZNR)= " + std::to_string(lznr) + " )" +
        " GROUP BY ZAEHLERSTAENDE.LZNR";
    const std::string maxText =
        ADO_GetTabellenFeld(zstaende, "ZAEHLERSTAENDE", "", vb::Variant(), "MaxTm", sql);
    // With no stored row the lookup text is empty, Val gives 0, and every record whose shifted tm
    // is above 0 counts as new.
    const int32_t maxTm = static_cast<int32_t>(vb::Val(maxText));
    // Letzter.Wert holds the number of the last record, rounded to a whole number; records start
    // at 10, so below 10 there are none.
    const int64_t letzter = static_cast<int64_t>(std::nearbyint(header.Letzter.Wert));
    if (letzter < 10) return -3;
    if (!OeffneFallsVorhanden(datei, platform::fs::ResolvePath(pfad), false)) return -1;
    if (datei.Length() == 0) {
      datei.Close();
      std::remove(platform::fs::ResolvePath(pfad).c_str());
      return -2;
    }
    std::string tabelle = "SELECT * FROM ZAEHLERSTAENDE WHERE 1=0";
    if (!ADO_GetRecordset(zstaende, rs, tabelle, 1)) return -4;
    int32_t anzahl = 0;
    double vorher = 0;
    double inkrementVorher = 0;
    int32_t imBlock = 0;
    zstaende.BeginTrans();
    inTransaktion = true;
    for (int64_t r = 10; r <= letzter; ++r) {
      const RB6Satz satz = DecodeRb6Satz(datei.ReadRecord(r, kSatzLaenge));
      // A record with no time is skipped without touching `vorher`, so the next increment spans
      // it.
      if (satz.Tm <= 0) continue;
      const int32_t tm = satz.Tm - shift;
      // `vorher` starts at 0, so the first record's increment is its whole value: records 100,
      // 105, 112 give increments 100, 5, 7.
      const double inkrement = satz.Wert - vorher;
      if (tm <= maxTm) {
        // Stored by an earlier run: only the increments go on from it.
        inkrementVorher = inkrement;
        vorher = satz.Wert;
        continue;
      }
      int32_t zeit = satz.Tm;
      status.SetCaption("Bearbeite lznr " + std::to_string(lznr) +
                        "  Idx=" + std::to_string(index) + "   Datum " + TmToText(zeit));
      const double zstand = absolut ? satz.Wert : inkrement;
      // Impulse is the change of the increment: increments 100, 5, 7 give 100, -95, 2. Absolute
      // values get 0.
      const vb::Variant impulse(absolut ? 0.0 : inkrement - inkrementVorher);
      // Only a return of 0 moves the running values on, so a row that fails has its amount added
      // to the next increment.
      if (ADO_ZaehlerstandFelderLesen(rs, lznr, tm, static_cast<uint8_t>(index), zstand, impulse) ==
          0) {
        inkrementVorher = inkrement;
        vorher = satz.Wert;
        ++anzahl;
        // Every 1000 written rows are committed, so a later run resumes from the newest stored tm
        // after the last commit.
        if (++imBlock >= kZeilenJeCommit) {
          zstaende.CommitTrans();
          inTransaktion = false;
          imBlock = 0;
          // Events only between commits: nothing else may write into the open transaction.
          platform::ui::DoEvents();
          zstaende.BeginTrans();
          inTransaktion = true;
        }
      }
    }
    zstaende.CommitTrans();
    inTransaktion = false;
    datei.Close();
    const std::string text = "lznr=" + std::to_string(lznr) + " : " + std::to_string(anzahl) +
                             " Werte für Idx=" + std::to_string(index) + " übertragen.";
    status.SetCaption(text);
    LogSchreiben(text);
    rs.Close();
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    // Only the open block is rolled back; blocks committed before it stay, and a rerun starts
    // after them.
    if (inTransaktion) RollbackQuietly(zstaende);
    datei.Close();
    return -9;
  }
}

void MBus_RB_DateienIntblZaehlerstaendeUebertragen(db::Connection& rohdatenDb,
                                                   db::Connection& zstaende, StatusLabel& status) {
  if (rohdatenDb.State() == 0) ADO_ConnectRohdaten("");
  if (zstaende.State() == 0) ADO_ConnectZStaende(0);
  db::Recordset rs;
  try {
    std::string sql = "SELECT * FROM MB_Indexliste";
    if (!ADO_GetRecordset(adobasis, rs, sql)) return;
    for (; !rs.Eof(); rs.MoveNext()) {
      const int32_t lznr = vb::CLng(OrNull(rs.Fields("lznr").Value(), vb::Variant(int32_t{0})));
      const vb::Variant indexWert = rs.Fields("mbIndex").Value();
      const double index = indexWert.IsNull() ? 0 : vb::Val(vb::CStr(indexWert));
      const std::string einheit = vb::CStr(OrNull(rs.Fields("Einheit").Value(), vb::Variant("")));
      const vb::Variant anzeigen = rs.Fields("Anzeigen").Value();
      const bool gezeigt = !anzeigen.IsNull() && vb::CDbl(anzeigen) != 0;
      if (index > 255 || index < 0) {
        LogSchreiben("MB_IndexListe lznr=" + std::to_string(lznr) + " : MBIndex " +
                     vb::CStr(indexWert) + " ist größer als 255, übersprungen.");
      } else if (gezeigt && !einheit.empty() && lznr > 0 && static_cast<int>(index) != 0) {
        // The return code is not checked. -1 keeps the list's index, times go back 3600 s, and
        // values are stored as increments.
        RB6_In_ZaehlerstaendeUebertragen(zstaende, lznr, static_cast<uint8_t>(index), status, -1,
                                         true, 3600, false);
      }
      status.SetCaption("Fertig mit übertragen!");
    }
    rs.Close();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    const std::string text =
        "Fehler in MBus_RB_DateienIntblZaehlerstaendeUebertragen : " + LetzterFehler;
    LogSchreiben(text);
    status.SetCaption(text);
  }
}

}  // namespace orvo
