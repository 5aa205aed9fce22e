/*
 * Applies two counter corrections directly to raw tables. ZaehlerStaendeZurueckRechnen reads the
 * newest two rows at or before a chosen time for each input and asks the operator. It then shifts
 * every older reading of that memory file so the older row meets the newer reading, wrapping
 * negative readings. Each input runs in its own transaction. BerechneEingangNeu runs one fixed
 * update.
 */
#include "orvomaster/rawtools/raw_grid_corrections.h"

#include <exception>

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/rawtools/transaction.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/db/recordset.h"
#include "platform/ui/beep.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace vb = platform::vb;

std::string ZahlText(double wert) { return vb::CStr(vb::Variant(wert)); }

}  // namespace

int32_t ZaehlerStaendeZurueckRechnen(db::Connection& rohdaten, const std::string& sammler,
                                     int32_t dateiNr, int32_t a, int32_t b,
                                     const vb::Variant& abZeit) {
  const int32_t tAb = DateToTm(abZeit, false);
  std::string tabelle;
  db::Recordset rs;
  try {
    if (!RohtabelleAufloesen(rohdaten, sammler, tabelle)) throw std::runtime_error(LetzterFehler);
    // Descending order puts the row at or before tAb first and the row before it second, which the
    // walk reads with MoveFirst and MoveNext.
    rs.Open("select * from " + tabelle + " where   tm <= " + std::to_string(tAb) +
                " and dateinr = " + std::to_string(dateiNr) + " Order by tm desc",
            rohdaten, db::adOpenKeyset, db::adLockReadOnly);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreiben("Fehler in ZurueckRechnen : " + LetzterFehler);
    return -1;
  }
  try {
    for (int32_t i = a; i <= b; ++i) {
      const std::string c = RawValueColumn(i);
      // The same recordset serves every input, so each pass goes back to the first row.
      rs.MoveFirst();
      const double z1 = ZahlAusText(rs.Fields(c).Value());
      const int32_t t1 = vb::CLng(rs.Fields("Tm").Value());
      rs.MoveNext();
      const double z2 = ZahlAusText(rs.Fields(c).Value());
      const double d = z1 - z2;
      // NR and DT are read after MoveNext, so they come from the older row, the one holding z2.
      const int32_t n = z1 == 0 ? vb::CLng(rs.Fields("NR").Value()) : 0;
      const std::string text = "Repariere ab " + vb::CStr(rs.Fields("DT").Value()) +
                               " bei ZStand " + ZahlText(z1) +
                               " Erster KorrZStand = " + ZahlText(z2);
      if (ui::MsgBox(text + " Wollen Sie fortfahren?", ui::vbYesNo) == ui::vbNo) break;
      LogSchreiben(text);
      const bool ok = InEinerTransaktion(rohdaten, [&] {
        const std::string update = " Update " + tabelle + " Set " + c + " = ";
        // Every row older than t1 gains d: z1 500 and z2 480 give d 20, so the older row becomes
        // 500.
        ExecuteBound(rohdaten, update + c + " + ? where Tm < ? And DateiNr = ?",
                     {vb::Variant(d), vb::Variant(t1), vb::Variant(dateiNr)});
        // This runs on the already shifted values: with z1 0 and z2 999999990, an older reading of
        // 999999980 becomes -10 and then 999999990.
        ExecuteBound(rohdaten, update + c + " + ? where Tm < ? And " + c + " < 0 And DateiNr = ?",
                     {vb::Variant(kZaehlerUmlauf), vb::Variant(t1), vb::Variant(dateiNr)});
        if (n > 0) {
          ExecuteBound(rohdaten, update + "? where Nr = ? And DateiNr = ?",
                       {vb::Variant(kZaehlerUmlauf), vb::Variant(n), vb::Variant(dateiNr)});
        }
      });
      // A failed transaction becomes an exception so the catch below reports it; inputs committed
      // before it stay.
      if (!ok) throw std::runtime_error(LetzterFehler);
    }
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    rs.Close();
    ui::Beep();
    ui::MsgBox("Fehler in ZurueckRechnen : " + LetzterFehler, ui::vbOKOnly);
    LogSchreiben("Fehler in ZurueckRechnen : " + LetzterFehler);
    return -2;
  }
  rs.Close();
  return 0;
}

vb::Variant BerechneEingangNeu(db::Connection& rohdaten) {
  try {
    // Failures are logged and not rethrown, and the result is always the empty Variant.
    rohdaten.Execute(" UPDATE Z3112E046Korr SET Z3112E046Korr.Verb = [E046]-[E046Alt];");
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreiben("Fehler in BerechneEingangNeu : " + LetzterFehler);
  }
  return {};
}

}  // namespace orvo
