/*
 * Fills the inputs of a collector record from the rows of table Zaehler. Every single read is
 * wrapped as a step handed to a StepRunner, so the caller decides whether a failing read is
 * skipped or ends the load. ADO_Tolv_Zaehler_Laden passes a runner that just calls the step, so
 * any exception reaches its catch block. The order matters: EingaengeLeeren clears the inputs
 * first, then for each row ZaehlerZeileLesen fills the input and ZaehlerDateiWerteLesen reads the
 * counter file for the tariff the row has just set.
 */
#include "orvomaster/acquisition/collector_inputs.h"

#include <exception>

#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The first ";"-field of a tariff list as a tariff number.
uint8_t FirstTariff(const vb::Variant& tarif) {
  // For a list "3;x;", field 0 is "3", which gives tariff 3; an empty first field gives 0.
  return vb::CByte(vb::Val(TextFieldGet(vb::CStr(tarif), 0, ";")));
}

}  // namespace

// Covers inputs 0 to AnzEing inclusive, each cleared in its own step. A negative AnzEing clears
// nothing, and an index above kMaxEingNr fails only its own step.
void EingaengeLeeren(TolvTyp& record, const StepRunner& run) {
  for (int32_t i = 0; i <= record.AnzEing; ++i) {
    run([&] {
      TolvEing& eing = record.Eing[CheckedIndex(i, kMaxEingNr)];
      eing.lznr = 0;
      eing.Zname.clear();
      eing.ZNr.clear();
      eing.PeakLastReadTm = 0;
      eing.PeakLastReadZStand = 0;
      eing.TmVon = 0;
      eing.ModVarTyp = 0;
    });
  }
}

void ZaehlerZeileLesen(TolvTyp& record, const db::Recordset& rs, int32_t n, const StepRunner& run) {
  // `n` is not range-checked here, so the caller must already have checked it.
  TolvEing& eing = record.Eing[n];
  auto value = [&rs](const char* column) { return rs.Fields(column).Value(); };

  // Each column is its own step, so under a skipping runner one bad column leaves only that field
  // at its old value.
  run([&] { eing.Faktor = vb::CDbl(value("Faktor")); });
  run([&] { eing.impulse = vb::CDbl(value("impulse")); });
  run([&] { eing.Offset = vb::CDbl(value("Offset")); });
  run([&] { eing.tarifgrp = vb::CByte(value("tarifgrp")); });
  run([&] {
    vb::Variant nr = value("SchnittstellenNr");
    eing.SchnittstellenNr = nr.IsNull() ? 0 : vb::CByte(nr);
  });

  // Tariff group 0 only logs. Tarif keeps its earlier value, and the tarifgruppe checks below are
  // skipped as well.
  if (eing.tarifgrp == 0) {
    run([&] {
      LogSchreiben("Fehler : Dem Eing " + std::to_string(n) + " auf " + record.KNOTENADR.str() +
                   " wurde keine Tarifgruppe zugewiesen. [lznr=" + vb::CStr(value("lznr")) + "]");
    });
  } else {
    if (eing.tarifgrp == 1) {
      run([&] {
        eing.Tarif = vb::CByte(value("tagemessen"));
        // Values 0 and above 5 become 5: tagemessen 7 gives 5, while 3 stays 3.
        if (eing.Tarif > 5 || eing.Tarif == 0) eing.Tarif = 5;
      });
    } else {
      run([&] {
        vb::Variant tarif = value("tarif");
        // A Null or empty tariff list leaves the earlier tariff in place.
        if (!tarif.IsNull() && !vb::CStr(tarif).empty()) eing.Tarif = FirstTariff(tarif);
      });
    }
    std::string gruppe;
    run([&] {
      vb::Variant text = value("tarifgruppe");
      gruppe = text.IsNull() ? std::string() : vb::UCase(vb::CStr(text));
    });
    // For gas, the tariff is first taken from the list and then replaced by tagemessen, with no
    // cap: list "3;x;" with tagemessen 4 ends as 4. A non-numeric tagemessen gives 0 through Val.
    if (vb::InStr(gruppe, "GAS") > 0) {
      run([&] { eing.Tarif = FirstTariff(value("tarif")); });
      run([&] { eing.Tarif = vb::CByte(vb::Val(vb::CStr(value("tagemessen")))); });
    }
    if (vb::InStr(gruppe, "WASSER") > 0) run([&] { eing.Tarif = FirstTariff(value("tarif")); });
    if (vb::InStr(gruppe, "ALARM") > 0) run([&] { eing.Tarif = FirstTariff(value("tarif")); });
  }

  run([&] { eing.stufe = vb::CByte(value("stufe")); });
  run([&] { eing.ZNr = vb::CStr(value("ZNr")); });
  run([&] {
    vb::Variant name = value("Zname");
    eing.Zname = name.IsNull() ? std::string() : vb::CStr(name);
  });
  run([&] { eing.lznr = vb::CLng(value("lznr")); });
  // Going through Val turns a non-numeric QuelmTyp text into 0 instead of failing the conversion.
  run([&] { eing.QuelmTyp = vb::CByte(vb::Val(vb::CStr(value("QuelmTyp")))); });
  run([&] {
    vb::Variant typ = value("ModVarTyp");
    eing.ModVarTyp = typ.IsNull() ? 0 : vb::CByte(typ);
  });
}

void ZaehlerDateiWerteLesen(TolvEing& eing, const StepRunner& run) {
  // The tariff chosen by the row read selects which counter file is read, so this must run after
  // ZaehlerZeileLesen.
  const int32_t tarif = eing.Tarif;
  run([&] {
    std::string pfad;
    RB6_TmVonBisLesen(eing.lznr, eing.TmVon, eing.PeakLastReadTm, tarif, pfad);
  });
  run([&] {
    // This read writes PeakLastReadTm again, so its Tm replaces the one from the first read: TmVon
    // 3000 and last Tm 7000 give value 88.25 at Tm 7000.
    RB6_LetztenWertLesen(eing.lznr, eing.PeakLastReadZStand, eing.PeakLastReadTm, tarif);
  });
}

int32_t ADO_Tolv_Zaehler_Laden(TolvTyp& record) {
  const StepRunner direct = [](const std::function<void()>& step) { step(); };
  // Starts at -3 so that a fault caught below returns -3; it becomes 0 only after the recordset
  // has been closed.
  int32_t result = -3;
  try {
    EingaengeLeeren(record, direct);
    db::Recordset rs;
    // The collector name is bound as a parameter rather than spliced into the SQL, so a quote in
    // it, as in O'Neil, needs no escaping.
    if (!OpenBoundQuery(adobasis, rs, kZaehlerQuery, {vb::Variant(record.iername)})) {
      LogSchreiben("ADO_Tolv_Zaehler_Laden : " + LetzterFehler);
      LogSchreiben(std::string("SQL = : ") + kZaehlerQuery);
      return -3;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
      // Rows with stufe 0 or below are skipped, so their input keeps the cleared state.
      if (vb::CLng(rs.Fields("stufe").Value()) <= 0) continue;
      platform::ui::DoEvents();
      // An eingnr above kMaxEingNr, such as 151, throws here and ends the whole load with -3.
      int32_t n = CheckedIndex(vb::CLng(rs.Fields("eingnr").Value()), kMaxEingNr);
      ZaehlerZeileLesen(record, rs, n, direct);
      ZaehlerDateiWerteLesen(record.Eing[n], direct);
      LogSchreibenAdmin(record.iername + " " + std::to_string(n) + " lznr= " +
                        std::to_string(record.Eing[n].lznr) + "  " + record.Eing[n].Zname);
    }
    rs.Close();
    result = 0;
  } catch (const std::exception& error) {
    // LetzterFehler is set only on this path; the query-failure log above uses the value
    // OpenBoundQuery left there.
    LetzterFehler = error.what();
    LogSchreiben(record.iername + " " + "Fehler ADO_Tolv_Zaehler_Laden " + LetzterFehler);
  }
  return result;
}

}  // namespace orvo
