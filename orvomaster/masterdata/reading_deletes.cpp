/*
 * Deletes the readings of listed meters from zaehlerstaende inside one transaction, using a single
 * prepared command whose first parameter is reset for each row. A guard object sets the global
 * busy flag Beschaeftigt for the run and gives back its earlier value on every return after the
 * checks, including the failure path. Log lines are built during the loop but written only after
 * the commit, so a rolled-back run leaves no trace in the daily log. All timing uses the monotonic
 * clock, counted from the run's start.
 */
#include "orvomaster/masterdata/reading_deletes.h"

#include <chrono>
#include <exception>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "platform/db/ado_enums.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

using Uhr = std::chrono::steady_clock;

// Elapsed time as a fraction of seconds, e.g. 1500 ms gives 1.5; steady_clock does not jump when
// the wall clock is changed.
double SekundenSeit(Uhr::time_point start) {
  return std::chrono::duration<double>(Uhr::now() - start).count();
}

// Holds the busy flag for the lifetime of the object and gives back what it was.
class BeschaeftigtHalten {
 public:
  // The constructor saves the flag's value before setting it to 1, and the destructor writes that
  // value back; copying is deleted so that only one object restores it.
  BeschaeftigtHalten() : vorher_(Beschaeftigt) { Beschaeftigt = 1; }
  ~BeschaeftigtHalten() { Beschaeftigt = vorher_; }
  BeschaeftigtHalten(const BeschaeftigtHalten&) = delete;
  BeschaeftigtHalten& operator=(const BeschaeftigtHalten&) = delete;

 private:
  int32_t vorher_;
};

// Example: knotenAdr "0007", row 3, lznr 12, no abTm and 1.5 s gives "0007 E3(lznr=12) aus Tbl
// Zählerstände gelöscht. (in 1.5s)"; with abTm, "  ab " plus datumText goes before " aus".
std::string LogZeile(const ZStandLoeschung& auftrag, const LoeschZeile& z, double sekunden) {
  std::string zeile =
      auftrag.knotenAdr + " E" + std::to_string(z.zeile) + "(lznr=" + std::to_string(z.lznr) + ")";
  if (auftrag.abTm) zeile += "  ab " + auftrag.datumText;
  return zeile + " aus Tbl Zählerstände gelöscht. (in " + vb::Format(sekunden, "#.0") + "s)";
}

}  // namespace

int16_t ZaehlerstaendeLoeschen(
    platform::db::Connection& conn, const ZStandLoeschung& auftrag,
    const std::function<void(int32_t zeile, const ZaehlerTyp&)>& vorZeile, double& sekunden) {
  sekunden = 0;
  // The busy check comes before the connection check, so a busy run returns -3 even on a closed
  // connection; both refusals leave the flag as it was and sekunden at 0.
  if (Beschaeftigt != 0) {
    LetzterFehler = "Beschäftigt: ein anderer Lauf ist noch nicht fertig";
    return -3;
  }
  if (conn.State() != platform::db::adStateOpen) {
    LetzterFehler = "Keine Verbindung zur Datenbank";
    return -1;
  }
  // The guard is built only after both checks, so a refused call never touches the flag.
  BeschaeftigtHalten beschaeftigt;
  const Uhr::time_point start = Uhr::now();
  std::vector<std::string> logZeilen;
  platform::db::Command befehl;
  befehl.SetActiveConnection(conn);
  // With abTm the condition is "tm > ?", so a reading at exactly grenzeTm stays; parameter 0
  // starts as a placeholder 0 and gets each row's lznr before it is executed.
  std::string sql = "delete  from zaehlerstaende where lznr = ?";
  if (auftrag.abTm) sql += " and tm > ?";
  befehl.SetCommandText(sql);
  befehl.AppendParameter(vb::Variant(int32_t{0}));
  if (auftrag.abTm) befehl.AppendParameter(vb::Variant(auftrag.grenzeTm));
  // True only between a successful BeginTrans and CommitTrans, so a failing BeginTrans is not
  // followed by a rollback.
  bool offen = false;
  try {
    conn.BeginTrans();
    offen = true;
    for (const LoeschZeile& z : auftrag.zeilen) {
      // The event loop runs while the flag is set, so a second run started from the UI meanwhile
      // is refused with -3.
      platform::ui::DoEvents();
      // A row without a meter gets no callback, no delete and no log line.
      if (z.lznr == 0) continue;
      ZaehlerTyp zaehler;
      // The meter is loaded only to hand it to vorZeile; the delete itself is keyed by z.lznr.
      ADO_ZaehlerGetDaten(conn, vb::Variant(z.lznr), zaehler);
      if (vorZeile) vorZeile(z.zeile, zaehler);
      befehl.SetParameter(0, vb::Variant(z.lznr));
      befehl.Execute();
      // The seconds in each line are counted from the run's start, not from that row's start, so
      // they rise from row to row.
      logZeilen.push_back(LogZeile(auftrag, z, SekundenSeit(start)));
    }
    conn.CommitTrans();
    offen = false;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    if (offen) {
      try {
        conn.RollbackTrans();
      } catch (const std::exception&) {
        // The connection lost the transaction with the failure; nothing of it stays.
      }
    }
    return -2;
  }
  for (const std::string& zeile : logZeilen) LogSchreiben(zeile, "", true, "yymmdd");
  // Taken after the log writes, so sekunden includes them.
  sekunden = SekundenSeit(start);
  return 0;
}

}  // namespace orvo
